#pragma once

#include "core/render/shader_check/shader_check.h"
#include "plugins/vulkan2/descriptor_set.h"
#include "plugins/vulkan2/render_pass.h"

namespace tvc::vulkan {

/// One stage of a program.
struct ShaderStage {
  /// `code` is checked SPIR-V; `stage` holds its stage and entry point.
  static VkResult create(vk_logical_device& device, std::span<const uint32_t> code, ShaderStage& stage);

  VkPipelineShaderStageCreateInfo create_info() const;

  VkShaderStageFlagBits stage;
  std::string entry_point = "main";
  std::shared_ptr<Owned<VkShaderModule>> module;
  spirv::EntryPoint uses;  ///< What the code reads and writes of a pipeline's layout, and its inputs and outputs.
};

/// Why a pipeline of these stages must not be made with `layout`, or an empty text. Drivers do not check, and may
/// crash: each descriptor that a stage uses must be in the layout's one set, of a type that serves it, with as many
/// elements and shown to that stage, and push constants need a range for the stage that holds all that it reads.
std::string find_mismatch(const SetLayout& layout, std::span<const ShaderStage> stages);

/// Why the stages of a graphics pipeline do not fit together, or an empty text: a driver may crash on a stage that
/// reads an input that the stage before it does not write, or writes with components of another kind.
std::string find_interface_mismatch(std::span<const ShaderStage> stages);

/// Why the points that the last of `stages` before the rasteriser gives have no size that the device takes, or an
/// empty text: a vertex stage that is last, drawn with `topology` of points, must write PointSize; with
/// `point_size_feature` (shaderTessellationAndGeometryPointSize) a geometry or tessellation evaluation stage that
/// emits points must write it, and without it must not.
std::string find_point_size_mismatch(std::span<const ShaderStage> stages, VkPrimitiveTopology topology,
                                     bool point_size_feature);

/// Why the pixel stage among `stages` writes outputs of which none reaches one of `colors` colour attachments, or an
/// empty text. A driver may crash drawing such a stage, which nothing would see.
std::string find_output_mismatch(std::span<const ShaderStage> stages, uint32_t colors);

/// The descriptor types that can serve a resource of the kind.
std::span<const VkDescriptorType> descriptor_types(spirv::ResourceKind kind);
/// A descriptor type as messages name it ("a uniform buffer").
const char* describe(VkDescriptorType type);

/// A graphics pipeline that can be bound in any pass. Vulkan ties a pipeline to one PassFormat, so there is a
/// variant for each format that it is used with, made at the first use.
class GraphicsPipeline {
 public:
  struct Description {
    std::string name;
    std::shared_ptr<const SetLayout> layout;
    std::vector<ShaderStage> stages;
    uint32_t vertex_stride = 0;                                     ///< 0 for no vertex input.
    std::span<const VkVertexInputAttributeDescription> attributes;  ///< A constant table.
    VkPrimitiveTopology topology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST;
    VkPolygonMode polygon_mode = VK_POLYGON_MODE_FILL;
    bool dynamic_polygon_mode = false;
    VkCullModeFlags cull_mode = VK_CULL_MODE_NONE;
    VkFrontFace front_face = VK_FRONT_FACE_COUNTER_CLOCKWISE;
    float line_width = 1.0f;
    VkPipelineColorBlendAttachmentState blend{};  ///< Without the write mask: all channels are written.
    bool depth_test = false;
    bool depth_write = false;
    VkCompareOp depth_compare = VK_COMPARE_OP_LESS;
    bool stencil_test = false;
    std::optional<float> min_sample_shading;

    /// The bits of all stages.
    VkShaderStageFlags stage_mask() const;
    /// Whether the code of some stage reads or writes a descriptor, which ties draws to a set of the layout.
    bool reads_descriptors() const;
  };

  GraphicsPipeline(vk_logical_device& device, Description description)
      : device_(device), description_(std::move(description)) {}

  const Description& description() const { return description_; }
  /// Null, logged once, if the variant cannot be made.
  VkPipeline for_pass(const Pass& pass);

 private:
  VkResult build(const Pass& pass, VkPipeline& pipeline) const;

  vk_logical_device& device_;
  Description description_;
  std::vector<std::pair<PassFormat, Owned<VkPipeline>>> variants_;
};

/// Why the vertex stage of `description` reads an input that its vertex input does not give, or with components of
/// another kind, or an empty text. A driver reads such an input from memory that no buffer backs.
std::string find_vertex_input_mismatch(const GraphicsPipeline::Description& description);

}  // namespace tvc::vulkan
