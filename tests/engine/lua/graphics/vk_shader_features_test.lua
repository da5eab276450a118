-- window: renderer_type="Vulkan2" renderer_options="vulkan_enable_validation_layer"
-- The capabilities and extensions that a module declares, on Vulkan, with the validation layer as the judge
-- (shader_features.lua).
VULKAN = true
dofile(rig.source_path "tests/engine/lua/graphics/shaders.lua").vk_expect_layer_watching()
dofile(rig.source_path "tests/engine/lua/graphics/shader_features.lua")
