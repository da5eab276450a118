-- window: renderer_type="Vulkan2" renderer_options="vulkan_enable_validation_layer"
-- Pipelines whose descriptor set does not give their shaders what these read. A driver that is handed such a pair
-- may crash, so each build is refused with one line, and the pipeline draws nothing. The file runs on its own in a
-- process of its own (vk_pipeline_checks_test.lua), and inside the walk over every entry:
--   dofile(rig.source_path "tests/engine/lua/graphics/pipeline_mismatches.lua")
local shaders = dofile(rig.source_path "tests/engine/lua/graphics/shaders.lua")
local vk, b = tv_vk, tv_gpu_buffer
local VERTEX, TESS_CONTROL, PIXEL = 1, 2, 16

local set_of, pipeline_of = shaders.vk_set, shaders.vk_pipeline
--- Clears the log, once the validation layer has reported nothing since the last time.
local function clear_log()
  expect_log("(ERROR)", 0)
  rig.clear_log()
end

local texture, sampler = tv_texture.create_2d(4, 4, 3), vk.sampler_create("NONE", "CLAMP", 1, 0)
local function green_buffer(kind)
  local buffer = b.create(kind, "GL_DYNAMIC_DRAW", 16, "")
  b.map(buffer)
  b.set_value_4f(buffer, 0, 0, 1, 0, 1)
  b.unmap(buffer)
  return buffer
end
local green, stored_green = green_buffer "UNIFORM", green_buffer "STORAGE"
local function buffer_at(buffer, binding, stages)
  return function(set) vk.descriptorset_add_resource_gpu_buffer(set, buffer, binding, stages) end
end
local STORED = { "layout(std430, binding = 0) readonly buffer B { vec4 color; };", "color" }
local SAMPLES = { "layout(binding = 0) uniform sampler2D image;", "texture(image, vec2(0.5))" }
local function texture_at(binding, stages)
  return function(set) vk.descriptorset_add_resource_texture(set, texture, sampler, binding, stages) end
end

local PUSHED = { "layout(push_constant) uniform C { vec4 color; };", "color" }
local MATRIX_AND_COLOR = "layout(push_constant) uniform C { mat4 m; vec4 color; };"
local function range_of(size, offset, stages)
  return function(set) vk.descriptorset_add_push_constant_range(set, size, offset, stages) end
end

