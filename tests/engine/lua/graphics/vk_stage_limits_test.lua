-- window: renderer_type="Vulkan2" renderer_options="vulkan_enable_validation_layer"
-- The limits of each stage on Vulkan, with the validation layer as the judge (stage_limits.lua).
VULKAN = true
dofile(rig.source_path "tests/engine/lua/graphics/shaders.lua").vk_expect_layer_watching()
dofile(rig.source_path "tests/engine/lua/graphics/stage_limits.lua")
