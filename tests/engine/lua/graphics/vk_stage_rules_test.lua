-- window: renderer_type="Vulkan2" renderer_options="vulkan_enable_validation_layer"
-- What a stage's code may do on the device, by the stage that runs it: the size of the points that the last stage
-- before the rasteriser gives, read from the code that its own entry point reaches, and subgroup operations in the
-- stages that the device supports them in. Each pipeline builds, under the validation layer, whose every line fails
-- the test, or its module or its build is refused with one line that names the stage.
local shaders = dofile(rig.source_path "tests/engine/lua/graphics/shaders.lua")
local p, vk = tv_gpu_program, tv_vk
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

-- Subgroup operations, in a pixel stage and a vertex stage; the device says in which stages it supports them, and
-- whether quad operations outside the pixel and compute stages.
local function subgroup_vertex(operation)
  return ([[#version 450
#extension GL_KHR_shader_subgroup_arithmetic : require
#extension GL_KHR_shader_subgroup_quad : require
layout(location = 0) out vec4 shade;
void main() {
  gl_Position = vec4(vec2(gl_VertexIndex %% 2, gl_VertexIndex / 2) * 2.0 - 1.0, 0.0, 1.0);
  shade = vec4(%s);
}]]):format(operation)
end
local subgroup_pixel = shaders.pixel("vec4(subgroupAdd(gl_FragCoord.x) / float(gl_SubgroupSize))",
  "#extension GL_KHR_shader_subgroup_arithmetic : require")
local plain_vertex = [[#version 450
layout(location = 0) out vec4 shade;
void main() {
  gl_Position = vec4(vec2(gl_VertexIndex % 2, gl_VertexIndex / 2) * 2.0 - 1.0, 0.0, 1.0);
  shade = vec4(1.0);
}]]
local shade_pixel = "#version 450\nlayout(location = 0) in vec4 shade;\nlayout(location = 0) out vec4 result;\n" ..
  "void main() { result = shade; }"

local function loads(vert, frag)
  rig.clear_log()
  made = made + 1
  local program = p.vk_create_from_spirv_module_file("s" .. made, compile(made .. ".vert", vert, nil, "vulkan1.1"),
    "main", compile(made .. ".frag", frag, nil, "vulkan1.1"), "main")
  if program == 0 then return false end
  local pipeline = shaders.vk_pipeline(program)
  local built = vk.pipeline_build_v2(pipeline, set, 0) == 1
  vk.pipeline_kill(pipeline)
  tv_node.kill(program)
  return built
end
expect("subgroup operations in a pixel stage", loads(plain_vertex, subgroup_pixel), true)
-- The device of this machine supports them in its pixel and compute stages alone.
expect("subgroup operations in a vertex stage", loads(subgroup_vertex "subgroupAdd(float(gl_VertexIndex))",
  shade_pixel), false)
expect_log("the Vertex shader uses subgroup operations, and the device's subgroupSupportedStages are Pixel, Compute", 1)
expect("quad operations in a vertex stage", loads(subgroup_vertex "subgroupQuadSwapHorizontal(float(gl_VertexIndex))",
  shade_pixel), false)
expect_log("the Vertex shader uses subgroup operations", 1)
