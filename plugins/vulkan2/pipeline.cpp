#include "plugins/vulkan2/pipeline.h"

#include <spirv/unified1/spirv.hpp>

#include "core/runtime/text.h"
#include "plugins/vulkan2/conversions.h"

namespace tvc::vulkan {
namespace {

using Kind = spirv::ResourceKind;
constexpr VkDescriptorType kUniformBuffers[] = {VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER,
                                                VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC,
                                                VK_DESCRIPTOR_TYPE_INLINE_UNIFORM_BLOCK};
constexpr VkDescriptorType kStorageBuffers[] = {VK_DESCRIPTOR_TYPE_STORAGE_BUFFER,
                                                VK_DESCRIPTOR_TYPE_STORAGE_BUFFER_DYNAMIC};
constexpr VkDescriptorType kCombinedImageSamplers[] = {VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER};
constexpr VkDescriptorType kSampledImages[] = {VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE,
                                               VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER};
constexpr VkDescriptorType kSamplers[] = {VK_DESCRIPTOR_TYPE_SAMPLER, VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER};
constexpr VkDescriptorType kStorageImages[] = {VK_DESCRIPTOR_TYPE_STORAGE_IMAGE};
constexpr VkDescriptorType kUniformTexelBuffers[] = {VK_DESCRIPTOR_TYPE_UNIFORM_TEXEL_BUFFER};
constexpr VkDescriptorType kStorageTexelBuffers[] = {VK_DESCRIPTOR_TYPE_STORAGE_TEXEL_BUFFER};
constexpr VkDescriptorType kInputAttachments[] = {VK_DESCRIPTOR_TYPE_INPUT_ATTACHMENT};
constexpr VkDescriptorType kAccelerationStructures[] = {VK_DESCRIPTOR_TYPE_ACCELERATION_STRUCTURE_KHR,
                                                        VK_DESCRIPTOR_TYPE_ACCELERATION_STRUCTURE_NV};

/// Where a stage runs in a graphics pipeline.
int rank_of(VkShaderStageFlagBits stage) {
  constexpr VkShaderStageFlagBits kOrder[] = {VK_SHADER_STAGE_TASK_BIT_NV,
                                              VK_SHADER_STAGE_MESH_BIT_NV,
                                              VK_SHADER_STAGE_VERTEX_BIT,
                                              VK_SHADER_STAGE_TESSELLATION_CONTROL_BIT,
                                              VK_SHADER_STAGE_TESSELLATION_EVALUATION_BIT,
                                              VK_SHADER_STAGE_GEOMETRY_BIT,
                                              VK_SHADER_STAGE_FRAGMENT_BIT};
  return static_cast<int>(std::ranges::find(kOrder, stage) - std::begin(kOrder));
}

}  // namespace

std::span<const VkDescriptorType> descriptor_types(spirv::ResourceKind kind) {
  switch (kind) {
    case Kind::kUniformBuffer:
      return kUniformBuffers;
    case Kind::kStorageBuffer:
      return kStorageBuffers;
    case Kind::kCombinedImageSampler:
      return kCombinedImageSamplers;
    case Kind::kSampledImage:
      return kSampledImages;
    case Kind::kSampler:
      return kSamplers;
    case Kind::kStorageImage:
      return kStorageImages;
    case Kind::kUniformTexelBuffer:
      return kUniformTexelBuffers;
    case Kind::kStorageTexelBuffer:
      return kStorageTexelBuffers;
    case Kind::kInputAttachment:
      return kInputAttachments;
    case Kind::kAccelerationStructure:
      return kAccelerationStructures;
    case Kind::kAtomicCounter:
      return {};
  }
  return {};
}

const char* describe(VkDescriptorType type) {
  switch (type) {
    case VK_DESCRIPTOR_TYPE_SAMPLER:
      return "a sampler";
    case VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER:
      return "a combined image sampler";
    case VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE:
      return "a sampled image";
    case VK_DESCRIPTOR_TYPE_STORAGE_IMAGE:
      return "a storage image";
    case VK_DESCRIPTOR_TYPE_UNIFORM_TEXEL_BUFFER:
      return "a uniform texel buffer";
    case VK_DESCRIPTOR_TYPE_STORAGE_TEXEL_BUFFER:
      return "a storage texel buffer";
    case VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER:
    case VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC:
      return "a uniform buffer";
    case VK_DESCRIPTOR_TYPE_STORAGE_BUFFER:
    case VK_DESCRIPTOR_TYPE_STORAGE_BUFFER_DYNAMIC:
      return "a storage buffer";
    case VK_DESCRIPTOR_TYPE_INPUT_ATTACHMENT:
      return "an input attachment";
    case VK_DESCRIPTOR_TYPE_INLINE_UNIFORM_BLOCK:
      return "an inline uniform block";
    case VK_DESCRIPTOR_TYPE_ACCELERATION_STRUCTURE_KHR:
    case VK_DESCRIPTOR_TYPE_ACCELERATION_STRUCTURE_NV:
      return "an acceleration structure";
    default:
      return "a descriptor of another kind";
  }
}

VkResult ShaderStage::create(vk_logical_device& device, std::span<const uint32_t> code, ShaderStage& stage) {
  const VkShaderModuleCreateInfo info{
      .sType = VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO, .codeSize = code.size_bytes(), .pCode = code.data()};
  stage.module = std::make_shared<Owned<VkShaderModule>>();
  return device.create(device.vk.vkCreateShaderModule, device.vk.vkDestroyShaderModule, info, *stage.module);
}

std::string find_mismatch(const SetLayout& layout, std::span<const ShaderStage> stages) {
  using utils::format;
  for (const ShaderStage& stage : stages) {
    const char* name = stage_name(stage.stage);
    if (stage.uses.push_constant_block) {
      const auto range = std::ranges::find_if(
          layout.ranges, [&](const VkPushConstantRange& given) { return (given.stageFlags & stage.stage) != 0; });
      if (range == layout.ranges.end()) {
        return format("the %s shader reads push constants, and the descriptor set has no range for its stage", name);
      }
      // A set has one range for each stage at most.
      const spirv::Extent read = stage.uses.push_constant_bytes;
      if (read.first < range->offset || read.end > uint64_t{range->offset} + range->size) {
        return format(
            "the %s shader reads push constants at bytes %llu to %llu, and the descriptor set's range for its stage "
            "holds bytes %u to %u",
            name, static_cast<unsigned long long>(read.first), static_cast<unsigned long long>(read.end - 1),
            range->offset, range->offset + range->size - 1);
      }
    }
    for (const spirv::Resource& resource : stage.uses.resources) {
      const auto given = std::ranges::find(layout.bindings, resource.binding, &VkDescriptorSetLayoutBinding::binding);
      if (resource.set != 0) {
        return format("the %s shader reads binding %u of set %u, and a pipeline has set 0 only", name, resource.binding,
                      resource.set);
      }
      if (given == layout.bindings.end()) {
        return format("the %s shader reads binding %u, which the descriptor set does not have", name, resource.binding);
      }
      const std::span<const VkDescriptorType> types = descriptor_types(resource.kind);
      if (std::ranges::find(types, given->descriptorType) == types.end()) {
        return format("the %s shader reads binding %u as %s, and the descriptor set has %s there", name,
                      resource.binding, types.empty() ? "an atomic counter" : describe(types[0]),
                      describe(given->descriptorType));
      }
      if (given->descriptorCount < resource.count) {
        return format("the %s shader reads %u elements of binding %u, and the descriptor set has %u", name,
                      resource.count, resource.binding, given->descriptorCount);
      }
      if ((given->stageFlags & stage.stage) == 0) {
        return format("the %s shader reads binding %u, which the descriptor set shows to stages 0x%X only", name,
                      resource.binding, given->stageFlags);
      }
      // The renderer's images have 2D views only: a view of another type at that binding fails each draw.
      const bool image = resource.kind == Kind::kCombinedImageSampler || resource.kind == Kind::kSampledImage ||
                         resource.kind == Kind::kStorageImage;
      if (image && resource.image && resource.image->dim != spv::Dim2D) {
        return format("the %s shader reads binding %u as %s images, and the renderer gives shaders 2D images only",
                      name, resource.binding, spirv::describe_dim(resource.image->dim));
      }
    }
  }
  return {};
}

std::string find_interface_mismatch(std::span<const ShaderStage> stages) {
  std::vector<const spirv::EntryPoint*> uses;
  for (const ShaderStage& stage : stages) uses.push_back(&stage.uses);
  return spirv::pipeline_mismatch(uses).value_or("");
}

std::string find_point_size_mismatch(std::span<const ShaderStage> stages, VkPrimitiveTopology topology,
                                     bool point_size_feature) {
  const ShaderStage* last = nullptr;
  for (const ShaderStage& stage : stages) {
    const bool before_rasteriser = stage.stage == VK_SHADER_STAGE_VERTEX_BIT ||
                                   stage.stage == VK_SHADER_STAGE_GEOMETRY_BIT ||
                                   stage.stage == VK_SHADER_STAGE_TESSELLATION_EVALUATION_BIT;
    if (before_rasteriser && (!last || rank_of(stage.stage) > rank_of(last->stage))) last = &stage;
  }
  if (!last) return {};
  const spirv::Execution& execution = last->uses.execution;
  // A vertex stage's points have no size of their own: it must give one, whatever the device's features.
  if (last->stage == VK_SHADER_STAGE_VERTEX_BIT) {
    if (topology != VK_PRIMITIVE_TOPOLOGY_POINT_LIST || execution.writes_point_size) return {};
    return "the pipeline draws points, and its Vertex shader, the last stage before the rasteriser, does not write "
           "PointSize";
  }
  if (!execution.emits_points || execution.writes_point_size == point_size_feature) return {};
  return utils::format(
      "the %s shader emits points and %s PointSize, and the device %s shaderTessellationAndGeometryPointSize",
      stage_name(last->stage), point_size_feature ? "does not write" : "writes",
      point_size_feature ? "enables" : "lacks");
}

std::string find_output_mismatch(std::span<const ShaderStage> stages, uint32_t colors) {
  for (const ShaderStage& stage : stages) {
    if (stage.stage != VK_SHADER_STAGE_FRAGMENT_BIT || stage.uses.outputs.empty()) continue;
    const auto reaches = [&](const spirv::InterfaceVariable& output) { return output.location < colors; };
    if (std::ranges::none_of(stage.uses.outputs, reaches)) {
      return utils::format(
          "the Pixel shader writes no output below location %u, and the pass has %u colour attachment%s", colors,
          colors, colors == 1 ? "" : "s");
    }
  }
  return {};
}

std::string find_vertex_input_mismatch(const GraphicsPipeline::Description& description) {
  for (const ShaderStage& stage : description.stages) {
    if (stage.stage != VK_SHADER_STAGE_VERTEX_BIT) continue;
    for (const spirv::InterfaceVariable& input : stage.uses.inputs) {
      // The limits have refused a stage whose inputs take more locations than a device has.
      for (uint64_t location = input.location; location < input.location + std::min<uint64_t>(input.locations, 64);
           ++location) {
        const auto given =
            std::ranges::find(description.attributes, location, &VkVertexInputAttributeDescription::location);
        if (given == description.attributes.end()) {
          return utils::format("the Vertex shader's input %s reads location %llu, which the vertex input does not have",
                               input.name.c_str(), static_cast<unsigned long long>(location));
        }
        // Each attribute is four 32-bit floats.
        if (input.numbers != spirv::Numbers::kFloat || input.width != 32) {
          return utils::format(
              "the Vertex shader's input %s reads %s at location %llu, and the vertex input has floats",
              input.name.c_str(), spirv::describe_numbers(input.numbers, input.width),
              static_cast<unsigned long long>(location));
        }
      }
    }
  }
  return {};
}

VkPipelineShaderStageCreateInfo ShaderStage::create_info() const {
  return {.sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO,
          .stage = stage,
          .module = module->get(),
          .pName = entry_point.c_str()};
}

VkShaderStageFlags GraphicsPipeline::Description::stage_mask() const {
  VkShaderStageFlags mask = 0;
  for (const ShaderStage& stage : stages) mask |= stage.stage;
  return mask;
}

bool GraphicsPipeline::Description::reads_descriptors() const {
  return std::ranges::any_of(stages, [](const ShaderStage& stage) { return !stage.uses.resources.empty(); });
}

VkPipeline GraphicsPipeline::for_pass(const Pass& pass) {
  for (const auto& [format, pipeline] : variants_) {
    if (format == pass.format) return pipeline.get();
  }
  VkPipeline pipeline = VK_NULL_HANDLE;
  if (const VkResult result = build(pass, pipeline); result != VK_SUCCESS) {
    device_.log.tracef_error("pipeline %s creation failed (err: %s).", description_.name.c_str(),
                             vk_err_to_str(result));
    pipeline = VK_NULL_HANDLE;
  }
  variants_.emplace_back(pass.format, Owned<VkPipeline>(pipeline, {device_.handle(), device_.vk.vkDestroyPipeline}));
  return pipeline;
}

VkResult GraphicsPipeline::build(const Pass& pass, VkPipeline& pipeline) const {
  const Description& d = description_;
  std::vector<VkPipelineShaderStageCreateInfo> stages;
  for (const ShaderStage& stage : d.stages) stages.push_back(stage.create_info());

  const VkVertexInputBindingDescription binding{0, d.vertex_stride, VK_VERTEX_INPUT_RATE_VERTEX};
  const VkPipelineVertexInputStateCreateInfo vertex_input{
      .sType = VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO,
      .vertexBindingDescriptionCount = d.vertex_stride != 0 ? 1u : 0u,
      .pVertexBindingDescriptions = &binding,
      .vertexAttributeDescriptionCount = count_of(d.attributes),
      .pVertexAttributeDescriptions = d.attributes.data()};
  const VkPipelineInputAssemblyStateCreateInfo assembly{
      .sType = VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO, .topology = d.topology};
  const VkPipelineTessellationStateCreateInfo tessellation{
      .sType = VK_STRUCTURE_TYPE_PIPELINE_TESSELLATION_STATE_CREATE_INFO, .patchControlPoints = 3};
  const VkPipelineViewportStateCreateInfo viewport{
      .sType = VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO, .viewportCount = 1, .scissorCount = 1};
  const VkPipelineRasterizationStateCreateInfo raster{
      .sType = VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO,
      .polygonMode = d.polygon_mode,
      .cullMode = d.cull_mode,
      .frontFace = d.front_face,
      .lineWidth = d.line_width};
  const VkPipelineMultisampleStateCreateInfo multisample{
      .sType = VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO,
      .rasterizationSamples = pass.format.samples,
      .sampleShadingEnable = d.min_sample_shading.has_value(),
      .minSampleShading = d.min_sample_shading.value_or(0.0f)};
  constexpr VkStencilOpState kKeepStencil{.compareOp = VK_COMPARE_OP_ALWAYS};
  const VkPipelineDepthStencilStateCreateInfo depth{.sType = VK_STRUCTURE_TYPE_PIPELINE_DEPTH_STENCIL_STATE_CREATE_INFO,
                                                    .depthTestEnable = d.depth_test,
                                                    .depthWriteEnable = d.depth_write,
                                                    .depthCompareOp = d.depth_compare,
                                                    .stencilTestEnable = d.stencil_test,
                                                    .front = kKeepStencil,
                                                    .back = kKeepStencil};

  VkPipelineColorBlendAttachmentState attachment = d.blend;
  attachment.colorWriteMask =
      VK_COLOR_COMPONENT_R_BIT | VK_COLOR_COMPONENT_G_BIT | VK_COLOR_COMPONENT_B_BIT | VK_COLOR_COMPONENT_A_BIT;
  const std::vector attachments(pass.format.color_count, attachment);
  const VkPipelineColorBlendStateCreateInfo blend{.sType = VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO,
                                                  .attachmentCount = count_of(attachments),
                                                  .pAttachments = attachments.data(),
                                                  .blendConstants = {1.0f, 1.0f, 1.0f, 1.0f}};

  std::vector states{VK_DYNAMIC_STATE_VIEWPORT, VK_DYNAMIC_STATE_SCISSOR};
  if (d.dynamic_polygon_mode) states.push_back(VK_DYNAMIC_STATE_POLYGON_MODE_EXT);
  const VkPipelineDynamicStateCreateInfo dynamic{.sType = VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO,
                                                 .dynamicStateCount = count_of(states),
                                                 .pDynamicStates = states.data()};
  const VkPipelineRenderingCreateInfo rendering{.sType = VK_STRUCTURE_TYPE_PIPELINE_RENDERING_CREATE_INFO,
                                                .colorAttachmentCount = 1,
                                                .pColorAttachmentFormats = &pass.format.color};

  const VkGraphicsPipelineCreateInfo info{
      .sType = VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO,
      .pNext = pass.handle ? nullptr : &rendering,
      .stageCount = count_of(stages),
      .pStages = stages.data(),
      .pVertexInputState = &vertex_input,
      .pInputAssemblyState = &assembly,
      .pTessellationState = d.topology == VK_PRIMITIVE_TOPOLOGY_PATCH_LIST ? &tessellation : nullptr,
      .pViewportState = &viewport,
      .pRasterizationState = &raster,
      .pMultisampleState = &multisample,
      .pDepthStencilState = &depth,
      .pColorBlendState = &blend,
      .pDynamicState = &dynamic,
      .layout = d.layout->pipeline_layout.get(),
      .renderPass = pass.handle,
  };
  return device_.vk.vkCreateGraphicsPipelines(device_.handle(), VK_NULL_HANDLE, 1, &info, nullptr, &pipeline);
}

}  // namespace tvc::vulkan
