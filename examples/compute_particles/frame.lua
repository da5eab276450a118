local time = tv_utils.get_elapsed_time()
local width, height = tv_window.getsize(0)

simulate(math.min(tv_utils.get_time_step(), 0.05), 0) -- a long frame must not throw the particles off

tv_camera.update_persp(camera, 40, width / height, 0.1, 100)
tv_camera.set_viewport(camera, 0, 0, width, height)
tv_camera.set_position(camera, 13 * math.sin(0.15 * time + 0.5), 6, 13 * math.cos(0.15 * time + 0.5))
tv_camera.set_lookat(camera, 0, 0, 0)
tv_camera.bind(camera)
tv_renderer.clear_color_buffer(0.01, 0.01, 0.03, 1)

tv_gpu_program.bind(spark_program)
tv_vertex_pool.render(pool, 0, PARTICLES)
