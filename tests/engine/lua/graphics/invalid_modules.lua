-- window: renderer_type="Vulkan2" renderer_options="vulkan_enable_validation_layer"
-- Modules that break the rules of SPIR-V, each made from the Vulkan example's by one changed word. Drivers trust a
-- module and crash on such words, so each is refused at load with one line that names its file and what is wrong,
-- and the pipeline that would have used it draws nothing. The file runs in a process of its own
-- (vk_invalid_modules_test.lua), which a crash would end.
local VERTEX, PIXEL = 0, 1
local modules = {
  [VERTEX] = assert(read_file(rig.build_path "examples/vulkan/spirv/ring.vert.spv")),
  [PIXEL] = assert(read_file(rig.build_path "examples/vulkan/spirv/ring.frag.spv")),
}
local OP_ENTRY_POINT, OP_CONSTANT, OP_DECORATE, OP_MEMBER_DECORATE, OP_COMPOSITE_EXTRACT, OP_FMUL =
  15, 43, 71, 72, 81, 133

--- The module with one word changed to `value`: `word` of the first instruction with `opcode`, `length` words where
--- given and `was` in that word where given; of the header for an opcode of nil.
local function changed(module, opcode, length, word, was, value)
  local at = 0 -- in words
  while opcode do
    at = at == 0 and 5 or at + (string.unpack("<I4", module, 4 * at + 1) >> 16)
    local first = string.unpack("<I4", module, 4 * at + 1)
    if first & 0xFFFF == opcode and (not length or first >> 16 == length) and
        (not was or string.unpack("<I4", module, 4 * (at + word) + 1) == was) then break end
  end
  local offset = 4 * (at + word)
  return module:sub(1, offset) .. string.pack("<I4", value) .. module:sub(offset + 5)
end

local camera = tv_gpu_buffer.create("UNIFORM", "GL_DYNAMIC_DRAW", 128, "")
local set = tv_vk.descriptorset_create()
tv_vk.descriptorset_add_resource_gpu_buffer(set, camera, 0, 1)
tv_vk.descriptorset_add_push_constant_range(set, 80, 0, 1)
tv_vk.descriptorset_build(set)

local INVALID = "the module is not valid SPIR-V: "
local BOUND = INVALID .. "Invalid SPIR-V. The id bound is larger than the max id bound 4194303."
for i, case in ipairs {
  { "an id bound of 0xFFFFFFFF", VERTEX, nil, nil, 3, nil, 0xFFFFFFFF, BOUND },
  { "an id bound of 0xFFFFFFFF", PIXEL, nil, nil, 3, nil, 0xFFFFFFFF, BOUND },
  { "an id bound of 0x7FFFFFFF", VERTEX, nil, nil, 3, nil, 0x7FFFFFFF, BOUND },
  { "an id bound of 0x7FFFFFFF", PIXEL, nil, nil, 3, nil, 0x7FFFFFFF, BOUND },
  { "an OpMemberDecorate of 4 words that says 5", VERTEX, OP_MEMBER_DECORATE, 4, 0, nil, 5 << 16 | OP_MEMBER_DECORATE,
    INVALID .. "Invalid instruction OpMemberDecorate starting at word 137: expected no more operands after 4 words, "
    .. "but stated word count is 5." },
  { "an OpAccessChain index of 32769", VERTEX, OP_CONSTANT, 4, 3, 1, 32769,
    INVALID .. "Index is out of bounds: OpAccessChain can not find index 32769 into the structure" },
  { "a result id of 0", PIXEL, OP_FMUL, nil, 2, nil, 0, INVALID .. "Error: Result Id is 0" },
  { "a result id that is taken", PIXEL, OP_COMPOSITE_EXTRACT, nil, 2, nil, 84,
    INVALID .. "Id 84 is defined more than once" },
  { "an execution model of 84", VERTEX, OP_ENTRY_POINT, nil, 1, nil, 84,
    INVALID .. "Invalid execution model operand: 84." },
  -- The validator passes these two, which it cannot know to be wrong or does not check, and a driver refuses the
  -- first and crashes on the second.
  { "a header whose reserved word is not 0", VERTEX, nil, nil, 4, nil, 1 << 29,
    INVALID .. "the reserved word of its header is not 0." },
  { "an input at location 375", PIXEL, OP_DECORATE, 4, 3, 1, 375,
    "input normal takes components 1500 to 1502, and maxFragmentInputComponents is 128." },
} do
  local what = ("%s in the %s module"):format(case[1], case[2] == VERTEX and "vertex" or "pixel")
  local stages = { [VERTEX] = modules[VERTEX], [PIXEL] = modules[PIXEL] }
  stages[case[2]] = changed(modules[case[2]], case[3], case[4], case[5], case[6], case[7])
  local vertex = write_file(("case%d.vert.spv"):format(i), stages[VERTEX])
  local pixel = write_file(("case%d.frag.spv"):format(i), stages[PIXEL])
  rig.clear_log()
  local program = tv_gpu_program.vk_create_from_spirv_module_file(("case%d"):format(i), vertex, "main", "", "", "", "",
    "", "", "", "", "", "")
  local added = program ~= 0 and tv_gpu_program.vk_add_spirv_module_file(program, pixel, "main", PIXEL) or 0
  expect(what .. " is refused", case[2] == VERTEX and program or added, 0)
  local file = case[2] == VERTEX and vertex or pixel
  expect_log(("shader %s refused - "):format(file), 1)
  expect_log(case[8], 1)
  expect_log("[error]", 1)
  -- Where a module got through, the pipeline's build is what would hand it to the driver.
  local pipeline = tv_vk.pipeline_create(("case%d"):format(i), program, "")
  tv_vk.pipeline_build(pipeline, set)
