// Ray-tracing pipelines, their shader binding tables, and the dispatch.

#include <cstring>

#include "core/render/gpu_program_data.h"
#include "plugins/vulkan2/plugin.h"

namespace tvc::vulkan {
namespace {

using Group = VkRayTracingShaderGroupCreateInfoKHR;

struct GroupKind {
  VkShaderStageFlagBits stage;
  VkRayTracingShaderGroupTypeKHR type;
  uint32_t Group::*shader;
};

/// Every stage makes a group of its own, in this order. The binding table holds those of the first three kinds.
constexpr GroupKind kGroupKinds[] = {
    {VK_SHADER_STAGE_RAYGEN_BIT_KHR, VK_RAY_TRACING_SHADER_GROUP_TYPE_GENERAL_KHR, &Group::generalShader},
    {VK_SHADER_STAGE_MISS_BIT_KHR, VK_RAY_TRACING_SHADER_GROUP_TYPE_GENERAL_KHR, &Group::generalShader},
    {VK_SHADER_STAGE_CLOSEST_HIT_BIT_KHR, VK_RAY_TRACING_SHADER_GROUP_TYPE_TRIANGLES_HIT_GROUP_KHR,
     &Group::closestHitShader},
    {VK_SHADER_STAGE_ANY_HIT_BIT_KHR, VK_RAY_TRACING_SHADER_GROUP_TYPE_TRIANGLES_HIT_GROUP_KHR, &Group::anyHitShader},
    {VK_SHADER_STAGE_INTERSECTION_BIT_KHR, VK_RAY_TRACING_SHADER_GROUP_TYPE_PROCEDURAL_HIT_GROUP_KHR,
     &Group::intersectionShader},
};

VkResult create_pipeline(const vk_raytracing_data& scene, std::span<const ShaderStage> program, RayPipeline& pipeline) {
  std::vector<VkPipelineShaderStageCreateInfo> stages;
  std::vector<Group> groups;
  for (const GroupKind& kind : kGroupKinds) {
    for (const ShaderStage& stage : program) {
      if (stage.stage != kind.stage) continue;
      Group group{VK_STRUCTURE_TYPE_RAY_TRACING_SHADER_GROUP_CREATE_INFO_KHR,
                  nullptr,
                  kind.type,
                  VK_SHADER_UNUSED_KHR,
                  VK_SHADER_UNUSED_KHR,
                  VK_SHADER_UNUSED_KHR,
                  VK_SHADER_UNUSED_KHR};
      group.*kind.shader = count_of(stages);
      groups.push_back(group);
      stages.push_back(stage.create_info());
      pipeline.groups.push_back(stage.stage);
    }
  }
  if (groups.empty() || pipeline.groups[0] != VK_SHADER_STAGE_RAYGEN_BIT_KHR) return VK_ERROR_INITIALIZATION_FAILED;
  const VkRayTracingPipelineCreateInfoKHR info{.sType = VK_STRUCTURE_TYPE_RAY_TRACING_PIPELINE_CREATE_INFO_KHR,
                                               .stageCount = count_of(stages),
                                               .pStages = stages.data(),
                                               .groupCount = count_of(groups),
                                               .pGroups = groups.data(),
                                               .maxPipelineRayRecursionDepth = scene.recursion_depth,
                                               .layout = pipeline.layout->pipeline_layout.get()};
  const vk_logical_device& device = scene.device;
  VkPipeline handle = VK_NULL_HANDLE;
  const VkResult result = device.vk.vkCreateRayTracingPipelinesKHR(device.handle(), VK_NULL_HANDLE, VK_NULL_HANDLE, 1,
                                                                   &info, nullptr, &handle);
  if (result == VK_SUCCESS) pipeline.handle = Owned<VkPipeline>(handle, {device.handle(), device.vk.vkDestroyPipeline});
  return result;
}

bool create_binding_table(vk_raytracing_data& scene, const RayPipeline& pipeline) {
  vk_logical_device& device = scene.device;
  const auto& properties = device.gpu.extension_properties.ray_pipeline;
  const size_t handle_size = properties.shaderGroupHandleSize;
  std::vector<std::byte> handles(pipeline.groups.size() * handle_size);
  if (device.vk.vkGetRayTracingShaderGroupHandlesKHR(device.handle(), pipeline.handle.get(), 0,
                                                     count_of(pipeline.groups), handles.size(),
                                                     handles.data()) != VK_SUCCESS) {
    return false;
  }
  const auto groups_of = [&](size_t kind) {
    return static_cast<uint32_t>(std::ranges::count(pipeline.groups, kGroupKinds[kind].stage));
  };
  BindingTableLayout regions = lay_out_binding_table(properties, groups_of(0), groups_of(1), groups_of(2));
  Failure failure;
  auto table =
      vk_buffer_memory::create(device, regions.size + properties.shaderGroupBaseAlignment,
                               VK_BUFFER_USAGE_SHADER_DEVICE_ADDRESS_BIT | VK_BUFFER_USAGE_SHADER_BINDING_TABLE_BIT_KHR,
                               MemoryUse::kHostWrites, failure);
  if (!table) return false;

  const VkDeviceAddress base = align_up(table->address, properties.shaderGroupBaseAlignment);
  const std::byte* handle = handles.data();
  size_t kind = 0;
  for (VkStridedDeviceAddressRegionKHR* region : {&regions.ray_generation, &regions.miss, &regions.hit}) {
    region->deviceAddress += base;
    std::byte* destination = table->mapped + (region->deviceAddress - table->address);
    for (uint32_t i = 0, count = groups_of(kind++); i < count; ++i, handle += handle_size) {
      std::memcpy(destination + i * region->stride, handle, handle_size);
    }
    if (region->size == 0) *region = {};
  }
  scene.resources.binding_table = std::move(table);
  scene.resources.regions = regions;
  return true;
}

}  // namespace

int VulkanPLugin::vk_raytracing_set_ray_recursion_depth(size_t id, unsigned depth) {
  vk_raytracing_data* scene = raytracing_get(id);
  if (!scene) return 0;
  const uint32_t deepest = scene->device.gpu.extension_properties.ray_pipeline.maxRayRecursionDepth;
  scene->recursion_depth = std::min(depth, deepest);
  tracef("ray_recursion_depth set to %u (max: %u)", scene->recursion_depth, deepest);
  return 1;
}

int VulkanPLugin::vk_raytracing_pipeline_init(size_t raytracing_id, GpuPipelineStateData* state, int descriptor_set_id,
                                              int) {
  const vk_raytracing_data* scene = raytracing_get(raytracing_id);
  vk_pipeline* record = pipelines_.find(state);
  if (!scene || !record || &record->device != &scene->device) return 0;
  const auto refuse = [&](const char* reason) {
    tracef_error("pipeline object (%s) - %s. Pipeline build failed.", state->name.c_str(), reason);
    return 0;
  };
  const vk_descriptor_set* set = descriptor_sets_.find(descriptor_set_id);
  if (!set || &set->device != &scene->device) return refuse("descriptor set is invalid");
  if (!set->layout()) return refuse("descriptorset has an invalid pipeline layout");
  const auto* program = part_of<vk_gpu_program>(state->gpu_program);
  if (!program || &program->device != &scene->device) return refuse("invalid GPU program");
  if (const std::string mismatch = find_mismatch(*set->layout(), program->stages); !mismatch.empty())
    return refuse(mismatch.c_str());

  auto pipeline = std::make_shared<RayPipeline>(set->layout());
  if (const VkResult result = create_pipeline(*scene, program->stages, *pipeline); result != VK_SUCCESS) {
    tracef_error("raytracing pipeline (%s) creation failed (err: %s).", state->name.c_str(), vk_err_to_str(result));
    return 0;
  }
  record->graphics.reset();
  record->rays = std::move(pipeline);
  return 1;
}

int VulkanPLugin::vk_raytracing_pipeline_bind(GpuCommandList* list, GpuPipelineStateData* state) {
  const vk_pipeline* record = pipelines_.find(state);
  if (!record) return 0;
  if (!record->rays) {
    tracef_error(record->graphics ? "%s is a graphics pipeline, raytracing pipeline expected. Bound failed."
                                  : "%s is an invalid raytracing pipeline. Bound failed.",
                 state->name.c_str());
    return 0;
  }
  vk_command_buffer* commands = recording(record->device, list);
  if (!commands) return 0;
  record->device.vk.vkCmdBindPipeline(commands->handle(), VK_PIPELINE_BIND_POINT_RAY_TRACING_KHR,
                                      record->rays->handle.get());
  commands->keep(record->rays);
  commands->bound.ray_pipeline = true;
  return 1;
}

int VulkanPLugin::vk_raytracing_shader_binding_table_init(size_t raytracing_id, GpuPipelineStateData* state) {
  vk_raytracing_data* scene = raytracing_get(raytracing_id);
  const vk_pipeline* record = pipelines_.find(state);
  return scene && record && record->rays && &record->device == &scene->device &&
         create_binding_table(*scene, *record->rays);
}

int VulkanPLugin::vk_raytracing_raytrace(GpuCommandList* list, size_t raytracing_id, unsigned width, unsigned height,
                                         GpuRenderTarget*, size_t) {
  const vk_raytracing_data* scene = raytracing_get(raytracing_id);
  vk_command_buffer* commands = scene && scene->resources.binding_table ? recording(scene->device, list) : nullptr;
  if (!commands) return 0;
  if (commands->pass() || !commands->bound.ray_pipeline || !commands->bound.ray_descriptors) {
    scene->device.complain_once(
        "raytrace skipped: it needs a bound pipeline and descriptor set, outside any render pass.");
    return 0;
  }
  commands->fill_push_constants(*commands->bound.ray_descriptors);
  const BindingTableLayout& regions = scene->resources.regions;
  constexpr VkStridedDeviceAddressRegionKHR kNoCallables{};
  scene->device.vk.vkCmdTraceRaysKHR(commands->handle(), &regions.ray_generation, &regions.miss, &regions.hit,
                                     &kNoCallables, width, height, 1);
  // A pass later in this buffer may sample what the rays have written.
  full_barrier(scene->device.vk, commands->handle());
  commands->keep(scene->resources.binding_table);
  return 1;
}

}  // namespace tvc::vulkan
