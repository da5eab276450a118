#include "plugins/vulkan2/spirv_limits.h"

namespace tvc::vulkan {
namespace {

using K = spirv::ResourceKind;
using spirv::kind_bit;

/// The descriptors that a device counts for each stage, by the kinds of resource that take them.
std::vector<spirv::ResourceLimit> per_stage_resources(const VkPhysicalDeviceLimits& l) {
  constexpr std::uint32_t kAll = (1u << spirv::kNumResourceKinds) - 1;
  return {
      {{l.maxPerStageDescriptorSamplers, "maxPerStageDescriptorSamplers"},
       kind_bit(K::kSampler) | kind_bit(K::kCombinedImageSampler),
       "samplers"},
      {{l.maxPerStageDescriptorSampledImages, "maxPerStageDescriptorSampledImages"},
       kind_bit(K::kSampledImage) | kind_bit(K::kCombinedImageSampler) | kind_bit(K::kUniformTexelBuffer),
       "sampled images"},
      {{l.maxPerStageDescriptorUniformBuffers, "maxPerStageDescriptorUniformBuffers"},
       kind_bit(K::kUniformBuffer),
       "uniform buffers"},
      {{l.maxPerStageDescriptorStorageBuffers, "maxPerStageDescriptorStorageBuffers"},
       kind_bit(K::kStorageBuffer),
       "storage buffers"},
      {{l.maxPerStageDescriptorStorageImages, "maxPerStageDescriptorStorageImages"},
       kind_bit(K::kStorageImage) | kind_bit(K::kStorageTexelBuffer),
       "storage images"},
      {{l.maxPerStageDescriptorInputAttachments, "maxPerStageDescriptorInputAttachments"},
       kind_bit(K::kInputAttachment),
       "input attachments"},
      {{l.maxPerStageResources, "maxPerStageResources"}, kAll & ~kind_bit(K::kAtomicCounter), "resources"},
  };
}

}  // namespace

spirv::Limits spirv_limits(const VkPhysicalDeviceLimits& l, const VkPhysicalDeviceFeatures& features) {
  spirv::Limits limits;
  const auto set = [&](GPU_SHADER_TYPE stage, spirv::Limit input, spirv::Limit output) {
    limits.stages[stage].input_components = input;
    limits.stages[stage].output_components = output;
    limits.stages[stage].resources = per_stage_resources(l);
  };
  limits.stages[GPU_SHADER_VERTEX].input_locations = {l.maxVertexInputAttributes, "maxVertexInputAttributes"};
  set(GPU_SHADER_VERTEX, {}, {l.maxVertexOutputComponents, "maxVertexOutputComponents"});
  set(GPU_SHADER_TESS_CONTROL,
      {l.maxTessellationControlPerVertexInputComponents, "maxTessellationControlPerVertexInputComponents"},
      {l.maxTessellationControlPerVertexOutputComponents, "maxTessellationControlPerVertexOutputComponents"});
  set(GPU_SHADER_TESS_EVAL, {l.maxTessellationEvaluationInputComponents, "maxTessellationEvaluationInputComponents"},
      {l.maxTessellationEvaluationOutputComponents, "maxTessellationEvaluationOutputComponents"});
  set(GPU_SHADER_GEOMETRY, {l.maxGeometryInputComponents, "maxGeometryInputComponents"},
      {l.maxGeometryOutputComponents, "maxGeometryOutputComponents"});
  set(GPU_SHADER_PIXEL, {l.maxFragmentInputComponents, "maxFragmentInputComponents"}, {});
  set(GPU_SHADER_COMPUTE, {}, {});
  limits.stages[GPU_SHADER_PIXEL].output_locations = {l.maxFragmentOutputAttachments, "maxFragmentOutputAttachments"};
  limits.stages[GPU_SHADER_PIXEL].output_resources = {l.maxFragmentCombinedOutputResources,
                                                      "maxFragmentCombinedOutputResources"};
  spirv::StageLimits& control = limits.stages[GPU_SHADER_TESS_CONTROL];
  control.patch_output_components = {l.maxTessellationControlPerPatchOutputComponents,
                                     "maxTessellationControlPerPatchOutputComponents"};
  control.total_output_components = {l.maxTessellationControlTotalOutputComponents,
                                     "maxTessellationControlTotalOutputComponents"};
  // A device without the features has limits of 0, and the modules of most compilers declare both arrays.
  if (features.shaderClipDistance) limits.clip_distances = {l.maxClipDistances, "maxClipDistances"};
  if (features.shaderCullDistance) limits.cull_distances = {l.maxCullDistances, "maxCullDistances"};
  if (features.shaderClipDistance && features.shaderCullDistance) {
    limits.combined_clip_and_cull_distances = {l.maxCombinedClipAndCullDistances, "maxCombinedClipAndCullDistances"};
  }
  limits.push_constant_bytes = {l.maxPushConstantsSize, "maxPushConstantsSize"};
  limits.sample_mask_words = {l.maxSampleMaskWords, "maxSampleMaskWords"};
  limits.patch_vertices = {l.maxTessellationPatchSize, "maxTessellationPatchSize"};
  limits.geometry_output_vertices = {l.maxGeometryOutputVertices, "maxGeometryOutputVertices"};
  limits.geometry_invocations = {l.maxGeometryShaderInvocations, "maxGeometryShaderInvocations"};
  limits.geometry_total_output_components = {l.maxGeometryTotalOutputComponents, "maxGeometryTotalOutputComponents"};
  // The renderer enables no transform feedback, without which a geometry stage has no stream of its own to name.
  limits.vertex_streams = {0, "maxTransformFeedbackStreams"};
  constexpr const char* kWorkGroupSize[] = {"maxComputeWorkGroupSize[0]", "maxComputeWorkGroupSize[1]",
                                            "maxComputeWorkGroupSize[2]"};
  for (int axis = 0; axis < 3; ++axis)
    limits.work_group_size[axis] = {l.maxComputeWorkGroupSize[axis], kWorkGroupSize[axis]};
  limits.work_group_invocations = {l.maxComputeWorkGroupInvocations, "maxComputeWorkGroupInvocations"};
  limits.shared_memory_bytes = {l.maxComputeSharedMemorySize, "maxComputeSharedMemorySize"};
  limits.texel_offsets = {l.minTexelOffset, l.maxTexelOffset, "minTexelOffset", "maxTexelOffset"};
  limits.gather_offsets = {l.minTexelGatherOffset, l.maxTexelGatherOffset, "minTexelGatherOffset",
                           "maxTexelGatherOffset"};
  return limits;
}

}  // namespace tvc::vulkan
