local stage = dofile(rig.source_path("tests/engine/lua/graphics/stage.lua"))

local function counts(mesh) return { tv_object.get_num_vertices(mesh), tv_object.get_num_faces(mesh) } end
local function size(mesh)
  tv_object.bounding_volume_update(mesh, 1)
  return { tv_object.get_bounding_box_size(mesh) }
end

local height_map = tv_texture.create_from_file(stage.image("heights.ppm", stage.white), 1, 0)

-- The sizes and face counts tell whether each argument arrived in its place.
for _, case in ipairs {
  { "box", { 2, 4, 6, 1, 2, 3 }, size = { 2, 4, 6 }, faces = 44, old = true },
  { "box_8v", { 2, 4, 6 }, size = { 2, 4, 6 }, faces = 12 },
  { "cylinder", { 1, 5, 3, 4 }, size = { 2, 2, 5 }, faces = 24, old = true },
  { "cylinder_xyz", { 0, 1, 5, 3, 4 }, size = { 5, 2, 2 } },
  { "disc", { 3, 1, 8 }, size = { 6, 0, 6 }, faces = 16, old = true },
  { "ellipse", { 3, 2, 4, 1, 360 }, size = { 6, 0, 4 }, old = true },
  { "gear", { 1, 4, 2, 8, 3 }, size = { 10, 10, 3 }, tolerance = 0.2 },
  { "icosphere", { 2, 1 }, size = { 4, 4, 4 }, faces = 80 },
  { "klein_bottle", { 4, 5 }, faces = 40 },
  { "lsystem", { 4, 2, "shape tube" }, size = { 2, 2, 1 }, faces = 8 },
  { "parametric_sphere", { 4, 4 }, size = { 2, 2, 2 } },
  { "plane", { 2, 4, 2, 3 }, size = { 2, 0, 4 }, faces = 12, old = true },
  { "plane_v3", { 2, 4, 1, 1, 90, 0, 0 }, size = { 2, 4, 0 } },
  { "platonic_solid", { "octohedron" }, faces = 8 },
  { "platonic_solid_v2", { 6, 2 }, size = { 4, 4, 4 } },
  { "pqtorus", { 8, 4, 1, 0.2, 0, 0, 0, 1, 1, 2, 3 }, vertices = 45, old = true },
  { "quad", { 2, 4 }, size = { 2, 4, 0 }, faces = 2 },
  { "rock", { 5, 1 }, faces = 80 },
  { "sphere", { 3, 4, 2 }, size = { 6, 6, 6 }, old = true },
  { "subdivided_sphere", { 2 }, faces = 320 },
  { "terrain", { height_map, 2, 1, 5, 0 }, size = { 10, 0, 10 }, faces = 8, old = true },
  { "torus", { 4, 1, 4 }, size = { 8, 2, 8 }, faces = 32, old = true },
  { "trefoil_knot", { 3, 5 }, faces = 30 },
  { "triangle", {}, size = { 2, 2, 0 }, faces = 1 },
} do
  local name = "create_" .. case[1]
  local mesh = tv_mesh[name](table.unpack(case[2]))
  if case.size then expect(name, size(mesh), case.size, case.tolerance) end
  if case.faces then expect(name .. " faces", counts(mesh)[2], case.faces) end
  if case.vertices then expect(name .. " vertices", counts(mesh)[1], case.vertices) end
  if case.old then
    table.move({ 45, 45, 45 }, 1, 3, #case[2] + 1, case[2])
    local old = tv_mesh[name .. "_v2"](table.unpack(case[2]))
    expect(name .. "_v2", { counts(old), size(old) }, { counts(mesh), size(mesh) })
    expect_log(("tv_mesh.%s_v2() is DEPRECATED - use tv_mesh.set_vertex_alloc_params() + tv_mesh.%s()."):format(name, name), 1)
  end
end

expect("shapes that cannot be built", { tv_mesh.create_plane(1, 1, 1 << 30, 1 << 30), tv_mesh.create_platonic_solid("egg"),
                                        tv_mesh.create_terrain(stage.camera, 2, 1, 1, 0) }, { 0, 0, 0 })
expect_log("build failed (probably due to a bad_alloc error", 2)

do -- Changing generated meshes
  local box, corners, plane = tv_mesh.create_box(1, 1, 1, 1, 1, 1), tv_mesh.create_box_8v(1, 1, 1), tv_mesh.create_plane(1, 1, 1, 1)
  for _, mesh in ipairs { box, corners, plane } do tv_mesh.resize_box(mesh, 2, 4, 6) end
  expect("only boxes are resized as boxes", { size(box), size(corners), size(plane) }, { { 2, 4, 6 }, { 2, 4, 6 }, { 1, 0, 1 } })

  local square = stage.square(4, stage.red)
  stage.show(square)
  tv_mesh.resize_quad(square, 6, 2)
  stage.show(square)
  expect("a resize reaches the GPU", stage.count(stage.red), 12)
  tv_mesh.clear_cpu_gpu_data(square, 1, 1)
  tv_mesh.build(square)
  stage.show(square)
  expect("a generator is built anew", stage.count(stage.white), 12)

  local ribbon = tv_mesh.ribbon_create(4)
  tv_mesh.ribbon_set_cross_vector(ribbon, 0, 0, 1)
  expect("ribbon points", { tv_mesh.ribbon_add_point(ribbon, -5, 0, 0, 1), tv_mesh.ribbon_add_point(ribbon, 5, 0, 0, 1) }, { 1, 2 })
  tv_mesh.build(ribbon)
  stage.show(ribbon)
  expect("a ribbon", stage.count(stage.white), 40)
end

do -- User geometry
  local mesh = tv_mesh.create_v2()
  for i, corner in ipairs { { 0, 0 }, { 20, 0 }, { 0, 20 } } do
    expect("a vertex's index", tv_mesh.user_geometry_add_vertex(mesh, corner[1], corner[2], 0), i - 1)
    tv_mesh.user_geometry_set_vertex_color_ptr(tv_node.getptr(mesh), i - 1, 0, 1, 0, 1)
  end
  tv_mesh.user_geometry_add_face(mesh, 0, 1, 2)
  expect("before the build", counts(mesh), { 0, 0 })
  tv_mesh.build(mesh)
  tv_mesh.build(mesh)
  tv_mesh.user_geometry_add_face(mesh, 0, 1, 7)
  tv_mesh.build(mesh)
  stage.show(mesh)
  stage.expect_at("neither a second build nor a failed one loses the triangle", 5, 5, stage.green)
end

do -- Vertices and faces
  tv_mesh.set_vertex_alloc_params(1, 1, 1, 0, 0)
  tv_mesh.alloc_params_set_vertex_attrib_dim(4, 2)
  tv_mesh.alloc_params_set_vertex_attrib_dim(4, 5)
  local mesh = tv_mesh.create_v2()
  expect("allocation", { tv_mesh.alloc_mesh_data(mesh, -1, 1), tv_mesh.alloc_mesh_data(mesh, 3, -1), tv_mesh.alloc_mesh_data(mesh, 3, 1) }, { 0, 0, 1 })
  tv_mesh.set_vertex_alloc_params(1, 0, 0, 0, 1)

  tv_mesh.set_vertex_position(mesh, 2, 1, 2, 3, 1)
  tv_mesh.set_vertex_normal(mesh, 2, 1, 0, 0)
  tv_mesh.set_vertex_uv(mesh, 2, 0.25, 0.5, 0, 1, 0)
  tv_mesh.set_vertex_uv(mesh, 2, 9, 9, 9, 9, 1 << 32)
  tv_mesh.set_vertex_attrib_element(mesh, 4, 2, 5, 6, 7, 8)
  tv_mesh.set_face_vertex_indices(mesh, 0, 2, 1, 0)
  tv_mesh.set_face_vertex_indices(mesh, 0, 0, 1, 3)
  tv_object.set_position(mesh, 10, 0, 0)
  tv_object.set_euler_angles(mesh, 0, 0, 90)
  for _, case in ipairs {
    { "get_vertex_position", { 2 }, { 1, 2, 3, 1 } },
    { "get_vertex_position", { 3 }, { 0, 0, 0, 1 } },
    { "get_vertex_color", { -1 }, { 0, 0, 0, 1 } },
    { "get_vertex_absolute_position", { 2 }, { 8, 1, 3 } },
    { "get_vertex_absolute_position", { 3 }, { 0, 0, 0 } },
    { "get_vertex_absolute_normal", { 2 }, { 0, 1, 0 } },
    { "get_vertex_uv", { 2, 5 }, { 0.25, 0.5, 0, 1 } },
    { "get_vertex_attrib_element", { 4, 2 }, { 5, 6, 0, 1 } },
    { "get_face_vertex_indices", { 0 }, { 2, 1, 0 } },
  } do
    expect(case[1] .. " " .. case[2][1], { tv_mesh[case[1]](mesh, table.unpack(case[2])) }, case[3])
  end
end

do -- Whole geometries
  local small, large, target = stage.square(2, stage.red), stage.square(10, stage.red), tv_mesh.create_v2()
  tv_mesh.copy_vertex_data(target, small, 2)
  expect("only 1 reallocates", counts(target), { 0, 0 })
  tv_mesh.copy_vertex_data(target, small, 1)
  tv_mesh.copy_face_data(target, small, 1)
  expect("a copy", counts(target), { 4, 2 })
  tv_mesh.do_linear_tweening(small, large, target, 0.25)
  stage.show(target)
  expect("a blend", stage.count(stage.red), 16)

  expect("sharing", { tv_mesh.share_mesh_data(target, stage.camera), tv_mesh.share_mesh_data(target, large) }, { 0, 1 })
  stage.show(large)
  tv_node.kill(large)
  stage.show(target)
  expect("shared geometry outlives its source", stage.count(stage.red), 100)
  expect("voxels", { tv_mesh.voxelize(small, 0, 0, 0, 0), tv_mesh.voxelize(small, 4, 4, 4, 0), size(small) }, { 0, 1, { 4, 4, 4 } })
end

do -- Meshlets
  local mesh = tv_mesh.create_box(1, 1, 1, 1, 1, 1)
  expect("limits", { tv_mesh.meshlet_generate(mesh, 4, 2), tv_mesh.meshlet_generate(mesh, 256, 6), tv_mesh.meshlet_generate(mesh, 7, 30) }, { 0, 0, 1 })
  local last = tv_mesh.meshlet_get_count(mesh) - 1
  expect("one for each side", { last, tv_mesh.meshlet_get_vertex_count(mesh, last), tv_mesh.meshlet_get_index_count(mesh, last) }, { 5, 6, 6 })
  expect("the last corner", tv_mesh.meshlet_get_vertex(mesh, last, tv_mesh.meshlet_get_index(mesh, last, 5)),
         select(3, tv_mesh.get_face_vertex_indices(mesh, 11)))
  expect("past the ends", { tv_mesh.meshlet_get_vertex(mesh, last, 6), tv_mesh.meshlet_get_vertex_count(mesh, 6) }, { 0, 0 })
end
