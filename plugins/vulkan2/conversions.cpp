#include "plugins/vulkan2/conversions.h"

#include <utility>

#include "core/render/gpu_program_data.h"

namespace tvc::vulkan {
namespace {

constexpr std::pair<PIXEL_FORMAT, VkFormat> kFormats[] = {
    {PIXEL_FORMAT_BGR_U8, VK_FORMAT_B8G8R8A8_UNORM},
    {PIXEL_FORMAT_BGRA_U8, VK_FORMAT_B8G8R8A8_UNORM},
    {PIXEL_FORMAT_RGB_F32, VK_FORMAT_R32G32B32A32_SFLOAT},
    {PIXEL_FORMAT_RGBA_F32, VK_FORMAT_R32G32B32A32_SFLOAT},
    {PIXEL_FORMAT_R_F32, VK_FORMAT_R32_SFLOAT},
    {PIXEL_FORMAT_R_U8, VK_FORMAT_R8_UNORM},
    {PIXEL_FORMAT_RG_U8, VK_FORMAT_R8G8_UNORM},
};

constexpr std::pair<PRIMITIVE_TYPE, VkPrimitiveTopology> kTopologies[] = {
    {PRIMITIVE_TRIANGLE_STRIP, VK_PRIMITIVE_TOPOLOGY_TRIANGLE_STRIP},
    {PRIMITIVE_LINES, VK_PRIMITIVE_TOPOLOGY_LINE_LIST},
    {PRIMITIVE_LINE_STRIP, VK_PRIMITIVE_TOPOLOGY_LINE_STRIP},
    {PRIMITIVE_LINES_ADJACENCY, VK_PRIMITIVE_TOPOLOGY_LINE_LIST_WITH_ADJACENCY},
    {PRIMITIVE_LINE_STRIP_ADJACENCY, VK_PRIMITIVE_TOPOLOGY_LINE_STRIP_WITH_ADJACENCY},
    {PRIMITIVE_PATCHES, VK_PRIMITIVE_TOPOLOGY_PATCH_LIST},
    {PRIMITIVE_POINTS, VK_PRIMITIVE_TOPOLOGY_POINT_LIST},
};

constexpr std::pair<RENDERER_POLYGON_MODE, VkPolygonMode> kPolygonModes[] = {
    {POLYGON_MODE_POINT, VK_POLYGON_MODE_POINT},
    {POLYGON_MODE_LINE, VK_POLYGON_MODE_LINE},
};

constexpr std::pair<RENDERER_POLYGON_FACE, VkCullModeFlagBits> kCullModes[] = {
    {POLYGON_FACE_BACK, VK_CULL_MODE_BACK_BIT},
    {POLYGON_FACE_FRONT, VK_CULL_MODE_FRONT_BIT},
    {POLYGON_FACE_FRONT_AND_BACK, VK_CULL_MODE_FRONT_AND_BACK},
};

constexpr std::pair<RENDERER_BLEND_FACTOR, VkBlendFactor> kBlendFactors[] = {
    {BLEND_ONE, VK_BLEND_FACTOR_ONE},
    {BLEND_SRC_ALPHA, VK_BLEND_FACTOR_SRC_ALPHA},
    {BLEND_ONE_MINUS_DST_ALPHA, VK_BLEND_FACTOR_ONE_MINUS_DST_ALPHA},
    {BLEND_ONE_MINUS_DST_COLOR, VK_BLEND_FACTOR_ONE_MINUS_DST_COLOR},
    {BLEND_ONE_MINUS_SRC_ALPHA, VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA},
    {BLEND_DST_COLOR, VK_BLEND_FACTOR_DST_COLOR},
    {BLEND_DST_ALPHA, VK_BLEND_FACTOR_DST_ALPHA},
    {BLEND_SRC_COLOR, VK_BLEND_FACTOR_SRC_COLOR},
    {BLEND_ONE_MINUS_SRC_COLOR, VK_BLEND_FACTOR_ONE_MINUS_SRC_COLOR},
};

constexpr std::pair<RENDERER_CMP_FUNC, VkCompareOp> kCompareOps[] = {
    {CMP_NEVER, VK_COMPARE_OP_NEVER},     {CMP_LESS, VK_COMPARE_OP_LESS},
    {CMP_GREATER, VK_COMPARE_OP_GREATER}, {CMP_GEQUAL, VK_COMPARE_OP_GREATER_OR_EQUAL},
    {CMP_EQUAL, VK_COMPARE_OP_EQUAL},     {CMP_NOTEQUAL, VK_COMPARE_OP_NOT_EQUAL},
    {CMP_ALWAYS, VK_COMPARE_OP_ALWAYS},
};

constexpr std::pair<GPU_SHADER_TYPE, VkShaderStageFlagBits> kShaderStages[] = {
    {GPU_SHADER_VERTEX, VK_SHADER_STAGE_VERTEX_BIT},
    {GPU_SHADER_PIXEL, VK_SHADER_STAGE_FRAGMENT_BIT},
    {GPU_SHADER_GEOMETRY, VK_SHADER_STAGE_GEOMETRY_BIT},
    {GPU_SHADER_TESS_CONTROL, VK_SHADER_STAGE_TESSELLATION_CONTROL_BIT},
    {GPU_SHADER_TESS_EVAL, VK_SHADER_STAGE_TESSELLATION_EVALUATION_BIT},
    {GPU_SHADER_COMPUTE, VK_SHADER_STAGE_COMPUTE_BIT},
    {GPU_SHADER_MESH, VK_SHADER_STAGE_MESH_BIT_NV},
    {GPU_SHADER_TASK, VK_SHADER_STAGE_TASK_BIT_NV},
    {GPU_SHADER_RAY_GENERATION, VK_SHADER_STAGE_RAYGEN_BIT_KHR},
    {GPU_SHADER_ANY_HIT, VK_SHADER_STAGE_ANY_HIT_BIT_KHR},
    {GPU_SHADER_CLOSEST_HIT, VK_SHADER_STAGE_CLOSEST_HIT_BIT_KHR},
    {GPU_SHADER_MISS, VK_SHADER_STAGE_MISS_BIT_KHR},
    {GPU_SHADER_INTERSECTION, VK_SHADER_STAGE_INTERSECTION_BIT_KHR},
};

template <typename Key, typename Value, size_t Count>
Value convert(const std::pair<Key, Value> (&table)[Count], Key key, Value otherwise) {
  for (const auto& [from, to] : table) {
    if (from == key) return to;
  }
  return otherwise;
}

}  // namespace

VkFormat vk_pixel_format(PIXEL_FORMAT format) { return convert(kFormats, format, VK_FORMAT_R8G8B8A8_UNORM); }

VkPrimitiveTopology vk_topology(PRIMITIVE_TYPE type) {
  return convert(kTopologies, type, VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST);
}

VkPolygonMode vk_polygon_mode(RENDERER_POLYGON_MODE mode) { return convert(kPolygonModes, mode, VK_POLYGON_MODE_FILL); }

VkCullModeFlags vk_cull_mode(RENDERER_POLYGON_FACE face) { return convert(kCullModes, face, VK_CULL_MODE_NONE); }

VkBlendFactor vk_blend_factor(RENDERER_BLEND_FACTOR factor) {
  return convert(kBlendFactors, factor, VK_BLEND_FACTOR_ZERO);
}

VkCompareOp vk_compare_op(RENDERER_CMP_FUNC function) {
  return convert(kCompareOps, function, VK_COMPARE_OP_LESS_OR_EQUAL);
}

VkShaderStageFlagBits vk_shader_stage(GPU_SHADER_TYPE stage) {
  return convert(kShaderStages, stage, VK_SHADER_STAGE_ALL);
}

const char* stage_name(VkShaderStageFlagBits stage) {
  for (const auto& [type, bit] : kShaderStages) {
    if (bit == stage) return GpuProgramData::shader_type_to_string(type);
  }
  return "";
}

}  // namespace tvc::vulkan
