-- window: renderer_type="Vulkan2"
-- Every entry of every library, called with hostile arguments in a Vulkan window (see every_entry.lua).
local walk = dofile(rig.source_path "tests/engine/lua/hostile/every_entry.lua")
local vk, shaders = tv_vk, walk.shaders
next_frame()

-- The draws go into the frame's command buffer, with a pipeline that needs no vertex data bound.
local pipeline, set = shaders.vk_fill "vec4(1, 0, 0, 1)"
vk.clear_color_depth_buffers(0, 1, 0, 1, 1)
vk.frame_command_buffer_begin()
vk.set_viewport_scissor(0, 0, 64, 64)
vk.descriptorset_bind(set)
vk.pipeline_bind(pipeline)
walk.negative_draws()
vk.frame_command_buffer_end()
next_frame()
expect_pixel("the window still draws", 32, 32, { 0, 255, 0 })

-- Descriptor sets that do not give a pipeline's shaders what they read.
dofile(rig.source_path "tests/engine/lua/graphics/pipeline_mismatches.lua")
