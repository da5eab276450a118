-- Requests that both renderers answer alike, however large or late they are:
--   dofile(rig.source_path "tests/engine/lua/hostile/gpu_requests.lua")
local r, T = tv_renderer, tv_texture
local RGBA = 3

do -- A draw with a negative number, one that reaches vertex 2^31, or one of more than 2^32 vertices is refused at once.
  local big = 1 << 32 -- beyond 32 bits: refused as it is, not drawn as its low bits
  for _, case in ipairs {
    { "3 vertices from vertex -3, 1 times", r.draw_triangles, 3, 0xFFFFFFFD },
    { "3 vertices from vertex 2147483646, 1 times", r.draw_triangles, 3, 0x7FFFFFFE },
    { "-1 vertices from vertex 1,", r.draw_points, 0xFFFFFFFF, 1 },
    { "-3 vertices", r.draw_primitives, 0, -3, 0 },
    { "3 vertices from vertex -1,", r.draw_primitives, 0, 3, -1 },
    { "3 vertices from vertex 0, -1 times", r.draw_primitives_instancing, 0, 3, 0, -1 },
    { "2147483647 vertices from vertex 0, 2147483647 times", r.draw_primitives_instancing, 0, 0x7FFFFFFF, 0, 0x7FFFFFFF },
    { "3 vertices from vertex 0, 2147483647 times", r.draw_primitives_instancing, 0, 3, 0, 0x7FFFFFFF },
    { "1 work groups from work group -1", r.draw_mesh_tasks, -1, 1 },
    { "tv_renderer.draw_triangles refused: 4294967299 vertices from vertex 0, 1 times", r.draw_triangles, big + 3, 0 },
    { "3 vertices from vertex 4294967296, 1 times", r.draw_lines, 3, big },
    { "3 vertices from vertex -4294967296,", r.draw_primitives, 0, 3, -big },
    { "3 vertices from vertex 0, 4294967297 times", r.draw_primitives_instancing, 0, 3, 0, big + 1 },
    { "4294967297 work groups from work group 0", r.draw_mesh_tasks, 0, big + 1 },
    { "tv_vb.draw_points refused: 4294967299 vertices", tv_vb.draw_points, 0, big + 3, 0 },
    { "4294967304 by 8 rays", tv_vk.raytracing_raytrace, -1, 0, big + 8, 8, 0, 0 },
  } do
    rig.clear_log()
    case[2](table.unpack(case, 3))
    expect_log(case[1]:find "refused" and case[1] or "refused: " .. case[1], 1)
  end
  rig.clear_log()
  r.draw_triangles(3, 0x7FFFFFFD) -- ends at vertex 2^31 - 1, the largest number that both renderers take
  r.draw_primitives_instancing(0, 0, 0, 0x7FFFFFFF)
  expect_log("refused", 0)
end

