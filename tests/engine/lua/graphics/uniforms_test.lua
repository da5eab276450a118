local p, b = tv_gpu_program, tv_gpu_buffer

local results = b.create("SHADER_STORAGE", "GL_DYNAMIC_READ", 64, "")

--- Makes a compute program that stores up to four vectors, calls `set(program)`, and returns the numbers it stored.
local function probe(declarations, vectors, set)
  local stores = {}
  for i, vector in ipairs(vectors) do stores[i] = ("v[%d] = vec4(%s);"):format(i - 1, vector) end
  local program = p.create(nil, nil, nil, nil, nil, ([[#version 450
    layout(local_size_x = 1) in;
    layout(std430, binding = 0) buffer Results { vec4 v[]; };
    %s
    void main() { %s }]]):format(declarations, table.concat(stores)))
  p.bind(program)
  set(program)
  b.bind_base(results, 0)
  p.run_compute(program, 1, 1, 1)
  tv_renderer.memory_barrier("GL_BUFFER_UPDATE_BARRIER_BIT")
  b.bind(results)
  local numbers = {}
  for i = 1, 4 * #vectors do numbers[i] = b.sub_data_read_1f(results, 4 * (i - 1)) end
  return numbers
end

-- Scalars and vectors of every type
for suffix, types in pairs { i = { "int", "ivec" }, ui = { "uint", "uvec" }, f = { "float", "vec" }, d = { "double", "dvec" } } do
  for width = 1, 4 do
    for _, prefix in ipairs((suffix == "i" or suffix == "f") and { "", "gpu_" } or { "" }) do
      local setter, expected = prefix .. "uniform" .. width .. suffix, { 0, 0, 0, 0 }
      table.move({ 5, 6, 7, 8 }, 1, width, 1, expected)
      expect(setter, probe(("uniform %s u;"):format(width == 1 and types[1] or types[2] .. width), { "u" .. (", 0"):rep(4 - width) },
        function(program) p[setter](program, "u", 5, 6, 7, 8) end), expected)
    end
  end
end

-- Arrays
for _, case in ipairs {
  { "uniform1fv", "float u[3]", { "u[0], u[1], u[2], 0" }, { 3, { 1.5 } }, { 1.5, 0, 0, 0 } },
  { "uniform1iv", "int u[3]", { "u[0], u[1], u[2], 0" }, { 2, { 1, 2, 3 } }, { 1, 2, 0, 0 } },
  { "uniform2fv", "vec2 u[2]", { "u[0], u[1]" }, { 2, { { x = 1, y = 2 }, { y = 4 } } }, { 1, 2, 0, 4 } },
  { "uniform3fv", "vec3 u[2]", { "u[0].z, u[1]" }, { 2, { { z = 1 }, { x = 2, y = 3, z = 4 } } }, { 1, 2, 3, 4 } },
  { "uniform4fv", "vec4 u[2]", { "u[0]", "u[1]" }, { 2, { { x = 1 }, 7 } }, { 1, 0, 0, 0, 0, 0, 0, 1 } },
  { "uniform4fv", "vec4 u[2]", { "u[0]" }, { 2 ^ 31 - 1, { { x = 1 } } }, { 0, 0, 0, 0 } },
  { "uniform4i_array", "ivec4 u[1]", { "u[0]" }, { 1, 2, 3, 4 }, { 1, 2, 3, 4 } },
  { "uniform4f_array", "vec4 u[1]", { "u[0]" }, { 1, 2, 3, 4 }, { 1, 2, 3, 4 } },
  -- A script sets element 0 alone, as the reference says.
  { "uniform4i_array", "ivec4 u[2]", { "u[0]", "u[1]" }, { 1, 2, 3, 4 }, { 1, 2, 3, 4, 0, 0, 0, 0 } },
  { "uniform4f_array", "vec4 u[2]", { "u[0]", "u[1]" }, { 1, 2, 3, 4 }, { 1, 2, 3, 4, 0, 0, 0, 0 } },
  { "uniform_3x3f", "mat3 u", { "u[2], u[0].y" }, { 1, 2, 3, 4, 5, 6, 7, 8, 9 }, { 7, 8, 9, 2 } },
  { "gpu_uniform_4x4f", "mat4 u", { "u[1]" }, { 1, 2, 3, 4, 5, 6, 7, 8 }, { 5, 6, 7, 8 } },
} do
  expect(case[1], probe("uniform " .. case[2] .. ";", case[3], function(program) p[case[1]](program, "u", table.unpack(case[4])) end), case[5])
