local width, height = tv_window.getsize(0)
tv_renderer.set_viewport_scissor(0, 0, width, height)
tv_renderer.clear_color_depth_buffers(0, 0, 0, 1, 1)

tv_gpu_program.bind(program)
tv_gpu_program.uniform2f(program, "resolution", width, height)
tv_gpu_program.uniform1f(program, "time", tv_window.timer_get_seconds(0))
tv_gpu_program.uniform1i(program, "layers", layers)
tv_object.render(quad)
