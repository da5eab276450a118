-- Modules whose functions call each other in ways that reflection and drivers would follow call by call for ever, or
-- for longer than a demo can wait. Each is refused at load with one line, the same on both renderers, and the run
-- goes on. Run by call_graphs_test.lua and vk_call_graphs_test.lua.
local vulkan = tv_renderer.get_api_name() == "Vulkan"

--- A compute module whose entry point starts a chain of `depth` functions that each call the next `calls` times. The
--- last call goes to the function `callee` instead, when given; the function at place i of the chain is
--- %(3 + (2 + calls) * i).
local function chain(depth, calls, callee)
  local function id(i) return 3 + (2 + calls) * i end
  local words = {}
  local function add(opcode, ...)
    words[#words + 1] = string.pack("<I4", (select("#", ...) + 1) << 16 | opcode)
    for _, word in ipairs { ... } do words[#words + 1] = string.pack("<I4", word) end
  end
  local VOID, FUNCTION_TYPE = 1, 2
  words[1] = string.pack("<I4I4I4I4I4", 0x07230203, 0x00010000, 0, id(depth), 0)
  add(17, 1)                                 -- OpCapability Shader
  add(14, 0, 1)                              -- OpMemoryModel Logical GLSL450
  add(15, 5, id(0), 0x6E69616D, 0)           -- OpEntryPoint GLCompute %3 "main"
  add(16, id(0), 17, 1, 1, 1)                -- OpExecutionMode LocalSize 1 1 1
  add(19, VOID)                              -- OpTypeVoid
  add(33, FUNCTION_TYPE, VOID)               -- OpTypeFunction
  for i = 0, depth - 1 do
    add(54, VOID, id(i), 0, FUNCTION_TYPE)   -- OpFunction
    add(248, id(i) + 1)                      -- OpLabel
    for call = 1, i + 1 < depth and calls or 0 do
      local last = i + 2 == depth and call == calls
      add(57, VOID, id(i) + 1 + call, last and callee or id(i + 1)) -- OpFunctionCall
    end
    add(253)                                 -- OpReturn
    add(56)                                  -- OpFunctionEnd
  end
  return table.concat(words)
end

--- A compute module whose entry point %5 nests `depth` selections, each inside the one before.
local function nested(depth)
  local words = {}
  local function add(opcode, ...)
    words[#words + 1] = string.pack("<I4", (select("#", ...) + 1) << 16 | opcode)
    for _, word in ipairs { ... } do words[#words + 1] = string.pack("<I4", word) end
  end
  local function header(i) return 6 + i end
  local function merge(i) return 7 + depth + i end
  words[1] = string.pack("<I4I4I4I4I4", 0x07230203, 0x00010000, 0, merge(depth), 0)
  add(17, 1)                                 -- OpCapability Shader
  add(14, 0, 1)                              -- OpMemoryModel Logical GLSL450
  add(15, 5, 5, 0x6E69616D, 0)               -- OpEntryPoint GLCompute %5 "main"
  add(16, 5, 17, 1, 1, 1)                    -- OpExecutionMode LocalSize 1 1 1
  add(19, 1)                                 -- OpTypeVoid %1
  add(33, 2, 1)                              -- OpTypeFunction %2
  add(20, 3)                                 -- OpTypeBool %3
  add(41, 3, 4)                              -- OpConstantTrue %4
  add(54, 1, 5, 0, 2)                        -- OpFunction
  for i = 0, depth - 1 do
    add(248, header(i))                      -- OpLabel
    add(247, merge(i), 0)                    -- OpSelectionMerge
    add(250, 4, header(i + 1), merge(i))     -- OpBranchConditional
  end
  add(248, header(depth))
  add(249, merge(depth - 1))                 -- OpBranch
  for i = depth - 1, 0, -1 do
    add(248, merge(i))
    if i > 0 then add(249, merge(i - 1)) else add(253) end
  end
  add(56)                                    -- OpFunctionEnd
  return table.concat(words)
end

local function load(name, module)
  local path = write_file(name .. ".comp.spv", module)
  if vulkan then
    return tv_gpu_program.vk_create_from_spirv_module_file(name, nil, nil, nil, nil, nil, nil, nil, nil, nil, nil, path,
      "main"), path
  end
  return tv_gpu_program.create_from_shader_files_gl_spirv(name, nil, nil, nil, nil, nil, path), path
end

local CALLS = "the module is refused for its calls: "
for _, case in ipairs {
  { "calling_itself", chain(3, 1, 6), CALLS .. "its function %6 calls itself, and no shader may recurse." },
  { "calling_back", chain(5, 1, 3), CALLS .. "its function %9 calls itself through 3 others, and no shader may recurse." },
  -- 2^39 calls of the last function: 5 * 2^40 - 6 instructions, where the module's 244 take 256 * 244 + 65536.
  { "doubling", chain(40, 2), CALLS .. "followed call by call from its entry points, its functions come to "
    .. "5497558138874 instructions, and 128000 is the most taken for a module of 244." },
  { "doubling_less", chain(14, 2) },
  -- The validator's time grows with the cube of the nesting: 3,000 deep would take it twenty minutes.
  { "nested", nested(3000), "the module is refused for its control flow: its function %5 nests its control flow 3000 deep, and 128 is the most taken." },
  { "nested_less", nested(128) },
} do
  local name, module, refusal = table.unpack(case)
  local program, path = load(name, module)
  if refusal then
    expect(name .. " is refused", program, 0)
    expect_log(("GPU program %s - Compute shader %s refused - %s"):format(name, path, refusal), 1)
  else
    expect_true(name .. " loads", program ~= 0)
  end
end
