// Pipeline states: from a caller's description to a graphics pipeline.

#include "core/render/gpu_program_data.h"
#include "core/render/vertex.h"
#include "plugins/vulkan2/conversions.h"
#include "plugins/vulkan2/plugin.h"

namespace tvc::vulkan {
namespace {

constexpr VkFormat kVec4 = VK_FORMAT_R32G32B32A32_SFLOAT;
constexpr VkVertexInputAttributeDescription kVertexAttributes[] = {
    {0, 0, kVec4, offsetof(Vertex, position)},
    {1, 0, kVec4, offsetof(Vertex, uv0)},
    {2, 0, kVec4, offsetof(Vertex, normal)},
    {3, 0, kVec4, offsetof(Vertex, color)},
};

constexpr VkShaderStageFlags kTessellationStages =
    VK_SHADER_STAGE_TESSELLATION_CONTROL_BIT | VK_SHADER_STAGE_TESSELLATION_EVALUATION_BIT;
constexpr VkShaderStageFlags kMeshStages = VK_SHADER_STAGE_TASK_BIT_NV | VK_SHADER_STAGE_MESH_BIT_NV;

/// The program's stages, each from the module that was loaded last. Tessellation is dropped where the GPU has none.
std::vector<ShaderStage> graphics_stages(const vk_gpu_program& program) {
  std::vector<ShaderStage> stages;
  for (const ShaderStage& stage : program.stages) {
    if ((stage.stage & kTessellationStages) && !program.device.gpu.core_features.tessellationShader) continue;
    std::erase_if(stages, [&](const ShaderStage& earlier) { return earlier.stage == stage.stage; });
    stages.push_back(stage);
  }
  return stages;
}

/// Whether these stages make a graphics pipeline on this device.
bool can_run(const vk_logical_device& device, VkShaderStageFlags stages) {
  stages &= ~VK_SHADER_STAGE_FRAGMENT_BIT;
  if (stages & VK_SHADER_STAGE_MESH_BIT_NV) return device.abilities.mesh_shaders && (stages & ~kMeshStages) == 0;
  if (device.gpu.core_features.geometryShader) stages &= ~VK_SHADER_STAGE_GEOMETRY_BIT;
  return stages == VK_SHADER_STAGE_VERTEX_BIT || stages == (VK_SHADER_STAGE_VERTEX_BIT | kTessellationStages);
}

/// Changes what the GPU or the program cannot do.
void reconcile(GpuPipelineStateData& state, const VkPhysicalDeviceFeatures& features, VkShaderStageFlags stages) {
  if (stages & kTessellationStages) {
    state.primitive_type = PRIMITIVE_PATCHES;
  } else if (state.primitive_type == PRIMITIVE_PATCHES) {
    state.primitive_type = PRIMITIVE_TRIANGLES;
  }
  if (!features.fillModeNonSolid) state.fill_mode = POLYGON_MODE_FILL;
}

void describe(const GpuPipelineStateData& state, const vk_logical_device& device,
              GraphicsPipeline::Description& description) {
  const VkPhysicalDeviceFeatures& features = device.gpu.core_features;
  const auto [thinnest, widest] = device.gpu.properties.limits.lineWidthRange;
  if (state.has_vertex_binding && !(description.stage_mask() & kMeshStages)) {
    description.vertex_stride = sizeof(Vertex);
    description.attributes = kVertexAttributes;
  }
  description.topology = vk_topology(state.primitive_type);
  description.polygon_mode = vk_polygon_mode(state.fill_mode);
  description.dynamic_polygon_mode = device.abilities.dynamic_polygon_mode;
  description.cull_mode = vk_cull_mode(state.cull_mode);
  description.front_face = state.ccw ? VK_FRONT_FACE_COUNTER_CLOCKWISE : VK_FRONT_FACE_CLOCKWISE;
  if (features.wideLines) description.line_width = std::clamp(state.line_width, thinnest, widest);
  description.blend = {.blendEnable = state.blending,
                       .srcColorBlendFactor = vk_blend_factor(state.src_color_factor),
                       .dstColorBlendFactor = vk_blend_factor(state.dst_color_factor)};
  description.depth_test = state.depth_test;
  description.depth_write = !state.depth_read_only;
  description.depth_compare = vk_compare_op(state.depth_func);
  description.stencil_test = state.stencil_test;
  if (state.sample_shading && features.sampleRateShading)
    description.min_sample_shading = std::clamp(state.min_sample_shading, 0.0f, 1.0f);
}

/// The pass that a pipeline is first built for.
std::optional<Pass> intended_pass(const vk_logical_device& device, const RenderTargetData_vk* target,
                                  bool dynamic_rendering) {
  if (dynamic_rendering && !device.abilities.dynamic_rendering) return std::nullopt;
  if (target && &target->device == &device) return target->pass;
  if (!device.presenter) return std::nullopt;
  return dynamic_rendering ? device.presenter->swapchain().dynamic_pass() : device.presenter->swapchain().pass();
}

}  // namespace

GpuPipelineStateData* VulkanPLugin::pipeline_state_create(RendererGpu* gpu) {
  vk_logical_device* device = device_of(gpu);
  if (!device) return nullptr;
  auto pipeline = std::make_unique<vk_pipeline>(*device);
  const int id = pipeline->handle.id;
  return handle_of(pipelines_.add(id, std::move(pipeline)));
}

int VulkanPLugin::pipeline_state_kill(GpuPipelineStateData* state) { return state && pipelines_.erase(state->id); }

int VulkanPLugin::pipeline_state_killall(RendererGpu* gpu) {
  pipelines_.erase_all(device_of(gpu));
  return device_of(gpu) != nullptr;
}

size_t VulkanPLugin::pipeline_state_get_num(RendererGpu* gpu) { return pipelines_.of(device_of(gpu)).size(); }

GpuPipelineStateData* VulkanPLugin::pipeline_state_get_by_index(RendererGpu* gpu, size_t index) {
  return handle_of(pipelines_.at(device_of(gpu), index));
}

GpuPipelineStateData* VulkanPLugin::pipeline_state_get(int id) { return handle_of(pipelines_.find(id)); }

int VulkanPLugin::pipeline_state_init(GpuPipelineStateData* state) { return pipeline_state_init_v2(state, 0); }

int VulkanPLugin::pipeline_state_init_v2(GpuPipelineStateData* state, int descriptor_set) {
  return pipeline_state_init_v3(state, descriptor_set, 0);
}

int VulkanPLugin::pipeline_state_init_v3(GpuPipelineStateData* state, int descriptor_set, int render_target) {
  return pipeline_state_init_v4(state, descriptor_set, render_target, false);
}

int VulkanPLugin::pipeline_state_init_v4(GpuPipelineStateData* state, int descriptor_set, int render_target,
                                         bool dynamic_rendering) {
  vk_pipeline* record = pipelines_.find(state);
  if (!record) return 0;
  // Whatever this build's outcome, the state no longer stands for a pipeline made from its earlier attributes.
  record->graphics.reset();
  record->refused = true;
  const auto refuse = [&](const char* reason) {
    tracef_error("pipeline %s %s. Pipeline build failed.", state->name.c_str(), reason);
    return 0;
  };
  vk_logical_device& device = record->device;
  vk_descriptor_set* set = descriptor_sets_.find(descriptor_set);
  if (!set) return refuse("- descriptorset is invalid");
  if (!set->layout()) return refuse("- descriptorset has an invalid pipeline layout");
  if (&set->device != &device) return refuse("descriptorset have a different logical device");

  GraphicsPipeline::Description description{.name = state->name, .layout = set->layout()};
  const auto* program = part_of<vk_gpu_program>(state->gpu_program);
  if (program && &program->device == &device) description.stages = graphics_stages(*program);
  if (!can_run(device, description.stage_mask())) return refuse("- invalid GPU program");
  if (const std::string mismatch = find_mismatch(*set->layout(), description.stages); !mismatch.empty())
    return refuse(("- " + mismatch).c_str());
  if (const std::string mismatch = find_interface_mismatch(description.stages); !mismatch.empty())
    return refuse(("- " + mismatch).c_str());
  for (const ShaderStage& stage : description.stages) {
    const std::string unserved = set->show_placeholders_to(stage_name(stage.stage), stage.uses.resources);
    if (!unserved.empty()) return refuse(("- " + unserved).c_str());
  }
  const auto pass =
      intended_pass(device, RenderTargetData_vk::of(gpu_render_target_get(render_target)), dynamic_rendering);
  if (!pass) return refuse("- invalid render pass");
  if (const std::string mismatch = find_output_mismatch(description.stages, pass->format.color_count);
      !mismatch.empty())
    return refuse(("- " + mismatch).c_str());

  reconcile(*state, device.gpu.core_features, description.stage_mask());
  describe(*state, device, description);
  if (const std::string mismatch = find_vertex_input_mismatch(description); !mismatch.empty())
    return refuse(("- " + mismatch).c_str());
  if (const std::string mismatch = find_point_size_mismatch(
          description.stages, description.topology, device.gpu.core_features.shaderTessellationAndGeometryPointSize);
      !mismatch.empty())
    return refuse(("- " + mismatch).c_str());
  record->rays.reset();
  record->graphics = std::make_shared<GraphicsPipeline>(device, std::move(description));
  if (!record->graphics->for_pass(*pass)) {
    record->graphics.reset();
    return 0;
  }
  record->refused = false;
  tracef_debug("pipeline %s successfully created.", state->name.c_str());
  return 1;
}

int VulkanPLugin::pipeline_state_bind(GpuPipelineStateData* state) {
  const vk_pipeline* record = pipelines_.find(state);
  if (!record || !record->device.active) return 0;
  if (record->rays) {
    tracef_error("%s is a raytracing pipeline, graphics pipeline expected. Bound failed.", state->name.c_str());
    return 0;
  }
  // Without a pipeline of its own, the state still takes the place of the one that was bound: draws meant for it
  // must not draw with another.
  return record->device.active->bind(
      record->graphics, record->refused ? "draw skipped: the pipeline that was bound last could not be built."
                                        : "draw skipped: the pipeline that was bound last was never built.");
}

}  // namespace tvc::vulkan
