-- window: gl_version_major="4" gl_version_minor="5"
local P = tv_vertex_pool

tv_renderer.set_depth_test_state(0)
tv_renderer.enable_state("GL_PROGRAM_POINT_SIZE")
tv_gpu_program.bind(tv_gpu_program.create(
  [[#version 330
    in vec4 tve3d_Position, tve3d_Color; out vec4 color;
    void main() { gl_Position = vec4(tve3d_Position.xy, 0, 1); gl_PointSize = 4; color = tve3d_Color; }]],
  "#version 330\nin vec4 color; out vec4 c; void main() { c = color; }"))

local function vector(x, y, z, w) return { x = x, y = y, z = z, w = w } end

--- Draws a pool and gives the red of the points at x = -0.5, 0 and 0.5.
local function draw(pool, first, count)
  tv_renderer.clear_color_buffer(0, 0, 0, 1)
  P.render(pool, first or 0, count or 3)
  return { rig.pixel(16, 32), rig.pixel(32, 32), (rig.pixel(48, 32)) }
end

local function fill(pool)
  for i = 0, 2 do
    P.vertex_set_position(pool, i, 0.5 * (i - 1), 0, 0, 1)
    P.vertex_set_color(pool, i, 0.2 * (i + 1), 0, 0, 1)
  end
  return pool
end

for _, case in ipairs { { "interleaved", P.create(3) }, { "separate", P.create_v2(3, 1, 3) } } do
  local layout, pool = case[1], fill(case[2])
  expect(layout, draw(pool), { 51, 102, 153 })
  expect(layout .. ": a range is cut to the pool", draw(pool, 1, 1000000), { 0, 102, 153 })
  expect(layout .. ": a negative count", draw(pool, 0, -1), { 0, 0, 0 })
  P.vertex_set_color_ptr(tv_node.getptr(pool), 0, 1, 0, 0, 1)
  expect(layout .. ": an edit after a draw", draw(pool), { 255, 102, 153 })
  expect(layout .. ": position", { P.vertex_get_position(pool, 2) }, { 0.5, 0, 0, 1 })
  expect(layout .. ": past the end", { P.vertex_get_color(pool, 3) }, { 0, 0, 0, 0 })
end

do -- Tables
  local pool = fill(P.create(3))
  draw(pool)
  P.update_vertices_color(pool, 2, { 7, vector(1, 0, 0, 1), "skipped", vector(0.8, 0, 0, 1), vector(0, 0, 0, 1) })
  expect("the first `count` vectors", draw(pool), { 255, 204, 153 })
  P.update_vertices_position(pool, -1, { vector(9, 9, 0, 1) })
  expect("no more than the table has", draw(pool), { 0, 204, 153 })
  expect("no table", (pcall(P.update_vertices_position, pool, 1, 5)), false)
end

do -- The mapped buffer, before the first draw
  local pool = fill(P.create(3))
  local pointer = tv_node.getptr(pool)
  expect("count", select(2, P.vb_map(pool)), 3)
  P.vb_set_vertex_color(pool, 0, 1, 0.2, 0.3, 0.4)
  P.vb_set_vertex_normal(pool, 0, 5, 6, 7, 8)
  P.vb_set_vertex_position_ptr(pointer, 1, 9, 9, 0, 1)
  expect("colour", { P.vb_get_vertex_color_ptr(pointer, 0) }, { 1, 0.2, 0.3, 0.4 })
  expect("normal", { P.vb_get_vertex_normal(pool, 0) }, { 5, 6, 7, 8 })
  expect("position", { P.vb_get_vertex_position(pool, 0) }, { -0.5, 0, 0, 1 })
  expect("past the end", { P.vb_get_vertex_position(pool, 3) }, { 0, 0, 0, 0 })
  P.vb_unmap(pool)
  expect("unmapped", { P.vb_get_vertex_color(pool, 0) }, { 0, 0, 0, 0 })
  expect("drawn", draw(pool), { 255, 0, 153 })
  tv_node.kill(pool)
  expect("a killed pool's pointer", { P.vb_get_vertex_color_ptr(pointer, 0) }, { 0, 0, 0, 0 })

  local separate = fill(P.create_v2(3, 1, 4))
  P.vb_map(separate)
  P.vb_set_vertex_color(separate, 2, 1, 1, 1, 1)
  P.vb_unmap(separate)
  P.vertex_set_position_fast(separate, 2, 9, 9, 9, 1)
  expect("separate arrays are left alone", draw(separate), { 51, 102, 153 })
