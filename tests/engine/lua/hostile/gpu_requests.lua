-- Requests that both renderers answer alike, however large or late they are:
--   dofile(rig.source_path "tests/engine/lua/hostile/gpu_requests.lua")
local r, T = tv_renderer, tv_texture
local RGBA = 3

do -- A draw with a negative number, one that reaches vertex 2^31, or one of more than 2^32 vertices is refused at once.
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
  } do
    rig.clear_log()
    case[2](table.unpack(case, 3))
    expect_log("refused: " .. case[1], 1)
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
  } do
    rig.clear_log()
    expect(case[1], case[2](table.unpack(case, 3)), 0)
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
