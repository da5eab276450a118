local time = tv_utils.get_elapsed_time()
local width, height = tv_window.getsize(0)

tv_camera.update_persp(camera, 40, width / height, 1, 400)
tv_camera.set_viewport(camera, 0, 0, width, height)
tv_camera.set_position(camera, 82 * math.sin(0.1 * time), 48, 82 * math.cos(0.1 * time))
tv_camera.set_lookat(camera, 0, -8, 0)
tv_camera.bind(camera)
tv_renderer.clear_color_depth_buffers(0.03, 0.03, 0.07, 1, 1)

-- The instances stay on the GPU as they are: the vertex shader moves them.
tv_gpu_program.bind(program)
tv_gpu_program.uniform1f(program, "time", time)
tv_object.render(column)
