// GPU programs, which on Vulkan are lists of SPIR-V modules.

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/render/gpu_program_data.h"
#include "core/render/spirv_check.h"
#include "core/runtime/text.h"
#include "plugins/vulkan2/conversions.h"
#include "plugins/vulkan2/plugin.h"
#include "plugins/vulkan2/spirv.h"

namespace tvc::vulkan {
namespace {

constexpr size_t kEntryPointNameWord = 3;

/// The SPIR-V rules that a device's modules are held to: those of the Vulkan version it is used with, the instance's
/// (which no device of ours is older than), not the newer one that the device may offer.
SpirvTarget target_of(const vk_logical_device& device) {
  const uint32_t version = std::min(device.gpu.instance.api_version(), device.gpu.properties.apiVersion);
  return {.vulkan_minor = VK_API_VERSION_MINOR(version), .spirv_1_4 = device.abilities.spirv_1_4};
}

/// How many locations a stage's inputs and outputs have on a device; nothing where the device sets no limit.
std::pair<std::optional<uint32_t>, std::optional<uint32_t>> location_limits(const VkPhysicalDeviceLimits& limits,
                                                                            VkShaderStageFlagBits stage) {
  constexpr uint32_t kComponents = 4;  // in each location
  switch (stage) {
    case VK_SHADER_STAGE_VERTEX_BIT:
      return {limits.maxVertexInputAttributes, limits.maxVertexOutputComponents / kComponents};
    case VK_SHADER_STAGE_TESSELLATION_CONTROL_BIT:
      return {limits.maxTessellationControlPerVertexInputComponents / kComponents,
              limits.maxTessellationControlPerVertexOutputComponents / kComponents};
    case VK_SHADER_STAGE_TESSELLATION_EVALUATION_BIT:
      return {limits.maxTessellationEvaluationInputComponents / kComponents,
              limits.maxTessellationEvaluationOutputComponents / kComponents};
    case VK_SHADER_STAGE_GEOMETRY_BIT:
      return {limits.maxGeometryInputComponents / kComponents, limits.maxGeometryOutputComponents / kComponents};
    case VK_SHADER_STAGE_FRAGMENT_BIT:
      return {limits.maxFragmentInputComponents / kComponents, limits.maxFragmentOutputAttachments};
    default:
      return {};
  }
}

/// Why the stage's inputs or outputs begin at a location that the device does not have, or nothing. The validator
/// knows no device, and a driver may crash on such a location.
std::optional<std::string> find_location_fault(const vk_logical_device& device, std::span<const uint32_t> words,
                                               VkShaderStageFlagBits stage, std::string_view entry_point) {
  const spirv::Locations used = spirv::read_locations(words, stage, entry_point);
  const auto [inputs, outputs] = location_limits(device.gpu.properties.limits, stage);
  for (const auto& [location, limit, kind] :
       {std::tuple(used.input, inputs, "an input"), std::tuple(used.output, outputs, "an output")}) {
    if (location && limit && *location >= *limit) {
      return utils::format("the module has %s at location %u, and the device has %u locations for the stage", kind,
                           *location, *limit);
    }
  }
  return std::nullopt;
}

/// Why a driver must not see this code, or nothing. Drivers do not check SPIR-V, and crash on a module that breaks
/// its rules, or on the common slips that the rules allow: the wrong stage or entry point.
std::optional<std::string> find_fault(const vk_logical_device& device, std::span<const std::byte> code,
                                      std::span<const uint32_t> words, GPU_SHADER_TYPE stage,
                                      std::string_view entry_point) {
  const uint32_t model = spirv::execution_model(vk_shader_stage(stage));
  if (model == spirv::kNoExecutionModel) return "no such stage";
  if (auto invalid =
          spirv_module_fault({reinterpret_cast<const uint8_t*>(code.data()), code.size()}, target_of(device)))
    return "the module is not valid SPIR-V: " + *invalid;
  // The validator also takes the words in the other byte order, which the driver does not.
  if (words[0] != spv::MagicNumber) return std::string("the code is not SPIR-V of this machine's byte order");
  bool found = false;
  spirv::for_each_instruction(words, [&](std::span<const uint32_t> instruction) {
    found |= spirv::opcode_of(instruction) == spv::OpEntryPoint && instruction.size() > kEntryPointNameWord &&
             instruction[1] == model && entry_point == spirv::literal_string(instruction, kEntryPointNameWord);
  });
  if (!found) return std::string("the module has no such entry point for this stage");
  return find_location_fault(device, words, vk_shader_stage(stage), entry_point);
}

}  // namespace

void vk_gpu_program::detach() {
  owner.vulkan_modules.clear();
  owner.backend.reset();
}

int VulkanPLugin::gpu_program_load_shader_module_from_memory(RendererGpu* gpu, GpuProgramData* program,
                                                             GPU_SHADER_TYPE stage, const void* code, size_t size,
                                                             const char* entry_point) {
  vk_logical_device* device = device_of(gpu);
  if (!device || !program || !code || size == 0) return 0;
  auto* part = part_of<vk_gpu_program>(program);
  if (program->backend && (!part || &part->device != device)) return 0;

  const char* stage_name = GpuProgramData::shader_type_to_string(stage);
  const std::span bytes(static_cast<const std::byte*>(code), size);
  const std::vector<uint32_t> words = spirv::words_of(bytes);
  ShaderStage module{vk_shader_stage(stage), utils::is_empty(entry_point) ? "main" : entry_point};
  // A module refused here goes to the stage's log, for the caller to report with the name of its file.
  std::optional<std::string> fault = program->vulkan_modules.size() >= kMaxVulkanModules
                                         ? "too many modules"
                                         : find_fault(*device, bytes, words, stage, module.entry_point);
  if (!fault) {
    if (const VkResult result = ShaderStage::create(*device, words, module); result != VK_SUCCESS)
      fault = std::string("the driver refuses it: ") + vk_err_to_str(result);
  }
  program->set_shader_info_log(stage, fault ? fault->c_str() : "", fault ? fault->size() : 0);
  if (fault) return 0;
  if (!part) {
    program->backend = std::make_unique<vk_gpu_program>(*device, *program);
    program->renderer_id = get_id();
    part = part_of<vk_gpu_program>(program);
  }
  program->add_vulkan_module(stage, reinterpret_cast<uint64_t>(module.module->get()), entry_point);
  part->stages.push_back(std::move(module));
  tracef_debug("%s shader module creation ok (GPU program: %s).", stage_name, program->get_gpu_program_name());
  return 1;
}

int VulkanPLugin::gpu_program_load_shader_from_memory(GpuProgramData* program, GPU_SHADER_TYPE stage, const char*,
                                                      size_t) {
  constexpr std::string_view kWhy = "error: the Vulkan renderer does not compile GLSL text; it runs SPIR-V modules.";
  if (program) program->set_shader_info_log(stage, kWhy.data(), kWhy.size());
  return 0;
}

int VulkanPLugin::gpu_program_kill(GpuProgramData* program) {
  if (auto* part = part_of<vk_gpu_program>(program)) part->detach();
  return program != nullptr;
}

}  // namespace tvc::vulkan
