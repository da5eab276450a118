-- Runs every frame.
local width, height = tv_window.getsize(0)
tv_renderer.set_viewport(0, 0, width, height)

tv_gpu_program.bind(program)
tv_gpu_program.uniform2f(program, "resolution", width, height)
tv_gpu_program.uniform1f(program, "time", tv_utils.get_elapsed_time())
tv_gpu_program.uniform1f(program, "sun_height", 0.16) -- try 0.35
tv_object.render(quad)
