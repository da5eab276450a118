-- window: renderer_type="Vulkan2" renderer_options="vulkan_enable_validation_layer"
-- What a stage's code may do on the device, by the stage that runs it: the size of the points that the last stage
-- before the rasteriser gives, read from the code that its own entry point reaches, and subgroup operations in the
-- stages that the device supports them in. Each pipeline builds, under the validation layer, whose every line fails
-- the test, or its module or its build is refused with one line that names the stage.
local shaders = dofile(rig.source_path "tests/engine/lua/graphics/shaders.lua")
local p, vk = tv_gpu_program, tv_vk
shaders.vk_expect_layer_watching()
local PRIMITIVE_POINTS, PRIMITIVE_TRIANGLES = 8, 0

--- A vertex shader that sizes its points, or not; with `helper`, the size is written by a function that it calls.
local function vertex(sized, helper)
  return ([[#version 450
void size_points() { gl_PointSize = 3.0; }
void main() {
  gl_Position = vec4(vec2(gl_VertexIndex %% 2, gl_VertexIndex / 2) * 2.0 - 1.0, 0.0, 1.0);
  %s
}]]):format(not sized and "" or helper and "size_points();" or "gl_PointSize = 3.0;")
end

local function geometry(sized)
  return ([[#version 450
layout(triangles) in;
layout(points, max_vertices = 3) out;
void main() {
  for (int i = 0; i < 3; ++i) {
    gl_Position = gl_in[i].gl_Position;
    %s
    EmitVertex();
  }
}]]):format(sized and "gl_PointSize = 2.0;" or "")
end

local pixel = shaders.pixel "vec4(0.0, 1.0, 0.0, 1.0)"
local files = {}
local function compile(name, source, entry, api)
  files[name] = shaders.spirv(api or "vulkan1.0", name, source, entry)
  return files[name]
end
compile("p.frag", pixel)
compile("sized.vert", vertex(true))
compile("helper.vert", vertex(true, true))
compile("unsized.vert", vertex(false))
compile("sized.geom", geometry(true))
compile("unsized.geom", geometry(false))
-- One module of two entry points, one that sizes its points and one that does not, for each stage.
for _, stage in ipairs { "vert", "geom" } do
  local source = stage == "vert" and vertex or geometry
  files["both." .. stage] = shaders.link("both." .. stage .. ".spv",
    compile("a." .. stage, source(true), "sizes"), compile("b." .. stage, source(false), "leaves"))
end

local set = shaders.vk_set(function() end)
local made = 0

--- Whether the program of `stages` ({ vert = { file, entry }, ... }) loads and its pipeline with `primitive` builds.
local function builds(stages, primitive)
  rig.clear_log()
  made = made + 1
  local function file(stage) return stages[stage] and stages[stage][1] or "" end
  local function entry(stage) return stages[stage] and stages[stage][2] or "" end
  local program = p.vk_create_from_spirv_module_file("r" .. made, file "vert", entry "vert", files["p.frag"], "main",
    file "geom", entry "geom", "", "", "", "", "", "")
  if program == 0 then return false end
  local pipeline = shaders.vk_pipeline(program, { PRIMITIVE_TYPE = { primitive } })
  local built = vk.pipeline_build_v2(pipeline, set, 0) == 1
  vk.pipeline_kill(pipeline)
  tv_node.kill(program)
  return built
end

local function main(name) return { files[name], "main" } end
local vertex_points = "the pipeline draws points, and its Vertex shader, the last stage before the rasteriser, does " ..
  "not write PointSize"
local geometry_points = "the Geometry shader emits points and does not write PointSize, and the device enables " ..
  "shaderTessellationAndGeometryPointSize"
