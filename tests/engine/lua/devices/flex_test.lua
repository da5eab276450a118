-- window: gl_version_major="3" gl_version_minor="3"
dofile(rig.source_path "tests/support/stand_ins/stand_in.lua")

local mesh = tv_mesh.create_box(1, 1, 1, 1, 1, 1)
local f, half = forwards, math.sqrt(0.5)

drive("FleX", tv_flex, {
  { "particles_create", { 2 }, { 0 } }, -- does not load the plug-in
  f("set_device_index", 1, 2),
  { "get_version", {}, { 120 }, op(2):gives(120) },
  { "get_compute_device_name", {}, { "GPU" }, op(3):gives "GPU" },
  { "start", {}, { 1 }, op(4) }, { "stop", {}, { 1 }, op(5) },
  { "solver_create", { 100 }, { 5 }, op(6, 100):gives(5) },
  f("solver_kill", 7, 5), f("solver_write_particles", 9, 5, 3), f("solver_read_particles", 10, 5, 3),
  f("solver_set_num_active_particles", 11, 5, 2), f("solver_update", 12, 5, 0.5, 2), f("solver_write_shapes", 13, 5, 4),
  f("solver_set_param_1f", 14, 5, "radius", 0.5), f("solver_set_param_3f", 15, 5, "gravity", 1, 2, 3),
  f("solver_set_param_collision_plane", 16, 5, 0, 1, 2, 3, 4), f("solver_set_param_1i", 17, 5, "planes", 1),
  f("solver_update_params", 18, 5),
  { "particles_create", { 2 }, { 3 }, op(19, 2):gives(3) },
  f("particles_kill", 20, 8), f("particles_set_num_active_indices", 22, 3, 2), f("particles_map_active_indices", 23, 3),
  f("particles_unmap_active_indices", 24, 3), f("particles_set_active_index", 25, 3, 0, 1),
  { "particles_map_position", { 3 }, { 1 }, op(26, 3) }, f("particles_unmap_position", 27, 3),
  { "particles_set_position", { 3, 1, 1, 2, 3, 4 }, {}, op(28, 3, 1, array(1, 2, 3, 4)) },
  { "particles_get_position", { 3, 1 }, { 1, 2, 3, 4 }, op(29, 3, 1, out(1, 2, 3, 4)) },
  { "particles_map_velocity", { 3 }, { 1 }, op(31, 3) }, f("particles_unmap_velocity", 32, 3),
  { "particles_set_velocity", { 3, 1, 1, 2, 3 }, {}, op(33, 3, 1, array(1, 2, 3)) },
  { "particles_get_velocity", { 3, 1 }, { 1, 2, 3 }, op(34, 3, 1, out(1, 2, 3)) },
  { "particles_map_phase", { 3 }, { 1 }, op(36, 3) }, f("particles_unmap_phase", 37, 3), f("particles_set_phase", 38, 3, 1, 9),
  { "particles_get_phase", { 3, 1 }, { 9 }, op(39, 3, 1, out(9)) },
  { "make_phase", { 1, 2, 3 }, { 9 }, op(41, 1, 2, 3):gives(9) },
  { "shapes_create", { 2 }, { 4 }, op(42, 2):gives(4) },
  f("shapes_kill", 43, 4), f("shapes_map", 45, 4), f("shapes_unmap", 46, 4),
  { "shapes_set_sphere", { 4, 0, 1, 2, 3, 4, 5 }, {}, op(47, 4, 0, 1, 2, 3, 4, 5, 1) },
  { "shapes_set_box", { 4, 0, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }, {}, op(48, 4, 0, 1, array(4, 5, 6, 1), array(7, 8, 9, 10), 1, 2, 3) },
  { "shapes_set_box_v2", { 4, 0, 1, 1, 2, 3, 4, 5, 6, 0, 0, 90 }, {}, op(48, 4, 0, 1, array(4, 5, 6, 1), array(0, 0, half, half), 1, 2, 3) },
  { "shapes_set_box_v2", { 4, 0, 1, 1, 2, 3, 4, 5, 6, 0, 0, 0 }, {}, op(48, 4, 0, 1, array(4, 5, 6, 1), array(0, 0, 0, 1), 1, 2, 3) },
  { "shapes_set_mesh", { 4, 0, 1, mesh, 4, 5, 6, 7, 8, 9, 10 }, {}, op(49, 4, 0, 1, mesh, array(4, 5, 6, 1), array(7, 8, 9, 10)) },
  { "shapes_set_mesh_v2", { 4, 0, 1, mesh, 4, 5, 6, 0, 0, 90 }, {}, op(49, 4, 0, 1, mesh, array(4, 5, 6, 1), array(0, 0, half, half)) },
})

