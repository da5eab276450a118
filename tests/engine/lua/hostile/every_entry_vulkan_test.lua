-- window: renderer_type="Vulkan2"
-- Every entry of every library, called with hostile arguments in a Vulkan window (see every_entry.lua).
dofile(rig.source_path "tests/engine/lua/hostile/every_entry.lua")
next_frame()
tv_vk.clear_color_depth_buffers(0, 1, 0, 1, 1)
next_frame()
expect_pixel("the window still draws", 32, 32, { 0, 255, 0 })

-- Descriptor sets that do not give a pipeline's shaders what they read.
dofile(rig.source_path "tests/engine/lua/graphics/pipeline_mismatches.lua")
