-- Modules of every stage, and mutants of them that the validator may pass: each number that an execution mode, a
-- constant or a built-in decoration holds, changed to values on either side of a device's limits. A mutant is refused
-- at load with one line, or it loads and builds (Vulkan, under the validation layer, whose every line fails the test)
-- or links and runs (OpenGL). A driver that is handed what it cannot take ends the process, which fails the test.
-- The file that sets VULKAN and the window runs this one.
local shaders = dofile(rig.source_path "tests/engine/lua/graphics/shaders.lua")
local p, vk = tv_gpu_program, tv_vk
local api = VULKAN and "vulkan1.0" or "opengl"

local vertex = [[#version 450
#ifdef VULKAN
#define gl_VertexID gl_VertexIndex
#endif
layout(location = 0) out vec4 shade;
void main() {
  shade = vec4(0.5, 0.5, 0.5, 1.0);
  gl_Position = vec4(vec2(gl_VertexID % 2, gl_VertexID / 2) * 2.0 - 1.0, 0.0, 1.0);
}]]
local sources = {
  tesc = [[#version 450
layout(vertices = 3) out;
layout(location = 0) in vec4 shade[];
layout(location = 0) out vec4 shades[];
layout(location = 1) patch out vec4 tint;
void main() {
  shades[gl_InvocationID] = shade[gl_InvocationID];
  gl_out[gl_InvocationID].gl_Position = gl_in[gl_InvocationID].gl_Position;
  tint = vec4(1.0);
  for (int i = 0; i < 4; ++i) gl_TessLevelOuter[i] = 2.0;
  gl_TessLevelInner[0] = gl_TessLevelInner[1] = 2.0;
}]],
  tese = [[#version 450
layout(triangles) in;
layout(location = 0) in vec4 shades[];
layout(location = 1) patch in vec4 tint;
layout(location = 0) out vec4 shade;
void main() {
  shade = shades[0] * tint * gl_TessLevelOuter[1] / 2.0;
  gl_Position = gl_TessCoord.x * gl_in[0].gl_Position + gl_TessCoord.y * gl_in[1].gl_Position +
                gl_TessCoord.z * gl_in[2].gl_Position;
}]],
  geom = [[#version 450
layout(triangles, invocations = 2) in;
layout(triangle_strip, max_vertices = 3) out;
layout(location = 0) in vec4 shade[];
layout(location = 0) out vec4 color;
layout(location = 1) out vec4 extra[2];
void main() {
  for (int i = 0; i < 3; ++i) {
    color = shade[i];
    extra[0] = extra[1] = vec4(gl_InvocationID);
    gl_Position = gl_in[i].gl_Position;
    gl_PointSize = 1.0;
    EmitVertex();
  }
  EndPrimitive();
}]],
  frag = [[#version 450
layout(location = 0) in vec4 color;
layout(location = 0) out vec4 result;
void main() { result = color; }]],
  comp = [[#version 450
layout(local_size_x = 8, local_size_y = 4, local_size_z = 2) in;
layout(std430, binding = 0) buffer Sums { float sums[]; };
shared float cache[64];
void main() {
  // Within the array, whatever the size of the workgroup: no rule bounds an index that the code works out.
  cache[gl_LocalInvocationIndex % 64] = float(gl_WorkGroupSize.x);
  barrier();
  sums[gl_GlobalInvocationID.x % 1024] = cache[63 - gl_LocalInvocationIndex % 64];
}]],
  -- An interface array whose length a specialisation constant sets through an operation.
  spec = [[#version 450
layout(constant_id = 0) const int kPairs = 2;
layout(location = 0) out vec4 shades[kPairs * 2];
void main() {
  for (int i = 0; i < kPairs * 2; ++i) shades[i] = vec4(i);
  gl_Position = vec4(0.0, 0.0, 0.0, 1.0);
}]],
  -- A pixel stage of two outputs, whose components are placed, and which keeps a large array of its own.
  placed_frag = [[#version 450
layout(location = 0, component = 0) in vec4 color;
layout(location = 0) out vec2 result;
layout(location = 0, component = 2) out vec2 rest;
float kept[64];
void main() {
  for (int i = 0; i < 64; ++i) kept[i] = color.x * float(i);
  result = color.xy * kept[int(color.w * 63.0)];
  rest = color.zw;
}]],
  -- A pixel stage whose output feeds a blend's second source.
  second_source_frag = [[#version 450
layout(location = 0) in vec4 color;
layout(location = 0, index = 1) out vec4 result;
void main() { result = color; }]],
  -- A tessellation evaluation stage that takes values of its patch in a block.
  patch_block_tesc = [[#version 450
layout(vertices = 3) out;
layout(location = 0) in vec4 shade[];
layout(location = 0) out vec4 shades[];
layout(location = 1) patch out Tint { vec4 tint; vec4 more; } t;
void main() {
  shades[gl_InvocationID] = shade[gl_InvocationID];
  gl_out[gl_InvocationID].gl_Position = gl_in[gl_InvocationID].gl_Position;
  t.tint = t.more = vec4(1.0);
  for (int i = 0; i < 4; ++i) gl_TessLevelOuter[i] = 2.0;
  gl_TessLevelInner[0] = gl_TessLevelInner[1] = 2.0;
}]],
  patch_block_tese = [[#version 450
layout(triangles) in;
layout(location = 0) in vec4 shades[];
layout(location = 1) patch in Tint { vec4 tint; vec4 more; } t;
layout(location = 0) out vec4 shade;
void main() {
  shade = shades[0] * t.tint * t.more;
  gl_Position = gl_TessCoord.x * gl_in[0].gl_Position + gl_TessCoord.y * gl_in[1].gl_Position +
                gl_TessCoord.z * gl_in[2].gl_Position;
}]],
  -- A vector of three doubles takes two locations, the second with two components: a vector of four that reads it
  -- whole reads what no output writes.
  wide_vert = vertex:gsub("vec4 shade", "dvec3 wide"):gsub("shade = vec4%(0.5, 0.5, 0.5, 1.0%)", "wide = dvec3(0.5)"),
  wider_frag = [[#version 450
layout(location = 0) flat in dvec4 wide;
layout(location = 0) out vec4 result;
void main() { result = vec4(wide); }]],
  -- An array of uniform blocks, which OpenGL counts for each stage.
  blocks = [[#version 450
layout(binding = 0, std140) uniform Light { vec4 color; } lights[4];
layout(location = 0) out vec4 result;
void main() { result = lights[0].color + lights[3].color; }]],
}
-- Stages that emit points, with a size or without one.
for _, sized in ipairs { "sized", "unsized" } do
  local size = sized == "sized" and "gl_PointSize = 2.0;" or ""
  sources["points_" .. sized .. "_geom"] = ([[#version 450
layout(triangles) in;
layout(points, max_vertices = 3) out;
layout(location = 0) in vec4 shade[];
layout(location = 0) out vec4 color;
void main() {
  for (int i = 0; i < 3; ++i) {
    color = shade[i];
    gl_Position = gl_in[i].gl_Position;
    %s
    EmitVertex();
  }
}]]):format(size)
  sources["points_" .. sized .. "_tese"] = ([[#version 450
layout(triangles, point_mode) in;
layout(location = 0) in vec4 shades[];
layout(location = 0) out vec4 color;
void main() {
  color = shades[0];
  gl_Position = gl_TessCoord.x * gl_in[0].gl_Position + gl_TessCoord.y * gl_in[1].gl_Position +
                gl_TessCoord.z * gl_in[2].gl_Position;
  %s
}]]):format(size)
end

