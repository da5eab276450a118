-- The capabilities and extensions that a module declares. Each capability that SPIR-V knows, with the extensions
-- that it needs, and each extension that Vulkan lists, is declared by a pixel shader: the module is refused at load
-- with one line, or it loads and builds (Vulkan, under the validation layer, whose every line fails the test) or
-- draws (OpenGL). Then shaders that use what they declare. A driver that is handed what it cannot take ends the
-- process, which fails the test. The file that sets VULKAN and the window runs this one.
local shaders = dofile(rig.source_path "tests/engine/lua/graphics/shaders.lua")
local p, vk = tv_gpu_program, tv_vk
local api = VULKAN and "vulkan1.0" or "opengl"

local function read_text(path)
  local file <close> = assert(io.open(path, "rb"))
  return file:read "a"
end

-- The SPIR-V headers' grammar: each capability's value and the extensions that it needs.
local grammar = read_text "/usr/include/spirv/unified1/spirv.core.grammar.json"
local capabilities = {}
local enumerants = grammar:match '"kind" : "Capability",%s*"enumerants" : (%b[])'
for name, value, rest in enumerants:gmatch '"enumerant" : "([%w_]+)",%s*"value" : (%d+),([^}]*)}' do
  local needs = {}
  for extension in (rest:match '"extensions" : (%b[])' or ""):gmatch '"([%w_]+)"' do needs[#needs + 1] = extension end
  capabilities[#capabilities + 1] = { name = name, value = tonumber(value), extensions = needs }
end
-- The SPIR-V extensions that the Vulkan registry lists.
local extensions = {}
for name in read_text("/usr/share/vulkan/registry/vk.xml"):gmatch '<spirvextension name="([%w_]+)"' do
  extensions[#extensions + 1] = name
end
expect_true("the grammar lists capabilities", #capabilities > 100, #capabilities)
expect_true("the registry lists extensions", #extensions > 50, #extensions)

local words_of, module_of = shaders.words_of, shaders.module_of

local OP_EXTENSION, OP_CAPABILITY = 10, 17

--- `module` declaring the capability `value` too, unless it is nil, and the extensions `names`.
local function declaring(module, value, names)
  local words = words_of(module)
  local at = 6
  if value then
    table.insert(words, at, 2 << 16 | OP_CAPABILITY)
    table.insert(words, at + 1, value)
  end
  while words[at] & 0xFFFF == OP_CAPABILITY do at = at + (words[at] >> 16) end
  for _, name in ipairs(names) do
    local text = name .. string.rep("\0", 4 - #name % 4)
    table.insert(words, at, (1 + #text // 4) << 16 | OP_EXTENSION)
    for i = 1, #text // 4 do table.insert(words, at + i, (string.unpack("<I4", text, 4 * i - 3))) end
    at = at + 1 + #text // 4
  end
  return module_of(words)
end

local vertex = read_file(shaders.spirv(api, "features.vert", shaders.vertex))
local pixel = read_file(shaders.spirv(api, "features.frag", shaders.pixel "vec4(0.0, 1.0, 0.0, 1.0)"))
local set = VULKAN and shaders.vk_set(function() end)
local loaded = 0

--- The program of a vertex and a pixel module; 0 where it is refused.
local function program_of(vert, frag)
  loaded = loaded + 1
  if VULKAN then
    return p.vk_create_from_spirv_module_file("f" .. loaded, write_file(("f%d.vert.spv"):format(loaded), vert), "main",
      write_file(("f%d.frag.spv"):format(loaded), frag), "main")
  end
  return p.create_gl_spirv("f" .. loaded, vert, frag, "", "", "", "")
end

--- Whether the program of `frag` loads and builds a pipeline or draws; a refusal must say why in one line.
local function works(frag)
  rig.clear_log()
  local program = program_of(vertex, frag)
  if program == 0 then
    expect_log("[error]", 1)
    return false
  end
  local worked
  if VULKAN then
    local pipeline = shaders.vk_pipeline(program)
    worked = vk.pipeline_build_v2(pipeline, set, 0) == 1
    vk.pipeline_kill(pipeline)
  else
    shaders.fill(program)
    worked = tv_renderer.get_opengl_error() == 0
  end
  tv_node.kill(program)
  return worked
end

expect_true("the pixel shader as compiled works", works(pixel))

-- Every declaration: refused with a line, or taken by the driver without a line of the layer.
local taken, refused_for_device = 0, 0
local function try(value, names)
  if works(declaring(pixel, value, names)) then taken = taken + 1 end
  -- The log holds the lines of this try alone.
  if rig.count_log "which the device lacks" + rig.count_log "the device has none of them" > 0 then
    refused_for_device = refused_for_device + 1
  end
end
for _, capability in ipairs(capabilities) do try(capability.value, capability.extensions) end
for _, extension in ipairs(extensions) do try(nil, { extension }) end
expect_true("some declarations are taken", taken > 20, taken)
if VULKAN then
  expect_true("some declarations are refused for what the device lacks", refused_for_device > 10, refused_for_device)
end

-- Shaders that use what they declare, on values that the compiler cannot work out. Subgroup operations need
-- SPIR-V 1.3, which Vulkan 1.1 takes and OpenGL does not.
local uses = {
  { "half floats", "#extension GL_EXT_shader_explicit_arithmetic_types_float16 : require",
    "vec4(float(float16_t(gl_FragCoord.x) * float16_t(0.5)))" },
  { "8-bit integers", "#extension GL_EXT_shader_explicit_arithmetic_types_int8 : require",
    "vec4(float(int8_t(gl_FragCoord.x) * int8_t(2)) / 64.0)" },
  { "64-bit integers", "#extension GL_ARB_gpu_shader_int64 : require",
    "vec4(float(int64_t(gl_FragCoord.x) << 40 >> 40) / 64.0)" },
  { "doubles", "", "vec4(float(double(gl_FragCoord.x) * 0.25))" },
  { "16-bit storage",
    "#extension GL_EXT_shader_16bit_storage : require\nlayout(std430, binding = 0) buffer Halves { float16_t h[]; };",
    "vec4(float(h[int(gl_FragCoord.x)]))" },
  { "subgroup votes", "#extension GL_KHR_shader_subgroup_vote : require",
    "vec4(subgroupAll(gl_FragCoord.x > 1.0) ? 1.0 : 0.0)", "vulkan1.1" },
  { "subgroup arithmetic", "#extension GL_KHR_shader_subgroup_arithmetic : require",
    "vec4(subgroupAdd(gl_FragCoord.x) / float(gl_SubgroupSize))", "vulkan1.1" },
  { "a sample's position", "", "vec4(gl_SamplePosition, 0.0, 1.0)" },
}
for _, use in ipairs(uses) do
  local what, declarations, color, vulkan_api = table.unpack(use)
  if VULKAN or not vulkan_api then
    local name = what:gsub("[^%w]", "_") .. ".frag"
    works(read_file(shaders.spirv(VULKAN and vulkan_api or api, name, shaders.pixel(color, declarations))))
  end
end
expect_true("the pixel shader still works", works(pixel))
