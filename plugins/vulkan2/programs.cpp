// GPU programs, which on Vulkan are lists of SPIR-V modules.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/render/gpu_program_data.h"
#include "core/render/spirv_check.h"
#include "plugins/vulkan2/conversions.h"
#include "plugins/vulkan2/plugin.h"
#include "plugins/vulkan2/spirv.h"

namespace tvc::vulkan {
namespace {

constexpr size_t kEntryPointNameWord = 3;

/// The SPIR-V rules of a device: those of the Vulkan version that it offers.
SpirvTarget target_of(const vk_logical_device& device) {
  return {.vulkan_minor = VK_API_VERSION_MINOR(device.gpu.properties.apiVersion),
          .spirv_1_4 = device.abilities.spirv_1_4};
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
  return std::nullopt;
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
    if (const VkResult result = ShaderStage::create(*device, words, module); result != VK_SUCCESS) {
      fault = vk_err_to_str(result);
      tracef_error("GPU program %s - %s shader creation failed - error: %s.", program->get_gpu_program_name(),
                   stage_name, fault->c_str());
    }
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
