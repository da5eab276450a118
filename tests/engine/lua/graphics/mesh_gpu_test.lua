local stage = dofile(rig.source_path("tests/engine/lua/graphics/stage.lua"))

do -- Instancing
  expect("interleaved vertices", tv_mesh.instancing_init(stage.square(2, stage.red), 3), 0)
  expect_log("instancing requires separate vertex arrays. Instancing init failed.", 1)
  expect_log("Call tv_mesh.set_vertex_alloc_params_separate_vertex_arrays(1) before mesh creation.", 1)

  tv_mesh.set_vertex_alloc_params_separate_vertex_arrays(1)
  local mesh = stage.square(2, stage.white)
  tv_mesh.set_vertex_alloc_params_separate_vertex_arrays(0)
  expect("counts", { tv_mesh.instancing_init(mesh, 0), tv_mesh.instancing_init(mesh, -1), tv_mesh.instancing_init(mesh, 3) }, { 0, 0, 1 })

  local program = stage.program("instance_color", "tve3d_Position + vec4(tve3d_Instance_Position.xyz, 0)")
  local function drawn(r, g, b)
    for i = 0, 3 do tv_mesh.instancing_set_color(mesh, i, r, g, b, 1) end
    stage.show(mesh, program)
    return { stage.count(stage.red), stage.count(stage.green) }
  end
  for i = 0, 3 do tv_mesh.instancing_set_position(mesh, i, 10 * i, 0, 0) end
  expect("three instances", drawn(1, 0, 0), { 12, 0 })
  tv_mesh.instancing_set_color_update_range(mesh, 2, 1000)
  expect("only the update range is sent", drawn(0, 1, 0), { 8, 4 })
  stage.expect_at("the last instance", 20, 0, stage.green)
  tv_mesh.instancing_set_num_instances_to_render(mesh, 1)
  tv_mesh.instancing_set_num_instances_to_render(mesh, 4)
  expect("fewer instances", drawn(0, 1, 0), { 4, 0 })

  tv_mesh.instancing_set_orientation(mesh, 0, 1, 2, 3)
  tv_mesh.set_instance_orientation_ptr(tv_node.getptr(mesh), 1, 1, 2, 3)
  tv_mesh.instancing_set_position_rotation(mesh, 2, 1, 2, 3, 4, 5, 6, 7, 8)
  for i, rotation in ipairs { { 1, 2, 3, 0 }, { 1, 2, 3, 1 }, { 5, 6, 7, 8 }, { 0, 0, 0, 1 } } do
    expect("rotation " .. i, { tv_mesh.instancing_get_orientation(mesh, i - 1) }, rotation)
  end
  local function bytes(array) return select(2, tv_mesh.instancing_attrib_buffer_get(mesh, array)) end
  expect("array sizes", { bytes(0), bytes(4), bytes(9) }, { 64, 48, 0 })
end

do -- Mega geometry
  local narrow = stage.square(2, stage.red)
  tv_mesh.set_vertex_alloc_params_force_face_u32(1)
  local a, b, c = stage.square(2, stage.red, -10, 0), stage.square(4, stage.green, 10, 0), stage.square(2, stage.blue)
  tv_mesh.set_vertex_alloc_params_force_face_u32(0)
  expect("impossible sizes", { tv_mesh.mega_geometry_create(-1, 4), tv_mesh.mega_geometry_create(8, -1) }, { 0, 0 })

  local mega = tv_mesh.mega_geometry_create(8, 4)
  for i, case in ipairs { { narrow, 0 }, { a, 1 }, { b, 1 }, { c, 0 } } do
    expect("adding mesh " .. i, tv_mesh.mega_geometry_add_mesh(mega, case[1]), case[2])
  end
  tv_mesh.mega_geometry_upload(mega)
  local function drawn()
    stage.clear()
    tv_mesh.mega_geometry_bind(mega)
    for _, mesh in ipairs { a, b, c } do tv_mesh.mega_geometry_draw_mesh(mega, mesh, 1) end
    tv_mesh.mega_geometry_unbind(mega)
    return { stage.count(stage.red), stage.count(stage.green), stage.count(stage.blue) }
  end
  expect("each slab", drawn(), { 4, 16, 0 })
  stage.expect_at("under its own matrix", 10, 0, stage.green)
  tv_mesh.share_mesh_data(a, c)
  expect("a slab whose geometry is gone", drawn(), { 0, 16, 0 })
  tv_mesh.mega_geometry_kill(mega)
  expect("a killed one", drawn(), { 0, 0, 0 })
end

do -- GPU buffers
  local kSize = 4 * 64
  local buffer = tv_gpu_buffer.create("SHADER_STORAGE", "GL_DYNAMIC_DRAW", kSize, "")
  local large, small = stage.square(8, stage.green), stage.square(2, stage.red)
  local function drawn()
    stage.show(small)
    return { stage.count(stage.red), stage.count(stage.green) }
  end
  drawn()

  expect("copies that do not fit", {
    tv_mesh.vertices_to_gpu_buffer(large, buffer, 4, 0), tv_mesh.vertices_to_gpu_buffer(large, buffer, -4, 0),
    tv_mesh.vertices_from_gpu_buffer(small, buffer, 0, kSize + 1, 1, 1), tv_mesh.vertices_to_gpu_buffer(large, small, 0, 0),
    tv_mesh.vertices_position_to_gpu_buffer(large, buffer, 0, 100),
    tv_mesh.vertices_position_from_gpu_buffer(small, buffer, kSize - 16, 16, 0, 1, 1),
  }, { 0, 0, 0, 0, 0, 0 })

  expect("positions out", tv_mesh.vertices_position_to_gpu_buffer(large, buffer, 32, 16), 1)
  expect("positions in", tv_mesh.vertices_position_from_gpu_buffer(small, buffer, 32, 16, 0, 0, 1), 1)
  expect("to the GPU alone", { drawn(), (tv_mesh.get_vertex_position(small, 0)) }, { { 64, 0 }, -1 })
  expect("vertices out", tv_mesh.vertices_to_gpu_buffer(large, buffer, 0, 0), 1)
  expect("vertices in", tv_mesh.vertices_from_gpu_buffer(small, buffer, 0, kSize, 1, 0), 1)
  expect("through the CPU", { drawn(), (tv_mesh.get_vertex_position(small, 0)) }, { { 0, 64 }, -4 })

  small = stage.square(2, stage.red)
  tv_mesh.set_vertex_source(small, buffer)
  tv_node.kill(buffer)
  expect("a vertex source outlives its id", drawn(), { 0, 64 })
end
