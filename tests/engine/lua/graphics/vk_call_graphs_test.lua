-- window: renderer_type="Vulkan2" renderer_options="vulkan_enable_validation_layer"
dofile(rig.source_path "tests/engine/lua/graphics/call_graphs.lua")
