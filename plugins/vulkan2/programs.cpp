// GPU programs, which on Vulkan are lists of SPIR-V modules.

#include <cstring>

#include "core/render/gpu_program_data.h"
#include "plugins/vulkan2/conversions.h"
#include "plugins/vulkan2/plugin.h"

namespace tvc::vulkan {
namespace {

constexpr uint32_t kSpirvMagic = 0x07230203;
constexpr size_t kHeaderWords = 5;
constexpr uint32_t kOpEntryPoint = 15;
constexpr uint32_t kOpFunctionEnd = 56;
constexpr size_t kEntryPointNameWord = 3;

/// SPIR-V's execution model, by GPU_SHADER_TYPE.
constexpr uint32_t kExecutionModels[] = {0, 4, 3, 1, 2, 5, 5268, 5267, 5313, 5315, 5316, 5317, 5314};

/// Why a driver must not see this code, or null. Drivers do not check SPIR-V, and crash on the common slips: the
/// wrong file, a truncated one, the wrong stage or entry point.
const char* find_fault(std::span<const std::byte> code, GPU_SHADER_TYPE stage, std::string_view entry_point) {
  const size_t word_count = code.size() / sizeof(uint32_t);
  const auto word = [&](size_t index) {
    uint32_t value = 0;
    std::memcpy(&value, &code[index * sizeof value], sizeof value);
    return value;
  };
  if (code.size() % sizeof(uint32_t) != 0 || word_count < kHeaderWords || word(0) != kSpirvMagic)
    return "the code is not SPIR-V";
  if (static_cast<size_t>(stage) >= std::size(kExecutionModels)) return "no such stage";
  bool has_entry_point = false, has_function = false;
  for (size_t at = kHeaderWords, length = 0; at < word_count; at += length) {
    const uint32_t opcode = word(at) & 0xFFFF;
    length = word(at) >> 16;
    if (length == 0 || length > word_count - at) return "the SPIR-V code is truncated";
    has_function |= opcode == kOpFunctionEnd;
    if (opcode == kOpEntryPoint && length > kEntryPointNameWord && word(at + 1) == kExecutionModels[stage]) {
      const auto* name = reinterpret_cast<const char*>(&code[(at + kEntryPointNameWord) * sizeof(uint32_t)]);
      has_entry_point |=
          entry_point == std::string_view(name, strnlen(name, (length - kEntryPointNameWord) * sizeof(uint32_t)));
    }
  }
  if (!has_function) return "the SPIR-V code is truncated";
  return has_entry_point ? nullptr : "the module has no such entry point for this stage";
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
  ShaderStage module{vk_shader_stage(stage), utils::is_empty(entry_point) ? "main" : entry_point};
  const char* fault = program->vulkan_modules.size() >= kMaxVulkanModules
                          ? "too many modules"
                          : find_fault(bytes, stage, module.entry_point);
  if (const VkResult result = fault ? VK_SUCCESS : ShaderStage::create(*device, bytes, module); result != VK_SUCCESS)
    fault = vk_err_to_str(result);
  if (fault) {
    tracef_error("GPU program %s - %s shader creation failed - error: %s.", program->get_gpu_program_name(), stage_name,
                 fault);
    return 0;
  }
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

int VulkanPLugin::gpu_program_kill(GpuProgramData* program) {
  if (auto* part = part_of<vk_gpu_program>(program)) part->detach();
  return program != nullptr;
}

}  // namespace tvc::vulkan
