#pragma once

// The renderer interface's enumerations in Vulkan's terms. Each function takes any number.

#include <vulkan/vulkan_core.h>

#include "core/render/renderer_types.h"

namespace tvc::vulkan {

/// The format that holds such pixels on the GPU. Hardly any GPU has three-channel formats, so they get a fourth.
VkFormat vk_pixel_format(PIXEL_FORMAT format);

/// Line loops, fans and quads become triangle lists.
VkPrimitiveTopology vk_topology(PRIMITIVE_TYPE type);
VkPolygonMode vk_polygon_mode(RENDERER_POLYGON_MODE mode);
VkCullModeFlags vk_cull_mode(RENDERER_POLYGON_FACE face);
/// The constant and the saturating factors become zero.
VkBlendFactor vk_blend_factor(RENDERER_BLEND_FACTOR factor);
VkCompareOp vk_compare_op(RENDERER_CMP_FUNC function);
/// VK_SHADER_STAGE_ALL for what is no stage.
VkShaderStageFlagBits vk_shader_stage(GPU_SHADER_TYPE stage);
/// The stage as messages name it ("Pixel"); "" for what is no stage.
const char* stage_name(VkShaderStageFlagBits stage);

}  // namespace tvc::vulkan
