-- The capabilities and extensions that a module declares, on OpenGL (shader_features.lua).
VULKAN = false
dofile(rig.source_path "tests/engine/lua/graphics/shader_features.lua")