for _, case in ipairs {
  { "a vertex stage that sizes its points", { vert = main "sized.vert" }, PRIMITIVE_POINTS, true },
  { "a vertex stage that sizes them in a function it calls", { vert = main "helper.vert" }, PRIMITIVE_POINTS, true },
  { "a vertex stage that does not size its points", { vert = main "unsized.vert" }, PRIMITIVE_POINTS, false,
    vertex_points },
  { "a vertex stage without a size, drawing triangles", { vert = main "unsized.vert" }, PRIMITIVE_TRIANGLES, true },
  { "a vertex stage without a size, followed by a geometry stage that sizes its points",
    { vert = main "unsized.vert", geom = main "sized.geom" }, PRIMITIVE_POINTS, true },
  { "the entry point of a module that sizes its points", { vert = { files["both.vert"], "sizes" } },
    PRIMITIVE_POINTS, true },
  { "the entry point of the same module that does not", { vert = { files["both.vert"], "leaves" } },
    PRIMITIVE_POINTS, false, vertex_points },
  { "a geometry entry point that sizes its points",
    { vert = main "sized.vert", geom = { files["both.geom"], "sizes" } }, PRIMITIVE_TRIANGLES, true },
  { "a geometry entry point of the same module that does not",
    { vert = main "sized.vert", geom = { files["both.geom"], "leaves" } }, PRIMITIVE_TRIANGLES, false,
    geometry_points },
} do
  local what, stages, primitive, works, line = table.unpack(case)
  expect(what, builds(stages, primitive), works)
  if line then expect_log(line, 1) end
end

-- Subgroup operations of each family in each stage: each pipeline builds, or a module is refused with one line
-- that names its stage. The device of this machine supports them in its pixel and compute stages alone, and quad
-- operations there alone (tests/plugins/vulkan2/fake_driver_test.cpp describes other devices).
local operations = {
  { "GL_KHR_shader_subgroup_basic", "float(subgroupElect())" },
  { "GL_KHR_shader_subgroup_vote", "float(subgroupAll(x > 0.5))" },
  { "GL_KHR_shader_subgroup_ballot", "float(subgroupBallotBitCount(subgroupBallot(x > 0.5)))" },
  { "GL_KHR_shader_subgroup_shuffle", "subgroupShuffleXor(x, 1u)" },
  { "GL_KHR_shader_subgroup_shuffle_relative", "subgroupShuffleDown(x, 1u)" },
  { "GL_KHR_shader_subgroup_arithmetic", "subgroupExclusiveMax(x)" },
  { "GL_KHR_shader_subgroup_quad", "subgroupQuadBroadcast(x, 1u)" },
}
--- The source of each stage, where `value` gives its output, with the extensions named after it; "x" is a float that
--- the code cannot work out.
local function stage_sources(value, ...)
  local head = "#version 450\n"
  for _, extension in ipairs { ... } do head = head .. ("#extension %s : require\n"):format(extension) end
  return {
    vert = head .. ([[layout(location = 0) out vec4 shade;
void main() {
  float x = float(gl_VertexIndex) * 0.25;
  gl_Position = vec4(vec2(gl_VertexIndex & 1, gl_VertexIndex >> 1) * 2.0 - 1.0, 0.0, 1.0);
  shade = vec4(%s);
}]]):format(value),
    tesc = head .. ([[layout(vertices = 3) out;
layout(location = 0) in vec4 shade[];
layout(location = 0) out vec4 shades[];
void main() {
  float x = shade[gl_InvocationID].x;
  shades[gl_InvocationID] = vec4(%s);
  gl_out[gl_InvocationID].gl_Position = gl_in[gl_InvocationID].gl_Position;
  gl_TessLevelOuter[0] = gl_TessLevelOuter[1] = gl_TessLevelOuter[2] = gl_TessLevelInner[0] = 2.0;
}]]):format(value),
    tese = head .. ([[layout(triangles) in;
layout(location = 0) in vec4 shades[];
layout(location = 0) out vec4 shade;
void main() {
  float x = shades[0].x + gl_TessCoord.x;
  shade = vec4(%s);
  gl_Position = gl_TessCoord.x * gl_in[0].gl_Position + gl_TessCoord.y * gl_in[1].gl_Position +
                gl_TessCoord.z * gl_in[2].gl_Position;
}]]):format(value),
    geom = head .. ([[layout(triangles) in;
layout(triangle_strip, max_vertices = 3) out;
layout(location = 0) in vec4 shade[];
layout(location = 0) out vec4 color;
void main() {
  for (int i = 0; i < 3; ++i) {
    float x = shade[i].x;
    color = vec4(%s);
    gl_Position = gl_in[i].gl_Position;
    EmitVertex();
  }
}]]):format(value),
    frag = head .. ([[layout(location = 0) in vec4 shade;
layout(location = 0) out vec4 result;
void main() { float x = shade.x + gl_FragCoord.x; result = vec4(%s); }]]):format(value),
  }
