#include "plugins/vulkan2/spirv_limits.h"

namespace tvc::vulkan {

spirv::Limits spirv_limits(const VkPhysicalDeviceLimits& l, const VkPhysicalDeviceFeatures& features) {
  spirv::Limits limits;
  const auto set = [&](GPU_SHADER_TYPE stage, spirv::Limit input, spirv::Limit output) {
    limits.stages[stage].input_components = input;
    limits.stages[stage].output_components = output;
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
  limits.stages[GPU_SHADER_PIXEL].output_locations = {l.maxFragmentOutputAttachments, "maxFragmentOutputAttachments"};
  // A device without the features has limits of 0, and the modules of most compilers declare both arrays.
  if (features.shaderClipDistance) limits.clip_distances = {l.maxClipDistances, "maxClipDistances"};
  if (features.shaderCullDistance) limits.cull_distances = {l.maxCullDistances, "maxCullDistances"};
  if (features.shaderClipDistance && features.shaderCullDistance) {
    limits.combined_clip_and_cull_distances = {l.maxCombinedClipAndCullDistances, "maxCombinedClipAndCullDistances"};
  }
  limits.push_constant_bytes = {l.maxPushConstantsSize, "maxPushConstantsSize"};
  return limits;
}

}  // namespace tvc::vulkan
