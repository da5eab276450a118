-- Every entry of every library, called with hostile arguments in an OpenGL window (see every_entry.lua).
local walk = dofile(rig.source_path "tests/engine/lua/hostile/every_entry.lua")
local shaders = walk.shaders
next_frame()
tv_renderer.clear_color_buffer(0, 0, 0, 1)
local program = tv_gpu_program.create(shaders.vertex, shaders.pixel "vec4(1, 0, 0, 1)")
tv_gpu_program.bind(program)
walk.negative_draws()
shaders.fill(program)
expect_pixel("the window still draws", 32, 32, { 255, 0, 0 })
