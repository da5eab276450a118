dofile(rig.source_path "tests/engine/lua/graphics/call_graphs.lua")
