-- window: renderer_type="Vulkan2"
-- Large and late requests in a Vulkan window (see gpu_requests.lua).
dofile(rig.source_path "tests/engine/lua/graphics/gpu_requests.lua")