end
expect("a list must be a table, whatever the count", pcall(p.uniform2fv, 0, "u", 0, "text"), false)

expect("subroutine", probe([[subroutine float Kind(); subroutine uniform Kind kind;
    subroutine(Kind) float one() { return 1.0; } subroutine(Kind) float two() { return 2.0; }]], { "kind()" },
  function(program) p.uniform_subroutine(program, 5, "kind", "two") end), { 2, 2, 2, 2 })

-- Matrices, judged by where they take the point (1, 1, 1). The camera moves it by 10 along x and then halves it; the
-- object moves it by 2 along y, and its parent by 3 along z.
local camera = tv_camera.create_persp(60, 1, 1, 100)
tv_camera.set_view_matrix(camera, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1)
tv_camera.set_projection_matrix(camera, 0.5, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 1)
local parent, object = tv_object.create(), tv_object.create()
tv_object.set_position(parent, 0, 0, 3)
tv_object.set_position(object, 0, 2, 0)
tv_node.add_child(parent, object)

local UNSET, V, P, PV, INV_V, INV_P = { 0, 0, 0 }, { 11, 1, 1 }, { 0.5, 0.5, 0.5 }, { 5.5, 0.5, 0.5 }, { -9, 1, 1 }, { 2, 2, 2 }
local LOCAL, M, MV, MVP = { 1, 3, 1 }, { 1, 3, 4 }, { 11, 3, 4 }, { 5.5, 1.5, 2 }
local H = math.sqrt(0.5)

local function expect_points(what, numbers, points)
  for i, point in ipairs(points) do expect(what .. ", matrix " .. i, { table.unpack(numbers, 4 * i - 3, 4 * i - 1) }, point) end
end
local function matrices(set) return probe("uniform mat4 a, b, c, d;", { "a * vec4(1)", "b * vec4(1)", "c * vec4(1)", "d * vec4(1)" }, set) end

for _, case in ipairs {
  { "uniform_camera_matrices", { camera, "a", "b", "c" }, V, P, UNSET },
  { "uniform_camera_matrices_v2", { camera, "", "b", "c" }, UNSET, P, PV },
  { "gpu_uniform_camera_matrices_v3", { camera, "a", "b", "c", "d" }, V, INV_V, P, INV_P },
  { "uniform_camera_matrices_v3", { object, "a" }, UNSET },
  { "uniform_object_matrix", { object, "a" }, M },
  { "uniform_modelviewproj_matrices", { camera, object, "a", "b" }, MVP, MV },
  { "update_mvp_matrix", { "a", camera, object }, MVP },
  { "update_modelviewproj_matrices", { camera, "a", "b", object, "c" }, V, P, M },
  { "update_modelviewproj_matrices", { camera, false, "b", object, "c" }, UNSET, UNSET, M },
  { "uniform_matrix", { camera, "a", "camera_view_projection_vk", 1 }, PV },
  { "uniform_matrix", { camera, "a", "camera_inv_view" }, INV_V },
  { "uniform_matrix", { camera, "a", "camera_inv_projection" }, INV_P },
  { "uniform_matrix", { object, "a", "object_local_transform" }, LOCAL },
  { "uniform_matrix", { object, "a", "camera_view" }, UNSET },
  { "uniform_texture_matrix", { 0, camera, "a" }, { 3.25, 0.75, 0.5 } },
  { "uniform_texture_matrix", { camera, camera, "a" }, { 0.75, 0.75, 0.5 } },
  -- By 10 along x, a quarter turn about z, and twice as wide
  { "uniform_transform_matrix_v1", { "a", 10, 0, 0, 0, 0, 90, 2, 1, 1, 0 }, { 9, 2, 1 } },
  { "gpu_uniform_transform_matrix_v1", { "a", 10, 0, 0, 0, 0, 90, 2, 1, 1, 1 }, { -1, 12, 1 } },
  { "uniform_transform_matrix_v2", { "a", 10, 0, 0, 0, 0, H, H, 2, 1, 1, 2 }, { 8, 1, 1 } },
  { "gpu_uniform_transform_matrix_v2", { "a", 10, 0, 0, 0, 0, H, H, 2, 1, 1, 3 }, { -1, 22, 1 } },
  { "uniform_transform_matrix_v1", { "a", 10, 0, 0, 0, 0, 90, 2, 1, 1, 7 }, { 1, 1, 1 } },
} do
  expect_points(case[1], matrices(function(program) p[case[1]](program, table.unpack(case[2])) end), { table.unpack(case, 3) })
