local COUNT = 6000
local GOLDEN_ANGLE = math.pi * (3 - math.sqrt(5))

program = tv_node.getid("columns")
camera = tv_camera.create_persp(40, 16 / 9, 1, 400)

-- One box, laid out like the seeds of a sunflower. Instances count from 0.
tv_mesh.set_vertex_alloc_params_separate_vertex_arrays(1) -- as instancing requires
column = tv_mesh.create_box(1, 1, 1, 1, 1, 1)
tv_mesh.instancing_init(column, COUNT)
for i = 0, COUNT - 1 do
  local radius, angle = 0.75 * math.sqrt(i + 0.5), i * GOLDEN_ANGLE
  tv_mesh.instancing_set_position(column, i, radius * math.cos(angle), 0, radius * math.sin(angle))
  tv_mesh.instancing_set_orientation_v2(column, i, 0, -math.sin(angle / 2), 0, math.cos(angle / 2)) -- a quaternion
  tv_mesh.instancing_set_scale(column, i, 0.9, 7, 0.9)

  local rim = math.sqrt(i / COUNT)
  tv_mesh.instancing_set_color(column, i, 1.1 * (1 - rim) ^ 1.5, 0.25 + 0.5 * (2 * rim - 0.9) ^ 2, 0.15 + rim, 1)
end

tv_renderer.set_depth_test_state(1)
tv_renderer.enable_state("GL_MULTISAMPLE")  -- uses the samples that main.xml asks for