end
local plain = stage_sources "x"
local STAGE_NAMES = { vert = "Vertex", tesc = "Tessellation control", tese = "Tessellation evaluation",
  geom = "Geometry", frag = "Pixel" }

--- Whether the program of `sources` loads and builds a pipeline; a refusal must be one line that names `stage`.
local function subgroups_build(sources, stage)
  rig.clear_log()
  made = made + 1
  local paths = {}
  for _, name in ipairs { "vert", "frag", "geom", "tesc", "tese" } do
    paths[name] = sources[name] and compile(("s%d.%s"):format(made, name), sources[name], nil, "vulkan1.1") or ""
  end
  local function entry(name) return sources[name] and "main" or "" end
  local program = p.vk_create_from_spirv_module_file("s" .. made, paths.vert, "main", paths.frag, "main", paths.geom,
    entry "geom", paths.tesc, entry "tesc", paths.tese, entry "tese", "", "")
  local built = false
  if program ~= 0 then
    local pipeline = shaders.vk_pipeline(program, { PRIMITIVE_TYPE = { sources.tesc and 7 or PRIMITIVE_TRIANGLES } })
    built = vk.pipeline_build_v2(pipeline, set, 0) == 1
    vk.pipeline_kill(pipeline)
    tv_node.kill(program)
  end
  if not built then
    expect_log("[error]", 1)
    expect_log(("the %s shader uses "):format(STAGE_NAMES[stage]), 1)
  end
  return built
end

local built_in = {}
for _, operation in ipairs(operations) do
  local extension, value = table.unpack(operation)
  local using = stage_sources(value, extension)
  for stage in pairs(STAGE_NAMES) do
    local sources = { vert = plain.vert, frag = plain.frag }
    if stage == "tesc" or stage == "tese" then sources.tesc, sources.tese = plain.tesc, plain.tese end
    if stage == "geom" then sources.geom = plain.geom end
    sources[stage] = using[stage]
    if subgroups_build(sources, stage) then built_in[stage] = (built_in[stage] or 0) + 1 end
  end
end
expect("subgroup operations of every family build in a pixel stage", built_in.frag, #operations)
expect("and in no other stage of this device", built_in.vert or built_in.tesc or built_in.tese or built_in.geom, nil)
expect_true("the stages as compiled, without subgroup operations, build", subgroups_build(plain, "vert"))

-- They hold for every function of the module, also those that the stage's entry point does not call: a module whose
-- pixel entry point uses subgroup operations is refused as a vertex stage, though its vertex entry point uses none.
local mixed = shaders.link("mixed.spv", compile("mixed.vert", plain.vert, "positions", "vulkan1.1"),
  compile("mixed.frag", stage_sources(operations[1][2], operations[1][1]).frag, "elects", "vulkan1.1"))
rig.clear_log()
expect("a vertex entry point beside a pixel one that uses subgroup operations",
  p.vk_create_from_spirv_module_file("mixed", mixed, "positions", files["p.frag"], "main"), 0)
expect_log("the Vertex shader uses subgroup operations, and the device's subgroupSupportedStages are Pixel, Compute", 1)

-- Subgroup operations on values of other widths need a feature, which the renderer enables where the device offers
-- it, as this one does; the value may be the operation's result, or only its operand.
for _, case in ipairs {
  { "64-bit integers", "int64", "float(subgroupAdd(int64_t(x * 8.0)))" },
  { "16-bit integers", "int16", "float(subgroupMax(int16_t(x * 8.0)))" },
  { "64-bit integers compared", "int64", "float(subgroupAllEqual(int64_t(x * 8.0)))" },
} do
  local what, type, value = table.unpack(case)
  local pixel_source = stage_sources(value, "GL_EXT_shader_explicit_arithmetic_types_" .. type,
    "GL_EXT_shader_subgroup_extended_types_" .. type, "GL_KHR_shader_subgroup_arithmetic",
    "GL_KHR_shader_subgroup_vote").frag
  expect("subgroup operations on " .. what, subgroups_build({ vert = plain.vert, frag = pixel_source }, "frag"), true)
end
