-- The limits of each stage on OpenGL (stage_limits.lua).
VULKAN = false
dofile(rig.source_path "tests/engine/lua/graphics/stage_limits.lua")