end

do -- Other buffers
  local function gpu_buffer(size) return tv_gpu_buffer.create("SHADER_STORAGE", "GL_DYNAMIC_COPY", size, "") end
  local pool, buffer = fill(P.create(3)), gpu_buffer(3 * 64)
  expect("to buffers", { P.vertices_to_gpu_buffer(pool, gpu_buffer(191)), P.vertices_to_gpu_buffer(pool, buffer) }, { 0, 1 })
  local copy, borrower = P.create(3), P.create(3)
  expect("from a buffer", P.vertices_from_gpu_buffer(copy, buffer), 1)
  expect("the copy", draw(copy), { 51, 102, 153 })
  P.set_vertex_source(borrower, buffer)
  P.set_vertex_source(borrower, 0)
  tv_node.kill(buffer)
  expect("drawn from a buffer that is killed", draw(borrower), { 51, 102, 153 })

  tv_mesh.set_vertex_alloc_params_separate_vertex_arrays(1)
  P.set_vertex_source_v2(pool, tv_mesh.create_quad(1, 1))
  expect_log("mesh must have interleaved vertex array", 1)
  tv_mesh.set_vertex_alloc_params_separate_vertex_arrays(0)
  local mesh = tv_mesh.create_quad(9, 9)
  tv_mesh.set_vertex_position(mesh, 0, 0, 0, 0, 1)
  tv_mesh.set_vertex_color(mesh, 0, 1, 0, 0, 1)
  P.set_vertex_source_v2(pool, mesh)
  expect("drawn from a mesh", draw(pool), { 0, 255, 0 })
end

do -- Gravity. The Earth circles in the plane of x and z; the third body has no mass.
  local AU, SUN, EARTH, SPEED, YEAR = 1.4959788e11, 1.989e30, 5.972e24, 29789, 365.2 * 86400
  local system = P.nbody_create(3)
  P.nbody_set_position(system, 2, 0, 0, -AU, 1)
  P.nbody_set_velocity(system, 2, -SPEED, 0, 0, 0)
  P.nbody_set_positions(system, 2, { vector(0, 0, 0, 4), vector(0, 0, AU, 1), vector(9, 9, 9, 9) })
  P.nbody_set_velocities(system, 2, { vector(0, 0, 0, 0), vector(SPEED, 0, 0, 0) })
  P.nbody_set_masses(system, 1, { SUN, SUN })
  P.nbody_set_mass(system, 1, EARTH)
  for _ = 1, 1000 do P.nbody_run_gravitational_simulation_step(system, YEAR / 4000, 10) end
  expect("the Sun", { P.vertex_get_position(system, 0) }, { 0, 0, 0, 2 }, 0.001)
  expect("a quarter of an orbit", { P.vertex_get_position(system, 1) }, { 10, 0, 0, 0.5 }, 0.05)
  expect("the last body", { P.vertex_get_position(system, 2) }, { -10, 0, 0, 0.5 }, 0.05)

  local plain = fill(P.create(3))
  P.nbody_run_gravitational_simulation_step(plain, 1, 1)
  expect("a pool without bodies", { P.vertex_get_position(plain, 0) }, { -0.5, 0, 0, 1 })
  local empty = P.nbody_create(-1)
  P.nbody_set_masses(empty, 1e18, { 1 })
  P.nbody_run_gravitational_simulation_step(empty, 1, 1)
  expect("an empty pool", draw(empty), { 0, 0, 0 })
end

expect("GL errors", tv_renderer.get_opengl_error(), 0)