end

-- Without a renderer the pointer forms store. They pass over a pointer of another kind.
local camera_ptr, object_ptr = tv_node.getptr(camera), tv_node.getptr(object)
expect_points("pointers", matrices(function(program)
  local program_ptr = tv_node.getptr(program)
  p.update_mvp_matrix_ptr(nil, program_ptr, "a", camera_ptr, object_ptr)
  p.update_mvp_matrix_ptr(camera_ptr, program_ptr, "b", camera_ptr)
  p.update_mvp_matrix_ptr(nil, program_ptr, "c", object_ptr, object_ptr)
  p.update_mvp_matrix_ptr(nil, object_ptr, "c", camera_ptr, object_ptr)
  p.update_modelviewproj_matrices_ptr(nil, program_ptr, nil, "c", "c", object_ptr, "d")
  p.bind_ptr(object_ptr, program_ptr)
end), { MVP, PV, UNSET, M })

-- A uniform block, filled from a buffer
local block = b.create("UNIFORM", "GL_DYNAMIC_DRAW", 64, "")
for _, case in ipairs {
  { camera, "camera_view_projection", PV },
  { camera, "camera_view_projection_vk", { 5.5, -0.5, 0.75 } },
  { camera, "camera_projection_vk", { 0.5, -0.5, 0.75 } },
  { camera, "camera_inv_projection_vk", { 2, -2, 2 } },
  { object, "object_global_transform", M },
  { object, "object_global_transform_inv", { 1, -1, -2 } },
  { object, "object_global_transform_inv_transp", { 1, 1, 1 } },
} do
  expect_points(case[2], probe("layout(std140) uniform Block { mat4 m; };", { "m * vec4(1)" }, function(program)
    b.bind(block)
    b.map(block)
    b.set_matrix4x4(block, 0, case[1], case[2])
    b.set_matrix4x4(block, 0, case[1], "nothing")
    b.unmap(block)
    p.set_uniform_block_binding(program, p.get_interface_block_index(program, "GL_UNIFORM_BLOCK", "Block"), 3)
    b.bind_base(block, 3)
  end), { case[3] })
end

probe("layout(std140) uniform Block { vec4 first; float rest[3]; };", { "first + rest[2]" }, function(program)
  local index = p.get_interface_block_index(program, "UNIFORM", "Block")
  expect("block size", p.get_uniform_block_size(program, index), 64)
  expect("member", { p.get_uniform_array_stride(program, "rest"), p.get_uniform_size_and_offset(program, "rest") }, { 16, 3, 16 })
  expect("block kinds", { p.get_interface_block_index(program, "SHADER_STORAGE", "Results"),
    p.get_interface_block_index(program, "other", "Block"), p.get_interface_block_index(0, "UNIFORM", "Block") }, { 0, 0xFFFFFFFF, 0xFFFFFFFF })
  local sized = b.create_from_uniform_block("GL_DYNAMIC_DRAW", program, index, "")
  b.bind(sized)
  expect_true("buffer of the block's size", select(2, b.map(sized)) >= 64)
  b.unmap(sized)
  b.bind_base(sized, 0)
  expect("buffer of no block", b.create_from_uniform_block("", program, 7, ""), 0)
end)
