-- window: renderer_type="Vulkan2" renderer_options="vulkan_enable_validation_layer vulkan1.3"
-- What a stage may ask of a device used with Vulkan 1.3, which takes SPIR-V extensions that 1.1 does not: the
-- extension for subgroup-uniform control flow is among them, and its execution mode needs a feature that the renderer
-- does not enable. A pixel stage that asks for it is refused with one line; without it, the stage builds. Under the
-- validation layer, whose every line fails the test.
local shaders = dofile(rig.source_path "tests/engine/lua/graphics/shaders.lua")
local p, vk = tv_gpu_program, tv_vk
shaders.vk_expect_layer_watching()

local vertex = shaders.spirv("vulkan1.1", "u.vert", shaders.vertex)
local set = shaders.vk_set(function() end)

--- Whether the program of `pixel`, with main's attributes, loads and builds a pipeline.
local function builds(name, attributes)
  rig.clear_log()
  local source = ([[#version 450
#extension GL_EXT_subgroup_uniform_control_flow : require
layout(location = 0) out vec4 result;
void main() %s { result = vec4(0.0, 1.0, 0.0, 1.0); }]]):format(attributes)
  local program = p.vk_create_from_spirv_module_file(name, vertex, "main",
    shaders.spirv("vulkan1.1", name .. ".frag", source), "main")
  if program == 0 then return false end
  local pipeline = shaders.vk_pipeline(program)
  local built = vk.pipeline_build_v2(pipeline, set, 0) == 1
  vk.pipeline_kill(pipeline)
  tv_node.kill(program)
  return built
end

expect("a pixel stage", builds("plain", ""), true)
expect("a pixel stage that asks for subgroup-uniform control flow",
  builds("uniform", "[[subgroup_uniform_control_flow]]"), false)
expect_log("[error]", 1)
expect_log("the Pixel shader asks for subgroup-uniform control flow (SubgroupUniformControlFlowKHR), which needs " ..
  "the feature shaderSubgroupUniformControlFlow, which the device lacks", 1)
