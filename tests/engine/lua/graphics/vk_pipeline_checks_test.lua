-- Pipelines whose descriptor set does not match their shaders (pipeline_mismatches.lua), run in a process of their
-- own: a driver that is handed such a pair may end the process, and this test must live to tell.
local command = ("'%s' '%s'"):format(rig.build_path "tests/support/script_rig/script_rig",
  rig.source_path "tests/engine/lua/graphics/pipeline_mismatches.lua")
local _, how, status = os.execute(command)
expect("the process ends by itself, and its checks pass", { how, status }, { "exit", 0 })