end

-- Modules within the rules that ask more than the device has: an array of outputs, and its matching inputs, that
-- begin at a location that the device has and run past its last.
local shaders = dofile(rig.source_path "tests/engine/lua/graphics/shaders.lua")
local lights = {
  [VERTEX] = shaders.spirv("vulkan1.0", "lights.vert", [[#version 450
    layout(location = 1) out vec4 lights[40];
    void main() { for (int i = 0; i < 40; ++i) lights[i] = vec4(i); gl_Position = vec4(0); }]]),
  [PIXEL] = shaders.spirv("vulkan1.0", "lights.frag", [[#version 450
    layout(location = 1) in vec4 lights[40];
    layout(location = 0) out vec4 color;
    void main() { color = lights[39]; }]]),
}
rig.clear_log()
expect("a vertex module whose outputs run past the device's is refused", tv_gpu_program.vk_create_from_spirv_module_file(
  "lights", lights[VERTEX], "main", "", "", "", "", "", "", "", "", "", ""), 0)
local ring = tv_gpu_program.vk_create_from_spirv_module_file("ring", write_file("ring.vert.spv", modules[VERTEX]),
  "main", "", "", "", "", "", "", "", "", "", "")
expect("a pixel module whose inputs run past the device's is refused",
  tv_gpu_program.vk_add_spirv_module_file(ring, lights[PIXEL], "main", PIXEL), 0)
expect_log(("Vertex shader %s refused - output lights takes components 4 to 163, and maxVertexOutputComponents is ")
  :format(lights[VERTEX]), 1)
expect_log(("Pixel shader %s refused - input lights takes components 4 to 163, and maxFragmentInputComponents is ")
  :format(lights[PIXEL]), 1)
expect_log("[error]", 2)

-- The example's own modules still load and build.
local program = tv_gpu_program.vk_create_from_spirv_module_file("ring", write_file("ring.vert.spv", modules[VERTEX]),
  "main", "", "", "", "", "", "", "", "", "", "")
expect("the example's vertex module loads", program ~= 0, true)
expect("the example's pixel module is added",
  tv_gpu_program.vk_add_spirv_module_file(program, write_file("ring.frag.spv", modules[PIXEL]), "main", PIXEL), 1)
local pipeline = tv_vk.pipeline_create("ring", program, "")
expect("the example's pipeline builds", tv_vk.pipeline_build_v2(pipeline, set, 0), 1)
