dofile(rig.source_path "tests/support/stand_ins/stand_in.lua")
local positions = dofile(rig.source_path "tests/engine/lua/devices/physx_positions.lua")

local object, mesh = tv_object.create(), tv_mesh.create_box(1, 1, 1, 1, 1, 1)
local pool, particles = tv_vertex_pool.create(4), tv_ps.create(4)
local conf = "ffff f BBBBBxxx i4 Bxxx ffff ffff"
local half = math.sqrt(0.5)
local unpack = table.unpack
local matrix = {}
for i = 1, 16 do matrix[i] = i / 2 end

for generation = 3, 5 do
  local physx = _G["tv_physx" .. generation]
  local function at(name) return positions[name][generation - 2] end
  local function o(name, ...) return op(at(name), ...) end
  local function same(name, ...) return forwards(name, at(name), ...) end
  local function succeeds(name, ...) return { name, { ... }, { 1 }, o(name, ...) } end
  local function scene(...) return o("create_scene", record(conf, 0, -10, 0, 1, ...)):gives(5) end

  local names = 0
  for _ in pairs(physx) do names = names + 1 end
  expect("names", names, ({ 130, 110, 135 })[generation - 2])
  expect("aliases", { physx.init, physx.terminate }, { physx.start, physx.stop })

  drive("PhysX" .. generation, physx, {
    { "create_material", { 1, 2, 3 }, { 0 } }, -- does not load the plug-in
    generation == 3 and { "start", {}, { 1 }, o("set_opengl_context", some) }
      or { "start", {}, { 1 }, o "read_physx_info", o "physx_start" },
    { "read_physx_info", {}, { true }, o "read_physx_info", absent = { false } },
    { "get_version", {}, { 1, 2, 3 }, o("get_version", out(1, 2, 3)) },
    { "get_physx_version", {}, { 77 }, o("get_physx_version"):gives(77) },
    { "gpu_get_name", {}, { "GPU" }, o("physx_info_get_cuda_gpu_name"):gives "GPU" },
    { "gpu_get_num_multiprocessors", {}, { 40 }, o("physx_info_get_cuda_gpu_num_multiprocessors"):gives(40) },
    { "gpu_is_supported", {}, { 1 }, o("physx_info_get_cuda_gpu_num_multiprocessors"):gives(40) },
    { "gpu_get_clock_frequency_khz", {}, { 900 }, o("physx_info_get_cuda_gpu_clock_frequency_khz"):gives(900) },
    { "gpu_get_total_memory_size_mb", {}, { 4096 }, o("physx_info_get_cuda_gpu_total_memory_size_kb"):gives(4096) },
    { "gpu_is_dedicated", {}, { 1 }, o "physx_info_get_cuda_gpu_is_dedicated" },
    { "gpu_is_arch_sm_supported", { "sm50" }, { 1 }, o("physx_info_get_cuda_gpu_support_arch", "sm50") },
    same("set_simulation_scales", unpack({ 1, 2, 3 }, 1, generation == 3 and 3 or 2)),
    same("set_gpu_mem_size_factor", 2), same("set_solver_iteration_counts", 1, 2),
    same("set_max_depenetration_velocity", 0.5), same("set_contact_rest_offset", 1, 2),

    { "create_scene", { 1, 0.5, 1 }, { 5 }, scene(0.5, 0, 1, 0, 1, 1, 1, 0, -1000, 0, -1000, 1, 1000, 1000, 1000, 1) },
    { "create_scene_v2", { 0, 0.5, 1 }, { 5 }, scene(0.5, 1, 1, 0, 1, 0, 1) },
    { "create_scene_broadphase_gpu", { 3, 0, 1, 0 }, { 5 }, scene(3, 0, 1, 1, 0, 1, 3) },
    { "create_scene_broadphase_mbp", { 3, 1, 0, 1 }, { 5 }, scene(3, 1, 1, 0, 1, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 1) },
    { "create_scene_broadphase_sap", { 2, 1, 0, 1 }, { 5 }, scene(2, 1, 1, 0, 1, 0, 1) },
    { "create_scene_broadphase_mbp", { 3, 1, 0, 1, -1, -2, -3, 4, 5, 6 }, { 5 },
      scene(3, 1, 1, 0, 1, 0, 2, 0, -1, -2, -3, 1, 4, 5, 6, 1) },
    same("set_scene_gravity", 5, 1, 2, 3), same("scene_add_actor", 5, 7), same("scene_remove_actor", 5, 7),
    succeeds("run_simulation", 5, 1, 2), succeeds("run_simulation_step", 5, 1),
    succeeds("fetch_results", 5), succeeds("check_results", 5),
    { "scene_sync_3d_objects", { 5 }, {}, o "scene_sync_3d_objects" },
    { "scene_reset_all_contacts", { 5 }, {}, o "scene_reset_all_contacts" },
    { "create_material", { 1, 2, 3 }, { 6 }, o("create_material", 1, 2, 3):gives(6) },
    same("update_material", 6, 1, 2, 3), same("kill_material", 6), same("actor_set_material", 7, 6),

    { "create_actor_box", { 5, 1, 2, 3, 4, 5, 6, 7, 8, 9 }, { 7 },
      o("create_actor_box", 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0):gives(7), o("scene_add_actor", 5, 7) },
    { "create_actor_box_v3", { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }, { 7 },
      o("create_actor_box", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11):gives(7) },
    { "create_actor_plane_v2", { 1, 2, 3, 4, 6 }, { 7 }, o("create_actor_plane", 1, 2, 3, 4, 6):gives(7) },
    { "create_actor_sphere", { 5, 1, 2, 3, 4, 5, 6 }, { 0 }, o("create_actor_sphere", 1, 2, 3, 4, 5, 6):gives(-1) },
    { "create_actor_capsule_v2", { 1, 2, 3, 4, 5, 6, 8 }, { 7 }, o("create_actor_capsule", 1, 2, 3, 4, 5, 6, 8):gives(7) },
    { "create_actor_mesh_v2", { 5, mesh, 1, 2, 3, 4, 6, 1 }, { 7 },
      o("create_actor_mesh", true, mesh, 6, 1, 2, 3, 4):gives(7), o("scene_add_actor", 5, 7) },
    { "create_actor_mesh_v2", { 5, mesh, 0, 2, 3, 4, 6, 0 }, { 0 }, o("create_actor_mesh", false, mesh, 6, 0, 2, 3, 4):gives(0) },
    { "create_actor_mesh", { 5, object }, { 0 } },
    { "create_actor_box_v2", { 5, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }, { 7 },
      o("create_actor_box", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11):gives(7), o("scene_add_actor", 5, 7) },
    { "create_actor_sphere_v2", { 1, 2, 3, 4, 5, 6 }, { 7 }, o("create_actor_sphere", 1, 2, 3, 4, 5, 6):gives(7) },
    { "create_actor_mesh_v3", { mesh, 1, 2, 3, 4, 6, 1 }, { 7 }, o("create_actor_mesh", true, mesh, 6, 1, 2, 3, 4):gives(7) },
    { "actor_get_transform_mat16", { 7 }, { unpack(matrix) }, o("actor_get_transform", 7, out(unpack(matrix)), nil, nil) },
    { "actor_kill", { 7 }, {}, o("kill_actor", 7) },
    { "actor_set_position", { 7, 1, 2, 3 }, {}, o("set_actor_position", 7, array(1, 2, 3, 1)) },
    { "actor_set_euler_angles", { 7, 0, 90, 0 }, {}, o("set_actor_orientation", 7, array(0, half, 0, half)) },
    { "actor_set_transform", { 7, 1, 2, 3, 4, 5, 6, 7 }, {}, o("set_actor_transform", 7, array(1, 2, 3, 1), array(4, 5, 6, 7)) },
    { "actor_get_position", { 7 }, { 1, 2, 3 }, o("get_actor_position", 7, out(1, 2, 3, 9)) },
    { "actor_get_orientation", { 7 }, { 1, 2, 3, 4 }, o("get_actor_orientation", 7, out(1, 2, 3, 4)) },
    { "actor_get_transform_pos_qrot", { 7 }, { 1, 2, 3, 4, 5, 6, 7 }, o("actor_get_transform", 7, nil, out(1, 2, 3), out(4, 5, 6, 7)) },
    { "actor_get_linear_velocity", { 7 }, { 1, 2, 3 }, o("actor_get_linear_velocity", 7, out(1, 2, 3)) },
    { "actor_get_angular_velocity", { 7 }, { 4, 5, 6 }, o("actor_get_angular_velocity", 7, out(4, 5, 6)) },
    { "actor_get_linear_speed2", { 7 }, { 2 }, o("actor_get_linear_speed2", 7, out(2)) },
    { "actor_get_angular_speed2", { 7 }, { 3 }, o("actor_get_angular_speed2", 7, out(3)) },
    { "actor_get_sleep_threshold", { 7 }, { 0.5 }, o("actor_get_sleep_threshold", 7, out(0.5)) },
    { "actor_is_sleeping", { 7 }, { 1 }, o("actor_is_sleeping", 7, out(1)) },
    { "actor_get_contact_info", { 7 }, { 1, 2, 3, 4 }, o("actor_get_contact_info", 7, out(1), out(2, 3, 4)) },
    { "actor_apply_transform", { 7, 0 }, {}, o("apply_actor_transform_to_object", 7, nil) },
    { "actor_set_3d_object", { 7, object, 3.0 }, {}, o("actor_set_3d_object", 7, object, -1) },
    same("actor_set_3d_object", 7, mesh, 3), same("actor_add_force", 7, 1, 2, 3, 4),
    same("actor_add_force_at_position", 7, 1, 2, 3, 4, 5, 6, 1), same("actor_clear_forces", 7),
    same("actor_enable_ccd", 7, true), same("actor_set_solver_iterations", 7, 1, 2),
    same("actor_set_max_depenetration_velocity", 7, 1), same("actor_put_to_sleep", 7), same("actor_wake_up", 7, 1),
    same("actor_set_linear_damping", 7, 1), same("actor_set_angular_damping", 7, 1), same("actor_update_mass", 7, 0.5),
    same("actor_set_linear_velocity", 7, 1, 2, 3), same("actor_set_angular_velocity", 7, 1, 2, 3),
    same("actor_set_gravity_state", 7, false), same("actor_set_kinematic_state", 7, true),
    same("actor_set_kinematic_target", 7, 1, 2, 3, 4, 5, 6), same("actor_set_kinematic_target_v2", 7, 1, 2, 3, 4, 5, 6, 7),
    same("actor_set_stabilization_threshold", 7, 1), same("actor_set_sleep_threshold", 7, 1),

    { "joint_create", { 99, 7, 8, 1, 2, 3, 0, 0, 0, 2, 4, 5, 6, 90, 0, 0 }, { 9 },
      o("joint_create", 7, 8, array(1, 2, 3, 1), array(0, 0, 0, 1), 2, array(4, 5, 6, 1), array(half, 0, 0, half)):gives(9) },
    { "joint_set_motor_params", { 9, 1, 2, 0.9, 1.5 }, {}, o("joint_set_motor_params", 9, 1, 2, false, true) },
    { "joint_set_motor_params", { 9, 1, 2, 0.9, -0.9 }, {}, o("joint_set_motor_params", 9, 1, 2, false, false) },
    same("joint_kill", 9), same("joint_set_break_force", 9, 1, 2), same("joint_distance_set_distances", 9, 1, 2),
    same("joint_distance_set_spring", 9, 1, 2), same("joint_prismatic_set_limits", 9, 1, 2, 3),
    same("joint_revolute_set_rotational_limits", 9, 1, 2, 3), same("joint_spherical_set_limit_cone", 9, 1, 2, 3),
    { "joint_revolute_set_angular_limits", { 9, 1, 2, 3, 4, 5, 6, 7, 8 }, {}, -- PhysX 5 reads one value fewer
      o("joint_revolute_set_angular_limits", 9, unpack({ 1, 2, 3, 4, 5, 6, 7 }, 1, generation == 5 and 6 or 7)) },
  })
  if generation == 3 then
    -- Loading started it; another start hands it the context again, and starts it no second time.
    call(physx, "start", {}, o("set_opengl_context", some))
    expect_log("[PhysX3] started", 1)
  end

  -- Transforms reach objects, and come back from them.
  call(physx, "apply_actor_transform_with_scale", { 7, object, 2, 2, 2 },
    o("get_actor_position", 7, out(1, 2, 3, 1)), o("get_actor_orientation", 7, out(0, 0, 0, 1)))
  expect("the object's position", { tv_object.get_position(object) }, { 2, 4, 6 })
  call(physx, "actor_set_kinematic_target_transform", { object, 7 },
    o("actor_set_kinematic_target_transform", 7, array(2, 4, 6, 1), array(0, 0, 0, 1)))

  -- Entries that are switched on fill the first instances. The arrays are shared by the generations.
  local actors = tv_physx4.rb_alloc_actors(4)
  expect("an array that cannot be had", physx.rb_alloc_actors(-1), 0)
  for _, index in ipairs { 0, 2, 4 } do
    physx.rb_set_actor_id(actors, index, 10 + index)
    physx.rb_set_actor_render_state(actors, index, 1)
  end
  local instances = { o("grb_set_instance_transform", 10, mesh, 0), o("grb_set_instance_transform", 12, mesh, 1) }
  call(physx, "rb_render_all_actors_instancing", { actors, mesh }, unpack(instances))
  call(physx, "rb_render_all_actors", { actors, object },
    o("apply_actor_transform_to_object", 10, object), o("apply_actor_transform_to_object", 12, object))
  local empty = physx.rb_alloc_actors(0)
  expect_true("an empty array", empty > 0)
  call(physx, "rb_render_all_actors_instancing", { empty, mesh })
  call(physx, "rb_render_all_actors", { empty, object })
  physx.rb_free_actors(empty)

  -- A plug-in that copies or hashes the whole record sees the same bytes on every run.
  call(physx, "create_scene", { 1, 0.5, 1 }, o("create_scene", function(pointer)
    local bytes = rig.read(pointer.address, 36)
    expect("padding", { bytes:sub(26, 28), bytes:sub(34, 36) }, { "\0\0\0", "\0\0\0" })
  end))

  if generation == 3 then
    check(physx, {
      succeeds("pvd_connect", "host", 5425), same "pvd_disconnect",
      { "rb_set_actor_id", { actors, 3, 13, object }, {} }, -- no object here
      { "cloth_create_from_mesh", { 5, mesh, 1, 1, 2, 3, 0, 0, 0, 4, 5, 6 }, { 2 },
        o("cloth_create_from_mesh", true, 5, mesh, array(1, 2, 3, 1), array(0, 0, 0, 1), array(4, 5, 6, 0)):gives(2) },
      { "cloth_create_from_mesh", { 5, mesh, 1 }, { 2 },
        o("cloth_create_from_mesh", true, 5, mesh, array(0, 0, 0, 1), array(0, 0, 0, 1), array(0, 0, 0, 0)):gives(2) },
      { "cloth_is_running_on_gpu", { 2 }, { 1 }, o("cloth_is_running_on_gpu", 2) },
      { "cloth_add_collision_plane", { 2, 1, 2, 3, 4 }, {}, o("cloth_add_collision_plane", 2, array(1, 2, 3, 4)) },
      { "cloth_set_collision_sphere", { 2, 1, 2, 3, 4 }, {}, o("cloth_set_collision_sphere", 2, array(1, 2, 3, 4), 1) },
      { "cloth_set_external_acceleration", { 2, 1, 2, 3 }, {}, o("cloth_set_external_acceleration", 2, array(1, 2, 3)) },
      same("cloth_update_mesh_vertex_data", 2, mesh, true, false), same("cloth_update_particles_from_mesh_particles", 2, mesh),
      same("cloth_set_gpu_state", 2, true), same("cloth_set_damping_coefficient", 2, 1), same("cloth_set_stiffness", 2, 1),
      same("cloth_set_friction_coefficient", 2, 1), same("cloth_set_drag_coefficient", 2, 1), same("cloth_set_solver_frequency", 2, 1),
      { "particle_system_create", { 5, 100, 1, 0 }, { 3 }, o("particle_system_create", 5, 100, true, false):gives(3) },
      { "particle_system_create_fluid", { 5, 100, 1, 2, 3, 0, 1 }, { 3 },
        o("particle_system_create_fluid", 5, 100, false, true, 1, 2, 3, 0.2, 0.2, 0.5, 0.5):gives(3) },
      { "particle_system_create_fluid_v2", { 5, 100, 1, 2, 3, 1, 0, 4, 5, 6, 7 }, { 3 },
        o("particle_system_create_fluid", 5, 100, true, false, 1, 2, 3, 4, 5, 6, 7):gives(3) },
      -- A negative count never reaches the plug-in as a huge one.
      { "particle_system_create", { 5, -1 }, { 0 } },
      { "particle_system_create_fluid", { 5, -1, 1, 2, 3, 0, 1 }, { 0 } },
      { "particle_system_create_fluid_v2", { 5, -2, 1, 2, 3, 1, 0, 4, 5, 6, 7 }, { 0 } },
      same("particle_system_position_to_vertex_pool", 3, pool), same("particle_system_position_from_vertex_pool", 3, pool),
      { "particle_system_position_to_vertex_pool", { 3, mesh }, {} },
      { "particle_system_to_tvc_ps", { 3, particles }, {}, o("particle_system_to_particle_pool", 3, some) },
      { "particle_system_from_tvc_ps", { 3, particles }, {}, o("particle_system_from_particle_pool", 3, some) },
      same("particle_system_set_gpu_state", 3, true),
    })
    expect("aliases", { physx.particle_system_to_tve3d_ps, physx.particle_system_from_tve3d_ps },
      { physx.particle_system_to_tvc_ps, physx.particle_system_from_tvc_ps })
  else
    local function solver_of_next_scene()
      local type
      call(physx, "create_scene_broadphase_abp", {}, o("create_scene", function(pointer)
        type = string.unpack("i4", rig.read(pointer.address, 72), 69)
      end))
      return type
    end
    expect("the default solver", solver_of_next_scene(), generation - 4)
    physx.create_scene_set_solver_type(5 - generation)
    physx.create_scene_set_solver_type(2)
    expect("the chosen solver", solver_of_next_scene(), 5 - generation)
    check(physx, {
      same("scene_sync_3d_objects_v2", 5),
      { "scene_get_num_active_actors", { 5 }, { 12 }, o("scene_get_num_active_actors", 5):gives(12) },
      { "rb_instancing_apply_transform", { actors, mesh }, {}, unpack(instances) },
      { "rb_set_actor_id", { actors, 3, 13, object }, {}, o("actor_set_3d_object", 13, object, 3) },
      { "stop", {}, { 1 }, o "physx_stop" },
    })
  end

  if generation == 5 then
    local function setting(name, ...) return same("particle_system_" .. name, 3, ...) end
    check(physx, {
      succeeds("fetch_results_particle_system", 5), succeeds("joint_is_broken", 9),
      { "particle_system_create_v1", { 5, 1, 2, 3, 4, 5 }, { 3 }, o("particle_system_create_v1", 5, 1, 2, 3, 100000, 4, 5):gives(3) },
      { "particle_system_create_v2", { 5, 1, 2, 3 }, { 3 }, o("particle_system_create_v2", 5, 1, 2, 3):gives(3) },
      { "particle_system_get_num_active_particles", { 3 }, { 8 }, o("particle_system_get_num_active_particles", 3):gives(8) },
      { "particle_system_position_to_tvc_particle_system", { 3, particles, 4 }, {}, o("particle_system_position_to_particle_pool", 3, some, 4) },
      { "particle_system_position_from_tvc_particle_system", { 3, particles, 4 }, {}, o("particle_system_position_from_particle_pool", 3, some, 4) },
      setting("position_to_vertex_pool", pool, 4), setting("position_from_vertex_pool", pool, 4),
      setting("set_num_active_particles", 8), setting("pbd_set_wind", 1, 2, 3), setting("pbd_set_grid_size_xyz", 1, 2, 3),
      setting("pbd_set_fluid_boundary_density_scale", 1), setting("pbd_set_fluid_rest_offset", 1),
      setting("set_solver_iteration_counts", 1, 2), setting("set_particle_flag", "flag", true), setting("enable_ccd", true),
      setting("set_max_depenetration_velocity", 1), setting("set_max_velocity", 1), setting("set_rest_contact_offset", 1, 2),
      setting("set_particle_contact_offset", 1), setting("pbd_material_set_viscosity", 1), setting("pbd_material_set_cohesion", 1),
      setting("pbd_material_set_surface_tension", 1), setting("pbd_material_set_vorticity_confinement", 1),
    })
  end

  physx.rb_free_actors(actors)
  call(physx, "rb_render_all_actors", { actors, object })