expect("aliases", { tv_flex.solver_get_particles, tv_flex.solver_set_particles, tv_flex.solver_set_shapes },
  { tv_flex.solver_read_particles, tv_flex.solver_write_particles, tv_flex.solver_write_shapes })

-- Set 3 has two particles. The buffer has two vertices, each a position and a colour.
local buffer = tv_vb.create(64, 2)
local memory = tv_vb.map(buffer, "GL_WRITE_ONLY")
rig.write(memory, string.pack("f", 0.375):rep(16))
tv_vb.unmap(buffer)
local function contents()
  local floats = { string.unpack(("f"):rep(16), rig.read(tv_vb.map(buffer, "GL_READ_ONLY"), 64)) }
  tv_vb.unmap(buffer)
  return { table.unpack(floats, 1, 16) }
end
local map, unmap = op(26, 3):gives(string.pack("ffffffff", 1, 2, 3, 9, 4, 5, 6, 9)), op(27, 3)
local c = 0.375

for _, alpha in ipairs { 0.125, 0 } do
  call(tv_flex, "particles_copy_to_vb", { 3, "position", buffer, 2, 0, 32, 1, 0.25 }, map, unmap)
  expect("faded vertices", contents(), { 1, 2, 3, 1, c, c, c, alpha, 4, 5, 6, 1, c, c, c, alpha })
end
call(tv_flex, "particles_copy_position_to_vb_fast", { 3, buffer, 2 }, map, unmap)
expect("packed positions", { table.unpack(contents(), 1, 8) }, { 1, 2, 3, 9, 4, 5, 6, 9 })

-- What does not fit the set or the buffer never reaches the plug-in.
for _, arguments in ipairs {
  { 3, "velocity", buffer, 2, 0, 32 }, { 3, "position", buffer, 3, 0, 16 }, { 3, "position", buffer, -1, 0, 16 },
  { 3, "position", buffer, 2, 17, 32 }, { 3, "position", buffer, 2, 4, 32, 1 }, { 3, "position", buffer, 2, 32, -32 },
  { 4, "position", buffer, 1, 0, 16 }, { 3, "position", mesh, 1, 0, 16 },
} do
  call(tv_flex, "particles_copy_to_vb", arguments)
end
call(tv_flex, "particles_update_active", { 3, 3 })
-- Positions that the plug-in cannot map write nothing, and there is nothing to unmap.
local before = contents()
call(tv_flex, "particles_copy_to_vb", { 3, "position", buffer, 2, 0, 32 }, op(26, 3):gives(nil))
call(tv_flex, "particles_copy_position_to_vb_fast", { 3, buffer, 2 }, op(26, 3):gives(nil))
expect("a buffer that the plug-in did not fill", contents(), before)

-- Positions that the plug-in cannot map leave the buffer as it was.
for _, entry in ipairs {
  { "particles_copy_to_vb", 3, "position", buffer, 2, 0, 32, 1, 0.25 }, { "particles_copy_position_to_vb_fast", 3, buffer, 2 },
} do
  call(tv_flex, entry[1], { table.unpack(entry, 2) }, op(26, 3):gives(nil))
end
expect("the buffer", { table.unpack(contents(), 1, 8) }, { 1, 2, 3, 9, 4, 5, 6, 9 })

memory = tv_vb.map(buffer, "GL_READ_WRITE")
call(tv_flex, "particles_update_active", { 3, 2 }, op(22, 3, 2), op(23, 3):gives(memory), op(24, 3))
expect("active indices", { string.unpack("i4i4", rig.read(memory, 8)) }, { 0, 1, 9 })