local refused = {}
for _, case in ipairs {
  { "a texture for the tessellation control stage only", SAMPLES, texture_at(0, TESS_CONTROL),
    "the Pixel shader reads binding 0, which the descriptor set shows to stages 0x2 only" },
  { "a texture for the vertex stage only", SAMPLES, texture_at(0, VERTEX),
    "the Pixel shader reads binding 0, which the descriptor set shows to stages 0x1 only" },
  { "a texture at another binding", SAMPLES, texture_at(1, PIXEL),
    "the Pixel shader reads binding 0, which the descriptor set does not have" },
  { "a buffer where a texture is read", SAMPLES, buffer_at(green, 0, PIXEL),
    "the Pixel shader reads binding 0 as a combined image sampler, and the descriptor set has a uniform buffer there" },
  { "a texture where a buffer is read", { "layout(binding = 0) uniform U { vec4 color; };", "color" },
    texture_at(0, PIXEL),
    "the Pixel shader reads binding 0 as a uniform buffer, and the descriptor set has a combined image sampler there" },
  { "a uniform buffer where a storage buffer is read", STORED, buffer_at(green, 0, PIXEL),
    "the Pixel shader reads binding 0 as a storage buffer, and the descriptor set has a uniform buffer there" },
  { "a second set", { "layout(set = 1, binding = 0) uniform sampler2D image;", "texture(image, vec2(0.5))" },
    texture_at(0, PIXEL), "the Pixel shader reads binding 0 of set 1, and a pipeline has set 0 only" },
  { "fewer textures than the array", { "layout(binding = 0) uniform sampler2D images[4];", "texture(images[3], vec2(0.5))" },
    texture_at(0, PIXEL), "the Pixel shader reads 4 elements of binding 0, and the descriptor set has 1" },
  { "an array of no textures", { "layout(binding = 0) uniform sampler2D images[4];", "texture(images[3], vec2(0.5))" },
    function(set) vk.descriptorset_add_resource_empty_texture_array(set, 0, 0, PIXEL) end,
    "the Pixel shader reads 4 elements of binding 0, and the descriptor set has 0" },
  { "push constants without a range", PUSHED,
    function() end, "the Pixel shader reads push constants, and the descriptor set has no range for its stage" },
  { "push constants for another stage", PUSHED, range_of(16, 0, VERTEX),
    "the Pixel shader reads push constants, and the descriptor set has no range for its stage" },
  { "a range shorter than the block", PUSHED, range_of(4, 0, PIXEL),
    "the Pixel shader reads push constants at bytes 0 to 15, and the descriptor set's range for its stage holds bytes 0 to 3" },
  { "a range that begins inside the block", PUSHED, range_of(16, 4, PIXEL),
    "the Pixel shader reads push constants at bytes 0 to 15, and the descriptor set's range for its stage holds bytes 4 to 19" },
  { "a range shorter than the members read", { MATRIX_AND_COLOR, "m[0] + color" }, range_of(64, 0, PIXEL),
    "the Pixel shader reads push constants at bytes 0 to 79, and the descriptor set's range for its stage holds bytes 0 to 63" },
  { "a range shorter than an array", { "layout(push_constant) uniform C { float f; vec4 colors[3]; };", "colors[2]" },
    range_of(32, 16, PIXEL),
    "the Pixel shader reads push constants at bytes 16 to 63, and the descriptor set's range for its stage holds bytes 16 to 47" },
  -- The stages must agree as well: a driver may crash on an input that the stage before does not write.
  { "an input that the vertex stage does not write", { "layout(location = 0) in vec4 shade;", "shade" },
    function() end, "the Pixel shader's input shade reads location 0, which the Vertex shader does not write" },
} do
  local set = set_of(case[3])
  local pipeline = pipeline_of(shaders.vk_program(case[2][2], case[2][1], case[2][3]))
  clear_log()
  expect(case[1], vk.pipeline_build_v2(pipeline, set, 0), 0)
  expect_log("pipeline fill - " .. case[4] .. ". Pipeline build failed.", 1)
  refused[#refused + 1] = { set, pipeline }
end

-- A pipeline with vertex input gives its vertex stage four vectors of floats, at locations 0 to 3: a driver reads an
-- input past them from memory that no buffer backs.
for _, case in ipairs {
  { "an input past the vertex input", "layout(location = 7) in vec4 extra;", "extra",
    "the Vertex shader's input extra reads location 7, which the vertex input does not have" },
  { "ints where the vertex input has floats", "layout(location = 1) in ivec4 extra;", "vec4(extra)",
    "the Vertex shader's input extra reads ints at location 1, and the vertex input has floats" },
} do
  local vertex = shaders.spirv("vulkan1.0", "fed.vert",
    ("#version 450\n%s\nvoid main() { gl_Position = %s; }"):format(case[2], case[3]))
  local pixel = shaders.spirv("vulkan1.0", "fed.frag", shaders.pixel "vec4(1)")
  local pipeline = vk.pipeline_create("fed", tv_gpu_program.vk_create_from_spirv_module_file("fed", vertex, "main",
    pixel, "main"), "")
  clear_log()
  expect(case[1], vk.pipeline_build_v2(pipeline, set_of(function() end), 0), 0)
  expect_log("pipeline fed - " .. case[4] .. ". Pipeline build failed.", 1)
end

local function draw(set, pipeline, push)
  vk.descriptorset_bind(set)
  vk.pipeline_bind(pipeline)
  if push then push() end
  tv_renderer.draw_triangles(3, 0)
end
--- Draws over blue what each argument says: a set, a pipeline and what to push, or a function.
local function expect_frame(what, color, ...)
  vk.clear_color_depth_buffers(0, 0, 1, 1, 1)
  vk.frame_command_buffer_begin()
  vk.set_viewport_scissor(0, 0, 64, 64)
  for _, step in ipairs { ... } do
    if type(step) == "function" then step() else draw(table.unpack(step)) end
  end
  vk.frame_command_buffer_end()
  next_frame()
  expect_pixel(what, 32, 32, color)
end
expect_frame("the refused pipelines draw nothing", { 0, 0, 255 }, table.unpack(refused))
expect_log("draw skipped: the pipeline that was bound last could not be built.", 1)

-- One module may hold the entry points of both stages. Each stage uses what its own entry point reaches, here the
-- pixel stage's buffer through a function that it calls, and not what the other stage's code reads.
local both = shaders.link("both.spv", shaders.spirv("vulkan1.0", "both.vert", shaders.vertex, "vsmain"),
  shaders.spirv("vulkan1.0", "both.frag", shaders.pixel("pick()", [[layout(binding = 0) uniform U { vec4 color; };
    vec4 pick() { return color; }]]), "psmain"))
local linked = tv_gpu_program.vk_create_from_spirv_module_file("linked", both, "vsmain", both, "psmain")
clear_log()
expect("its pixel stage's buffer shown to the vertex stage",
  vk.pipeline_build_v2(pipeline_of(linked), set_of(buffer_at(green, 0, VERTEX)), 0), 0)
expect_log("the Pixel shader reads binding 0, which the descriptor set shows to stages 0x1 only", 1)
clear_log()
local linked_for_pixels, for_pixels = pipeline_of(linked), set_of(buffer_at(green, 0, PIXEL))
expect("a module of two stages", vk.pipeline_build_v2(linked_for_pixels, for_pixels, 0), 1)
expect_frame("a module of two stages draws", { 0, 255, 0 }, { for_pixels, linked_for_pixels })

-- What a shader declares but never reads need not be in the set, and what it reads may be shown to more stages.
for _, case in ipairs {
  { "more declared than read", { [[layout(binding = 0) uniform U { vec4 color; };
    layout(binding = 3) uniform sampler2D unused;]], "color" }, buffer_at(green, 0, VERTEX + PIXEL) },
  { "a storage buffer", STORED, buffer_at(stored_green, 0, PIXEL) },
  { "a storage buffer in SPIR-V 1.3", { STORED[1], STORED[2], "vulkan1.1" }, buffer_at(stored_green, 0, PIXEL) },
} do
  local set = set_of(case[3])
  local pipeline = pipeline_of(shaders.vk_program(case[2][2], case[2][1], case[2][3]))
  expect(case[1], vk.pipeline_build_v2(pipeline, set, 0), 1)
  expect_frame(case[1] .. " draws", { 0, 255, 0 }, { set, pipeline })
end

-- A stage's range need hold only the members that its code reads.
local color_only = set_of(range_of(16, 64, PIXEL))
local reads_color = pipeline_of(shaders.vk_program("color", MATRIX_AND_COLOR))
expect("a range for the member that is read", vk.pipeline_build_v2(reads_color, color_only, 0), 1)
expect_frame("a range for the member that is read draws", { 0, 255, 0 },
  { color_only, reads_color, function() vk.descriptorset_push_constant_4f(color_only, 0, 1, 0, 1, 64, PIXEL) end })
expect_log("(ERROR)", 0)
-- Numbers that no range holds for the stages given are not pushed, and the first such push says so.
local function push_red(offset, stages)
  return function() vk.descriptorset_push_constant_4f(color_only, 1, 0, 0, 1, offset, stages) end
end
for _ = 1, 2 do
  expect_frame("pushes outside the range leave its numbers", { 0, 255, 0 },
    { color_only, reads_color, function() vk.descriptorset_push_constant_4f(color_only, 0, 1, 0, 1, 64, PIXEL) end },
    push_red(0, PIXEL), push_red(66, PIXEL), push_red(72, PIXEL), push_red(64, VERTEX), function()
      tv_renderer.draw_triangles(3, 0)
    end)
end
expect_log("push constants that no range of the set holds for the stages given are not pushed.", 1)
rig.clear_log()

-- Stage masks with bits of no stage, and a second range for a stage, are refused as they are added.
local REFUSED = 0xFFFFFFFF
clear_log()
local masked = vk.descriptorset_create()
local first = vk.descriptorset_add_resource_texture(masked, texture, sampler, 0, PIXEL)
vk.descriptorset_update_resource_texture(masked, first, texture, sampler, 0, 0x10000)
expect("masks of no stage", { vk.descriptorset_add_resource_texture(masked, texture, sampler, 1, -1),
  vk.descriptorset_add_resource_empty_texture_array(masked, 2, 2, 0x10000) }, { REFUSED, REFUSED })
range_of(16, 0, -1)(masked)
range_of(16, 0, PIXEL)(masked)
range_of(16, 16, VERTEX + PIXEL)(masked)
range_of(16, 16, VERTEX)(masked)
-- Drivers keep a table as long as the highest binding number, so the numbers are bounded.
expect("bindings past the highest", { vk.descriptorset_add_resource_texture(masked, texture, sampler, 1 << 20, PIXEL),
  vk.descriptorset_add_resource_empty_texture_array(masked, 2, -1, PIXEL),
  vk.descriptorset_add_resource_gpu_buffer(masked, green, (1 << 32) + 2, PIXEL) }, { REFUSED, REFUSED, REFUSED })
expect_log("binding numbers go up to 1048575.", 3)
expect_log("binding -1: binding numbers", 1)
expect_log("invalid shader stages 0x", 3)
expect_log("invalid push constant range", 2)
expect_log("stages 0x10 already have the range of 16 bytes at offset 0.", 1)

-- A pipeline whose build was refused takes the place of the one that was bound, and draws nothing. So does one whose
-- rebuild was refused, and a good one with a set that differs from its own only in the stages that it shows to.
local U = { "layout(binding = 0) uniform U { vec4 color; };", "color" }
local for_pixels, shown_to_both = set_of(buffer_at(green, 0, PIXEL)), set_of(buffer_at(green, 0, VERTEX + PIXEL))
local good, rebuilt = pipeline_of(shaders.vk_program(U[2], U[1])), pipeline_of(shaders.vk_program(U[2], U[1]))
expect("built", { vk.pipeline_build_v2(good, for_pixels, 0), vk.pipeline_build_v2(rebuilt, for_pixels, 0) }, { 1, 1 })
expect("rebuilt with a set that lacks the buffer", vk.pipeline_build_v2(rebuilt, refused[1][1], 0), 0)
expect_frame("a refused pipeline bound after a good one", { 0, 0, 255 }, function()
  vk.descriptorset_bind(for_pixels)
  vk.pipeline_bind(good)
  vk.pipeline_bind(refused[1][2])
  tv_renderer.draw_triangles(3, 0)
end)
expect_frame("a pipeline whose rebuild was refused", { 0, 0, 255 }, { for_pixels, rebuilt })
clear_log()
expect_frame("a pipeline that was never built", { 0, 0, 255 }, function()
  vk.descriptorset_bind(for_pixels)
  vk.pipeline_bind(good)
  vk.pipeline_bind(pipeline_of(shaders.vk_program(U[2], U[1])))
  tv_renderer.draw_triangles(3, 0)
end)
expect_log("draw skipped: the pipeline that was bound last was never built.", 1)
clear_log()
expect_frame("a set shown to other stages", { 0, 0, 255 }, { shown_to_both, good })
expect_log("draw skipped: the bound descriptor set differs from the pipeline's in its bindings, their stages or its "
  .. "push constant ranges.", 1)
expect_frame("a set of the same bindings and stages", { 0, 255, 0 }, { set_of(buffer_at(green, 0, PIXEL)), good })
-- A pipeline whose shaders read no descriptor draws with any set.
local reads_none = pipeline_of(shaders.vk_program("vec4(0, 1, 0, 1)", ""))
expect("a pipeline that reads no descriptor", vk.pipeline_build_v2(reads_none, for_pixels, 0), 1)
expect_frame("it draws with a set shown to other stages", { 0, 255, 0 }, { shown_to_both, reads_none })
expect_frame("it draws with a set of a further binding", { 0, 255, 0 },
  { set_of(function(set)
    buffer_at(green, 0, PIXEL)(set)
    buffer_at(green, 1, PIXEL)(set)
  end), reads_none })

-- The elements of a texture array that were never filled show a transparent black placeholder: a driver would read
-- whatever its memory holds there.
local red = tv_texture.create_2d(2, 2, 3)
for i = 0, 3 do tv_texture.set_texel_2d(red, i % 2, i // 2, 255, 0, 0, 255) end
tv_texture.renderer_update(red)
local array, array_index = set_of(function(set) return vk.descriptorset_add_resource_empty_texture_array(set, 4, 0, PIXEL) end)
local reads_array = pipeline_of(shaders.vk_program("texture(images[3], vec2(0.5)) + vec4(0, 1, 0, 1)",
  "layout(binding = 0) uniform sampler2D images[4];"))
expect("an empty array", vk.pipeline_build_v2(reads_array, array, 0), 1)
expect_frame("an array that was never filled", { 0, 255, 0 }, { array, reads_array })
vk.descriptorset_update_resource_texture_array(array, array_index, 3, red, sampler)
vk.descriptorset_update(array)
expect_frame("its element, filled", { 255, 255, 0 }, { array, reads_array })
clear_log()
vk.descriptorset_update_resource_texture_array(array, array_index, 4, red, sampler)
vk.descriptorset_update_resource_texture_array(array, array_index, -1, red, sampler)
expect_log("binding 0: element 4 is not one of the array's 4.", 1)
expect_log("binding 0: element -1 is not one of the array's 4.", 1)
rig.clear_log()

-- A set that shows a stage more samplers than the GPU allows, in one array or in two, is refused when it is built: a
-- driver that is handed its layout may crash.
local per_stage = vk.gpu_get_limit_ui32(0, "maxPerStageDescriptorSamplers")
local function arrays(...)
  local set = vk.descriptorset_create()
  for binding, array in ipairs { ... } do
    vk.descriptorset_add_resource_empty_texture_array(set, array[1], binding - 1, array[2])
  end
  return set
end
clear_log()
for _, case in ipairs {
  { "one array too long", arrays { per_stage + 1, PIXEL } },
  { "two arrays too long together", arrays({ per_stage, PIXEL }, { 1, VERTEX + PIXEL }) },
} do
  vk.descriptorset_build(case[2])
  expect_log(("stages 0x10 would see %d samplers, and the GPU shows at most %d to a stage. Descriptor set build "
    .. "failed."):format(per_stage + 1, per_stage), 1)
  expect(case[1] .. ": its pipeline", vk.pipeline_build_v2(reads_array, case[2], 0), 0)
  rig.clear_log()
end
local longest = set_of(function(set) vk.descriptorset_add_resource_empty_texture_array(set, per_stage, 0, PIXEL) end)
expect("an array as long as a stage may see", vk.pipeline_build_v2(reads_array, longest, 0), 1)
expect_frame("it draws", { 0, 255, 0 }, { longest, reads_array })

-- The placeholder is of the kind of image that the shader samples: an array of one layer, or integers. No
-- placeholder of this renderer is a cube, so a pipeline that would sample one is refused.
for _, case in ipairs {
  { "an empty array of 2D arrays", "sampler2DArray", "texture(images[3], vec3(0.5, 0.5, 0))" },
  { "an empty array of unsigned integer images", "usampler2D", "vec4(texture(images[3], vec2(0.5)))" },
  { "an empty array of signed integer images", "isampler2D", "vec4(texture(images[3], vec2(0.5)))" },
} do
  local empty = set_of(function(set) vk.descriptorset_add_resource_empty_texture_array(set, 4, 0, PIXEL) end)
  local pipeline = pipeline_of(shaders.vk_program(case[3] .. " + vec4(0, 1, 0, 1)",
    "layout(binding = 0) uniform " .. case[2] .. " images[4];"))
  expect(case[1], vk.pipeline_build_v2(pipeline, empty, 0), 1)
  expect_frame(case[1] .. " draws", { 0, 255, 0 }, { empty, pipeline })
end
clear_log()
local cubes = pipeline_of(shaders.vk_program("texture(images[3], vec3(0.5, 0.5, 1))",
  "layout(binding = 0) uniform samplerCube images[4];"))
expect("an empty array of cubes", vk.pipeline_build_v2(cubes, set_of(function(set)
  vk.descriptorset_add_resource_empty_texture_array(set, 4, 0, PIXEL)
end), 0), 0)
-- The renderer's images have 2D views only, filled or not.
expect_log("the Pixel shader reads binding 0 as cube images, and the renderer gives shaders 2D images only. Pipeline "
  .. "build failed.", 1)
expect_log("(ERROR)", 0)