end

-- The instances that the plug-in moves are the ones drawn: actors 10 and 12 on, 11 off, each placed by the plug-in.
do
  local stage = dofile(rig.source_path "tests/engine/lua/graphics/stage.lua")
  tv_mesh.set_vertex_alloc_params_separate_vertex_arrays(1)
  local squares = stage.square(2, stage.white)
  tv_mesh.set_vertex_alloc_params_separate_vertex_arrays(0)
  tv_mesh.instancing_init(squares, 3)
  for i = 0, 2 do
    tv_mesh.instancing_set_position(squares, i, 50, 50, 0)
    tv_mesh.instancing_set_color(squares, i, 1, 0, 0, 1)
  end
  local function place(x)
    return function(instance) tv_mesh.instancing_set_position(squares, instance, x, 0, 0) end
  end
  local actors = tv_physx4.rb_alloc_actors(3)
  for index, state in ipairs { 1, 0, 1 } do
    tv_physx4.rb_set_actor_id(actors, index - 1, 9 + index)
    tv_physx4.rb_set_actor_render_state(actors, index - 1, state)
  end
  local positions = dofile(rig.source_path "tests/engine/lua/devices/physx_positions.lua")
  local at = positions.grb_set_instance_transform[2]
  stage.clear(stage.program("instance_color", "tve3d_Position + vec4(tve3d_Instance_Position.xyz, 0)"))
  call(tv_physx4, "rb_render_all_actors_instancing", { actors, squares },
    op(at, 10, squares, place(-20)), op(at, 12, squares, place(10)))
  expect("two instances", stage.count(stage.red), 8)
  stage.expect_at("the first", -20, 0, stage.red)
  stage.expect_at("the second", 10, 0, stage.red)
  tv_physx4.rb_free_actors(actors)
end
