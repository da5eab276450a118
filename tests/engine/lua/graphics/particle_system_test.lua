local stage = dofile(rig.source_path("tests/engine/lua/graphics/stage.lua"))

expect("impossible systems", { tv_ps.create_v2(10, 1, 2), tv_ps.create(-1, 1), tv_ps.create_emitter_point(stage.camera) }, { 0, 0, 0 })

for components = 3, 4 do
  local system = tv_ps.create_v2(30, 1.1, components)
  local emitter, gravity = tv_ps.create_emitter_point(system), tv_ps.create_action_gravity(system)
  tv_ps.emitter_set_particle_rate_and_speed(emitter, 40, 0)
  tv_ps.emitter_set_particle_rate_and_speed(gravity, 1000, 0)
  tv_ps.emitter_set_spawn_positions(emitter, 0.5, 0.5, 0, 0.5, 0.5, 0)
  tv_object.set_position(emitter, 10, 0, 0)
  tv_ps.action_set_gravity(gravity, 0, 40, 0)
  local size = tv_ps.create_action_size(system)
  for _, value in ipairs { 0, 1 } do tv_ps.action_add_size(size, value) end

  tv_ps.process_particles(system, 0.5)
  expect("rate times step", tv_ps.get_num_alive_particles(system), 20)
  stage.show(system, stage.program("vec4(0, uv.x, 0, 1)"))
  stage.expect_at("fallen upwards, with the size of birth", 10, 10, stage.green)
  tv_ps.process_particle_emitters(system, 0.5)
  expect("no more than the pool holds", tv_ps.get_num_alive_particles(system), 30)
  tv_ps.update_particles_lifetime(system, 1)
  expect("the first ones have died", tv_ps.get_num_alive_particles(system), 10)

  tv_node.kill(system)
  next_frame()
  expect("emitters go with their system", { tv_object.get_position(emitter) }, { 0, 0, 0 })
end