do -- A size or a count that the engine keeps in 32 bits is refused, with one warning, when it does not fit there.
  local big = 1 << 32
  for _, case in ipairs {
    { "tv_gpu_buffer.create refused: argument 3, 4294967360,", tv_gpu_buffer.create, "STORAGE", "", big + 64, "" },
    { "tv_gpu_buffer.create refused: argument 3, 1000000000000,", tv_gpu_buffer.create, "STORAGE", "", 1e12, "" },
    { "tv_render_target.create refused: argument 1, 4294967360,", tv_render_target.create, big + 64, 64 },
    { "tv_render_target.create_ex_v5 refused: argument 2, -4294967232,", tv_render_target.create_ex_v5, 64, 64 - big, 1, RGBA },
    { "tv_render_target.create_cubemap refused: argument 1, 4294967360,", tv_render_target.create_cubemap, big + 64, RGBA },
    { "tv_mesh.create_sphere refused: argument 2, 4294967304,", tv_mesh.create_sphere, 1, big + 8, big + 8 },
    { "tv_mesh.create_plane_v2 refused: argument 3, 4294967304,", tv_mesh.create_plane_v2, 1, 1, big + 8, 8 },
    { "tv_texture.create_from_sub_texture refused: argument 4, 4294967298,", T.create_from_sub_texture,
      T.create_2d(4, 4, RGBA), 0, 0, big + 2, 2 },
    { "Vertex buffer of 4294967360 bytes and 1 attributes refused", tv_vb.create, big + 64, 1 },
    { "Wide line of 4294967296 points refused", tv_polyline.wideline_create, big },
    { "tv_vk.descriptorset_add_resource_empty_texture_array refused: argument 2, 4294967300,",
      tv_vk.descriptorset_add_resource_empty_texture_array, 0, big + 4, 0, 16, gives = 0xFFFFFFFF },
    { "tv_utils.window_resize refused: argument 2, 4294967376,", tv_utils.window_resize, 0, big + 80, 80, 0, 0 },
    { "tv_window.update_size refused: argument 3, 4294967376,", tv_window.update_size, 0, 80, big + 80 },
    { "tv_utils.set_new_scene_data refused: argument 2, 4294967376,", tv_utils.set_new_scene_data, "none.xml", big + 80,
      80, 0, "" },
    -- Sizes and counts of what is there already, which would take as much as their low bits say.
    { "tv_gpu_buffer.bind_range refused: argument 4, 4294967360,", tv_gpu_buffer.bind_range, 0, 0, 0, big + 64 },
    { "tv_gpu_buffer.bind_range refused: argument 3, -4294967296,", tv_gpu_buffer.bind_range, 0, 0, -big, 64 },
    { "tv_utils.shmem_map refused: argument 2, 4294967360,", tv_utils.shmem_map, "tarvon_refused", big + 64 },
    { "tv_utils.shmem_is_available refused: argument 2, 4294967360,", tv_utils.shmem_is_available, "x", big + 64 },
    { "tv_texture.copy_sub_texture refused: argument 5, 4294967298,", T.copy_sub_texture, 0, 0, 0, 0, big + 2, 2 },
    { "tv_texture.renderer_update2d refused: argument 5, 4294967298,", T.renderer_update2d, 0, 0, 0, 2, big + 2 },
    { "tv_utils.do_screenshot_v4 refused: argument 4, 4294967360,", tv_utils.do_screenshot_v4, "no_dir/shot.bmp", 0, 0,
      big + 64, 64, 0, "RGB", "" },
    { "tv_mesh.meshlet_generate refused: argument 2, 4294967360,", tv_mesh.meshlet_generate, 0, big + 64, 126 },
    { "tv_utils.grid_set_geometry_params refused: argument 4, 4294967304,", tv_utils.grid_set_geometry_params, 0, 1, 1,
      big + 8, 8 },
    { "tv_imgui.plot_item_buffer_point refused: argument 5, 4294967304,", tv_imgui.plot_item_buffer_point, 0, 0, 0, 0,
      big + 8 },
    { "tv_polyline.set_vertex_draw_range refused: argument 3, 4294967299,", tv_polyline.set_vertex_draw_range, 0, 0,
      big + 3 },
    { "tv_vertex_pool.render refused: argument 3, 4294967299,", tv_vertex_pool.render, 0, 0, big + 3 },
    { "tv_flex.solver_set_num_active_particles refused: argument 2, 4294967299,", tv_flex.solver_set_num_active_particles,
      0, big + 3 },
    { "tv_physx3.particle_system_create refused: argument 2, 4294967299,", tv_physx3.particle_system_create, 0, big + 3 },
    { "tv_physx5.particle_system_create_v1 refused: argument 3, 4294967299,", tv_physx5.particle_system_create_v1, 0, 1,
      big + 3, 1 },
  } do
    rig.clear_log()
    local result = case[2](table.unpack(case, 3)) -- its failure result, or nothing where the entry gives nothing
    if math.type(result) then expect(case[1], result, case.gives or 0) end
    expect_log(case[1], 1)
    expect_log("refused", 1)
  end
end

do -- Uploading a texture that is on the GPU already makes no new copy there, but sends the image's edits to it.
  local texture = T.create_2d(2, 2, RGBA)
  T.set_texel_2d(texture, 0, 0, 255, 0, 0, 255)
  T.renderer_update(texture)
  for _, free in ipairs { 0, 1 } do
    T.set_texel_2d(texture, 0, 0, 0, 255, 0, 255)
    expect("uploaded, free " .. free, T.gpu_memory_upload(texture, 0, 0, free), 1)
    expect("the CPU image, free " .. free, { T.get_texel_2d(texture, 0, 0) }, free == 1 and { 0, 0, 0, 0 } or { 0, 1, 0, 1 })
    T.gpu_mem_to_cpu_mem(texture)
    expect("the GPU copy, free " .. free, { T.get_texel_2d(texture, 0, 0) }, { 0, 1, 0, 1 })
  end
end