local modules = { vert = read_file(shaders.spirv(api, "fixture.vert", vertex)) }
for name, source in pairs(sources) do
  local stage = (name == "spec" and "vert") or (name == "blocks" and "frag") or name:match "_(%a+)$" or name
  modules[name] = read_file(shaders.spirv(api, ("%s.%s"):format(name, stage), source))
end

-- Words of a module, and the places in it that hold a number worth changing.
local OP_EXECUTION_MODE, OP_TYPE_INT, OP_CONSTANT, OP_SPEC_CONSTANT, OP_DECORATE, OP_MEMBER_DECORATE =
  16, 21, 43, 50, 71, 72
local BUILT_IN = 11

local words_of, module_of = shaders.words_of, shaders.module_of

--- Of each place: its index among the words, and what holds it: "mode", "constant", "builtin" or "member".
local function places_of(words)
  local places, ints = {}, {}
  local at = 6
  while at <= #words do
    local count, op = words[at] >> 16, words[at] & 0xFFFF
    if count == 0 then break end
    if op == OP_TYPE_INT and words[at + 2] == 32 then ints[words[at + 1]] = true end
    if op == OP_EXECUTION_MODE then
      for i = at + 3, at + count - 1 do places[#places + 1] = { i, "mode" } end
    elseif (op == OP_CONSTANT or op == OP_SPEC_CONSTANT) and ints[words[at + 1]] and count == 4 then
      places[#places + 1] = { at + 3, "constant" }
    elseif op == OP_DECORATE and count == 4 and words[at + 2] == BUILT_IN then
      places[#places + 1] = { at + 3, "builtin" }
    elseif op == OP_MEMBER_DECORATE and count == 5 and words[at + 3] == BUILT_IN then
      places[#places + 1] = { at + 4, "member" }
    end
    at = at + count
  end
  return places
end

local NUMBERS = { 0, 1, 4, 33, 257, 4096, 0x80000000, 0xFFFFFFFF }
-- Position, PointSize, ClipDistance, CullDistance, PrimitiveId, InvocationId, Layer, ViewportIndex, TessLevelOuter,
-- TessLevelInner, TessCoord, PatchVertices, FragCoord, SampleMask, FragDepth, WorkgroupSize, LocalInvocationId
local BUILT_INS = { 0, 1, 3, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15, 20, 22, 25, 27 }

--- Calls `try(mutant)` for each mutant of `module`.
local function each_mutant(module, try)
  local words = words_of(module)
  for _, place in ipairs(places_of(words)) do
    local was = words[place[1]]
    local builtin = place[2] == "builtin" or place[2] == "member"
    for _, value in ipairs(builtin and BUILT_INS or NUMBERS) do
      if value ~= was then
        words[place[1]] = value
        try(module_of(words))
      end
    end
    words[place[1]] = was
  end
end

--- `module` with the places of `kind` that hold `was` made `value`: every one, or the first alone.
local function changed(module, kind, was, value, first_alone)
  local words = words_of(module)
  for _, place in ipairs(places_of(words)) do
    if place[2] == kind and words[place[1]] == was then
      words[place[1]] = value
      if first_alone then break end
    end
  end
  return module_of(words)
end

local function with_constants(module, was, value) return changed(module, "constant", was, value) end
local function with_member_builtin(module, was, value) return changed(module, "member", was, value, true) end

--- `module` with the first decoration `decoration` whose value is `was` made `value`.
local function with_decoration(module, decoration, was, value)
  local words = words_of(module)
  local at = 6
  while at <= #words do
    local count, op = words[at] >> 16, words[at] & 0xFFFF
    if op == OP_DECORATE and count == 4 and words[at + 2] == decoration and words[at + 3] == was then
      words[at + 3] = value
      return module_of(words)
    end
    at = at + count
  end
  error("no such decoration")
end

--- `module` with the last member decoration `was` that has no value made `value`.
local function with_member_decoration(module, was, value)
  local words, last = words_of(module), nil
  local at = 6
  while at <= #words do
    local count, op = words[at] >> 16, words[at] & 0xFFFF
    if op == OP_MEMBER_DECORATE and count == 4 and words[at + 3] == was then last = at end
    at = at + count
  end
  words[assert(last, "no such decoration") + 3] = value
  return module_of(words)
end

--- `module` without the execution mode `mode`.
local function without_mode(module, mode)
  local words, kept = words_of(module), {}
  local at = 1
  while at <= #words do
    local count = at > 5 and words[at] >> 16 or 1
    if not (at > 5 and words[at] & 0xFFFF == OP_EXECUTION_MODE and words[at + 2] == mode) then
      table.move(words, at, at + count - 1, #kept + 1, kept)
    end
    at = at + count
  end
  return module_of(kept)
end

--- `module` with the first literal of the execution mode `mode` made `value`.
local function with_mode(module, mode, value)
  local words = words_of(module)
  local at = 6
  while at <= #words do
    if words[at] & 0xFFFF == OP_EXECUTION_MODE and words[at + 2] == mode then
      words[at + 3] = value
      return module_of(words)
    end
    at = at + (words[at] >> 16)
  end
  error("no such mode")
end

-- Loading a set of stages, each a module's bytes, as a program; and building or running it.
local set = VULKAN and shaders.vk_set(function() end)
local storage = tv_gpu_buffer.create("STORAGE", "GL_DYNAMIC_COPY", 4096, "")
local loaded = 0

--- The program of `stages`, by name: vert, frag, geom, tesc, tese and comp; 0 where it is refused.
local function program_of(stages)
  loaded = loaded + 1
  local files = {}
  for _, name in ipairs { "vert", "frag", "geom", "tesc", "tese", "comp" } do
    files[name] = stages[name] and write_file(("m%d.%s.spv"):format(loaded, name), stages[name]) or ""
  end
  if VULKAN then
    local function entry(name) return files[name] ~= "" and "main" or "" end
    return p.vk_create_from_spirv_module_file("m" .. loaded, files.vert, entry "vert", files.frag, entry "frag",
      files.geom, entry "geom", files.tesc, entry "tesc", files.tese, entry "tese", files.comp, entry "comp")
  end
  return p.create_gl_spirv("m" .. loaded, stages.vert, stages.frag, stages.geom or "", stages.tesc or "",
    stages.tese or "", stages.comp or "")
end

--- Hands the program to the driver as a whole: a pipeline's build, or a draw or a dispatch. Whether that worked.
local function used(program, stages)
  if VULKAN then
    if stages.comp then return true end -- the renderer builds no compute pipelines
    local pipeline = shaders.vk_pipeline(program)
    local built = vk.pipeline_build_v2(pipeline, set, 0) == 1
    vk.pipeline_kill(pipeline)
    return built
  end
  if stages.comp then
    p.bind(program)
    tv_gpu_buffer.bind_base(storage, 0)
    p.run_compute(program, 1, 1, 1)
    tv_renderer.memory_barrier("GL_BUFFER_UPDATE_BARRIER_BIT")
  elseif not stages.tesc and not stages.geom then
    shaders.fill(program)
  end
  return tv_renderer.get_opengl_error() == 0
end

local function run(stages)
  local program = program_of(stages)
  local works = program ~= 0 and used(program, stages)
  if program ~= 0 then tv_node.kill(program) end
  return works
end

local sets = {
  { vert = modules.vert, tesc = modules.tesc, tese = modules.tese, geom = modules.geom, frag = modules.frag },
  { comp = modules.comp },
  { vert = modules.spec, frag = modules.frag },
}
if not VULKAN then sets[#sets + 1] = { vert = modules.vert, frag = modules.blocks } end

for i, stages in ipairs(sets) do expect_true(("set %d as compiled works"):format(i), run(stages)) end

-- A device that enables the feature for sizes of points takes the size from the last stage before the rasteriser
-- that emits them: it must write one. OpenGL takes the size set for draws where a stage writes none.
local point_sets = {
  { "a geometry stage", { vert = modules.vert, geom = modules.points_sized_geom, frag = modules.frag },
    { vert = modules.vert, geom = modules.points_unsized_geom, frag = modules.frag }, "the Geometry shader" },
  { "a tessellation evaluation stage in point mode",
    { vert = modules.vert, tesc = modules.tesc, tese = modules.points_sized_tese, frag = modules.frag },
    { vert = modules.vert, tesc = modules.tesc, tese = modules.points_unsized_tese, frag = modules.frag },
    "the Tessellation evaluation shader" },
  { "a geometry stage after a tessellation stage in point mode",
    { vert = modules.vert, tesc = modules.tesc, tese = modules.points_unsized_tese, geom = modules.points_sized_geom,
      frag = modules.frag },
    { vert = modules.vert, tesc = modules.tesc, tese = modules.points_sized_tese, geom = modules.points_unsized_geom,
      frag = modules.frag }, "the Geometry shader" },
}
for _, case in ipairs(point_sets) do
  local what, sized, unsized, stage = table.unpack(case)
  expect_true(what .. " that sizes its points works", run(sized))
  rig.clear_log()
  expect(what .. " that does not size its points works", run(unsized), not VULKAN)
  expect_log(stage .. " emits points and does not write PointSize, and the device enables " ..
    "shaderTessellationAndGeometryPointSize", VULKAN and 1 or 0)
end

-- What was found to crash a driver, or to pass the layer's rules unseen: each refused with one line. A case starts
-- from a set of `sets`, or from stages of its own.
local function limit(vulkan_name, opengl_name) return VULKAN and vulkan_name or opengl_name end
local cases = {
  { "a patch of 33 vertices", 1, "tesc", with_mode(modules.tesc, 26, 33),
    "the tessellation control shader's OutputVertices is 33, and " .. limit("maxTessellationPatchSize", "GL_MAX_PATCH_VERTICES") },
  { "a patch of 4096 vertices", 1, "tesc", with_mode(modules.tesc, 26, 4096), "OutputVertices is 4096" },
  { "per-vertex inputs of 64 vertices for tessellation", 1, "tesc", with_constants(modules.tesc, 32, 64),
    "is 64, and " .. limit("maxTessellationPatchSize", "GL_MAX_PATCH_VERTICES") },
  { "per-vertex inputs of 4 vertices for a triangle", 1, "geom", with_constants(modules.geom, 3, 4),
    "holds 4 vertices, and the geometry shader's input primitive has 3" },
  { "a geometry stage of 4096 output vertices", 1, "geom", with_mode(modules.geom, 26, 4096),
    "the geometry shader's OutputVertices is 4096, and " .. limit("maxGeometryOutputVertices", "GL_MAX_GEOMETRY_OUTPUT_VERTICES") },
  { "a geometry stage of 4096 invocations", 1, "geom", with_mode(modules.geom, 0, 4096),
    "the geometry shader's Invocations is 4096, and " .. limit("maxGeometryShaderInvocations", "GL_MAX_GEOMETRY_SHADER_INVOCATIONS") },
  -- gl_PerVertex adds 7 where Vulkan counts it: a position, a point size and a distance of each kind.
  { "a geometry stage of 12 components for each of 100 vertices", 1, "geom", with_mode(modules.geom, 26, 100),
    limit("the components of the geometry shader's outputs, built-ins among them, times its OutputVertices is 1900, and maxGeometryTotalOutputComponents",
      "the components of the geometry shader's outputs, times its OutputVertices is 1200, and GL_MAX_GEOMETRY_TOTAL_OUTPUT_COMPONENTS") },
  { "a block of built-ins with Layer", 1, "geom", with_member_builtin(modules.geom, 1, 9),
    limit("BuiltIn Layer", "has built-in Layer, which a block does not hold") },
  { "gl_TessLevelOuter of 5", 1, "tesc", with_constants(modules.tesc, 4, 5), "TessLevelOuter" },
  { "gl_TessLevelInner of 3", 1, "tesc", with_constants(modules.tesc, 2, 3), "TessLevelInner" },
  { "4 GiB of workgroup memory", 2, "comp", with_constants(modules.comp, 64, 1 << 30),
    "the bytes of the compute shader's workgroup variables is 4294967296, and " ..
      limit("maxComputeSharedMemorySize", "GL_MAX_COMPUTE_SHARED_MEMORY_SIZE") },
  { "a workgroup of 8192 invocations", 2, "comp", with_constants(modules.comp, 8, 1024),
    "the invocations of the compute shader's workgroup is 8192, and " ..
      limit("maxComputeWorkGroupInvocations", "GL_MAX_COMPUTE_WORK_GROUP_INVOCATIONS") },
  { "a WorkgroupSize of 0", 2, "comp", with_constants(modules.comp, 4, 0),
    "the compute shader's workgroup size in y is 0, and must be at least 1" },
  { "an interface array whose length wraps to 0", 3, "vert", with_constants(modules.spec, 2, 0x80000000),
    "with its specialisation constants at their defaults, " },
}
local INDEX, COMPONENT, PATCH, RELAXED_PRECISION, INVOCATIONS = 32, 31, 15, 0, 0
local placed = { vert = modules.vert, frag = modules.placed_frag }
local tessellated = { vert = modules.vert, tesc = modules.patch_block_tesc, tese = modules.patch_block_tese,
  frag = modules.frag }
-- The same rules of the interface hold on both renderers; where the validator holds Vulkan's modules to one, its
-- line names it first.
for _, case in ipairs {
  { "a pixel output that feeds a blend's second source", placed, "frag", modules.second_source_frag,
    "output result has Index 1, and the renderer blends no second source" },
  { "a vec2 output at Component 3", placed, "frag", with_decoration(modules.placed_frag, COMPONENT, 2, 3),
    limit("Component", "output rest takes components 3 to 4 of its location, and a location has 4") },
  { "a pixel input vec4 at Component 1", placed, "frag", with_decoration(modules.placed_frag, COMPONENT, 0, 1),
    limit("Component", "input color takes components 1 to 4 of its location, and a location has 4") },
  { "a private array of 10^8 floats", placed, "frag", with_constants(modules.placed_frag, 64, 100000000),
    -- and the loop's counter
    "the bytes of the Pixel shader's private and function variables is 400000004, and the most taken is 65536" },
  { "a geometry stage without Invocations", 1, "geom", without_mode(modules.geom, INVOCATIONS),
    "the geometry shader sets no Invocations, and needs 1 or more" },
  { "a block of a patch's values with a member of each vertex", tessellated, "tese",
    with_member_decoration(modules.patch_block_tese, PATCH, RELAXED_PRECISION),
    "input block t has 1 of its 2 members decorated Patch, and a block holds the values of a patch in all of them "
      .. "or in none" },
} do
  cases[#cases + 1] = case
end
expect_true("placed outputs, and a private array, as compiled work", run(placed))
expect_true("a block of a patch's values as compiled loads", program_of(tessellated) ~= 0)
if not VULKAN then
  cases[#cases + 1] = { "80 uniform blocks", 4, "frag", with_constants(modules.blocks, 4, 80),
    "the Pixel shader uses 80 uniform blocks, and GL_MAX_FRAGMENT_UNIFORM_BLOCKS is" }
  cases[#cases + 1] = { "16 uniform blocks", 4, "frag", with_constants(modules.blocks, 4, 16),
    "the Pixel shader uses 16 uniform blocks, and GL_MAX_FRAGMENT_UNIFORM_BLOCKS is" }
end
for _, case in ipairs(cases) do
  local what, stages = case[1], {}
  for name, module in pairs(type(case[2]) == "table" and case[2] or sets[case[2]]) do stages[name] = module end
  stages[case[3]] = case[4]
  rig.clear_log()
  expect(what .. " is refused", program_of(stages), 0)
  expect_log(case[5], 1)
  expect_log("[error]", 1)
end

-- Each stage is valid alone; together they do not fit, on either renderer.
rig.clear_log()
-- OpenGL refuses the link, and the draw that asked for it draws nothing.
local wide = run { vert = modules.wide_vert, frag = modules.wider_frag }
if VULKAN then expect("a dvec4 input of a dvec3 output is refused", wide, false) end
expect_log((VULKAN and "- " or "not linked - ") ..
  "the Pixel shader's input wide reads location 1, which the Vertex shader does not write", 1)
rig.clear_log()

-- Every mutant: no line of the layer, no end of the process, and the run goes on.
local mutants, refused = 0, 0
--- Tries each mutant of the stages of `stages` that `mutated` names, or of every one.
local function mutate(stages, mutated)
  for name, module in pairs(stages) do
    if not mutated or mutated == name then
      each_mutant(module, function(mutant)
        local changed = {}
        for other, code in pairs(stages) do changed[other] = code end
        changed[name] = mutant
        mutants = mutants + 1
        if not run(changed) then refused = refused + 1 end
      end)
    end
  end
end
for _, stages in ipairs(sets) do mutate(stages) end
-- Of the stages that emit points, those that follow the rest: each with a size and without one.
for _, case in ipairs(point_sets) do
  local last = case[2].geom and "geom" or "tese"
  mutate(case[2], last)
  mutate(case[3], last)
end
expect_true("mutants were tried", mutants > 500, mutants)
expect_true("some mutants were refused and some were not", refused > 0 and refused < mutants, refused)
for i, stages in ipairs(sets) do expect_true(("set %d still works"):format(i), run(stages)) end
