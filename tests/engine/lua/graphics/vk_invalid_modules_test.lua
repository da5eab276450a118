-- Invalid SPIR-V modules (invalid_modules.lua), in a process of their own: a driver that is handed one may end the
-- process, and this test must live to tell.
local command = ("'%s' '%s'"):format(rig.build_path "tests/support/script_rig/script_rig",
  rig.source_path "tests/engine/lua/graphics/invalid_modules.lua")
local _, how, status = os.execute(command)
expect("the process ends by itself, and its checks pass", { how, status }, { "exit", 0 })
