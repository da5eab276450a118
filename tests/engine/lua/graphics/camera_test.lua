local stage = dofile(rig.source_path("tests/engine/lua/graphics/stage.lua"))

local function scales(camera)
  local matrix = { tv_camera.get_projection_matrix(camera) }
  return { matrix[1], matrix[6], matrix[11], matrix[15] }
end

for _, case in ipairs {
  { "create_persp", { 90, 2, 1, 3 }, { 0.5, 1, -2, -3 }, update = "update_persp" },
  { "create_persp_v2", { 90, 0, 2, 1, 3 }, { 1, 2, -2, -3 }, update = "update_persp_v2" },
  { "create_persp_v3", { 90, 60, 7, 1, 3 }, { 1, math.sqrt(3), -2, -3 } },
  { "create_perspective_vk", { 90, 2, 1, 3 }, { 0.5, -1, -1.5, -1.5 }, update = "update_perspective_vk" },
  { "create_perspective", { 0, 0, 5, 0, 0, 0 }, { math.sqrt(3), math.sqrt(3), -1001 / 999, -2000 / 999 } },
  { "create_ortho", { -2, 2, -4, 4, 1, 3 }, { 0.5, 0.25, -1, -2 }, update = "update_ortho" },
  { "create_orthographic", {}, { 1 / 32, 1 / 32, 1, 0 } },
} do
  expect(case[1], scales(tv_camera[case[1]](table.unpack(case[2]))), case[3])
  if case.update then
    local camera = tv_camera.create_orthographic()
    tv_camera[case.update](camera, table.unpack(case[2]))
    expect(case.update, scales(camera), case[3])
  end
end

local camera = tv_camera.create_perspective(0, 0, 10, 0, 0, 0)

for _, case in ipairs { { "a point", nil, { 0, 0, -1 } }, { "a direction", 0, { 0, 0, 1 } }, { "a text is no w", "0", { 0, 0, -1 } } } do
  tv_camera.set_lookat(camera, 0, 0, 5, case[2])
  expect(case[1], { tv_camera.get_view(camera) }, case[3])
end

do -- Visibility
  tv_camera.frustum_update(camera)
  expect("points", { tv_camera.frustum_check_point(camera, 0, 0, 0), tv_camera.frustum_check_point(camera, 0, 0, 20) }, { 1, 0 })
  expect("spheres", { tv_camera.frustum_check_sphere(camera, 0, 0, 20, 12), tv_camera.frustum_check_sphere(camera, 0, 0, 20, 8) }, { 1, 0 })
  local box = tv_mesh.create_box_8v(2, 2, 2)
  for x, inside in pairs { [6] = 1, [20] = 0 } do
    tv_object.set_position(box, x, 0, 0)
    tv_object.update_bounding_volume(box)
    expect("a box at " .. x, { tv_camera.frustum_check_object_sphere(camera, box), tv_camera.frustum_check_object_aa_box(camera, box) }, { inside, inside })
  end
end

do -- Turning and moving
  tv_camera.set_yaw(camera, 30)
  expect("yaw", select(2, tv_camera.get_euler_angles(camera)), -30, 1e-3)
  expect("the view turns the other way", { tv_camera.get_view_quaternion(camera) }, { 0, -math.sin(math.pi / 12), 0, math.cos(math.pi / 12) })
  tv_camera.set_orientation_cubemap(camera, 2)
  expect("a cube face", { { tv_camera.get_view(camera) }, { tv_camera.get_up_vector(camera) } }, { { 0, 1, 0 }, { 0, 0, 1 } })
  tv_camera.set_view_matrix(camera, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -3, 1)
  expect("the position follows the view matrix", { tv_camera.get_position(camera) }, { 1, 2, 3 })
  for t, position in pairs { [-1] = { 0, 20, 10 }, [0.25] = { -30, 20, 0 }, [0.375] = { -18.75, 15, -17.5 }, [1] = { 0, 20, 30 } } do
    tv_camera._spline(camera, t)
    expect("the flight at " .. t, { tv_camera.get_position(camera) }, position)
  end
end

do -- Drawing
  local square = stage.square(4, stage.red, 10, 0)
  tv_camera.set_reflection_matrix_v1(stage.camera, 2, 0, 0, 1, 0, 0)
  stage.show(square)
  stage.expect_at("mirrored", -6, 0, stage.red)
  tv_camera.reset_reflection_matrix(stage.camera)

  local quarter = tv_camera.create_ortho(0, 1, 0, 1, 0, 1)
  tv_camera.set_viewport(quarter, 0, 0, 32, 32)
  stage.clear()
  tv_camera.bind_v2(quarter, 1, 0, 0, 0, 0)
  tv_object.render(square)
  expect("only the viewport is bound", stage.count(stage.red), 4)

  stage.clear(0)
  tv_camera.load_gl2_matrix(stage.camera, 1, 0, square)
  tv_object.render_geometry(square)
  stage.expect_at("the fixed pipeline takes the object's matrix", 10, 0, stage.red)
end

do -- Pointer forms
  local camera, gone, quad = tv_camera.create_orthographic(), tv_camera.create_orthographic(), tv_mesh.create_quad(2, 2)
  local gone_pointer = tv_node.getptr(gone)
  tv_node.kill(gone)
  for what, pointer in pairs { ["a mesh"] = tv_node.getptr(quad), ["a killed camera"] = gone_pointer, ["none"] = false } do
    tv_camera._update_ortho_ptr(pointer or nil, -2, 2, -4, 4, 1, 3)
    tv_camera._update_persp_ptr(pointer or nil, 90, 2, 1, 3)
    tv_camera._set_viewport_ptr(pointer or nil, 0, 0, 1, 1)
    tv_camera._bind_ptr(nil, pointer or nil)
    tv_camera._load_gl2_matrix_ptr(nil, pointer or nil, 1, 1, nil)
    expect(what .. " is no camera", { tv_mesh.get_vertex_position(quad, 0) }, { -1, -1, 0, 1 })
  end

  local pointer = tv_node.getptr(camera)
  tv_camera._update_ortho_ptr(pointer, -2, 2, -4, 4, 1, 3)
  expect("an orthographic projection", scales(camera), { 0.5, 0.25, -1, -2 })
  tv_camera._update_persp_ptr(pointer, 90, 2, 1, 3)
  expect("a perspective projection", scales(camera), { 0.5, 1, -2, -3 })

  local square, quarter = stage.square(4, stage.red, 10, 0), tv_camera.create_ortho(0, 1, 0, 1, 0, 1)
  tv_camera._set_viewport_ptr(tv_node.getptr(quarter), 0, 0, 32, 32)
  stage.clear()
  tv_camera.bind_v2(quarter, 1, 0, 0, 0, 0)
  tv_object.render(square)
  expect("a viewport", stage.count(stage.red), 4)
end

expect("an object is no camera", { tv_camera.get_view_matrix(tv_object.create()) }, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 })
