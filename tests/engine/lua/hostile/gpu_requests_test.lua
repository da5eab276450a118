-- Large and late requests in an OpenGL window (see gpu_requests.lua).
dofile(rig.source_path "tests/engine/lua/hostile/gpu_requests.lua")
