// GPU programs, which on Vulkan are lists of SPIR-V modules.

#include <algorithm>
#include <vector>

#include "core/render/gpu_program_data.h"
#include "plugins/vulkan2/conversions.h"
#include "plugins/vulkan2/plugin.h"
#include "plugins/vulkan2/spirv.h"

namespace tvc::vulkan {
namespace {

constexpr size_t kEntryPointNameWord = 3;

/// Why a driver must not see this code, or null. Drivers do not check SPIR-V, and crash on the common slips: the
/// wrong file, a truncated one, the wrong stage or entry point.
const char* find_fault(std::span<const std::byte> code, std::span<const uint32_t> words, GPU_SHADER_TYPE stage,
                       std::string_view entry_point) {
  if (code.size() % sizeof(uint32_t) != 0 || words.empty() || words[0] != spv::MagicNumber)
    return "the code is not SPIR-V";
  const uint32_t model = spirv::execution_model(vk_shader_stage(stage));
  if (model == spirv::kNoExecutionModel) return "no such stage";
  std::vector<uint32_t> entries, functions;  // the ids of the entry point's functions, and of those defined
  bool has_function_end = false;
  const bool whole = spirv::for_each_instruction(words, [&](std::span<const uint32_t> instruction) {
    const uint32_t opcode = spirv::opcode_of(instruction);
    has_function_end |= opcode == spv::OpFunctionEnd;
    if (opcode == spv::OpFunction && instruction.size() > 2) functions.push_back(instruction[2]);
    if (opcode == spv::OpEntryPoint && instruction.size() > kEntryPointNameWord && instruction[1] == model &&
        entry_point == spirv::literal_string(instruction, kEntryPointNameWord))
      entries.push_back(instruction[2]);
  });
  if (!whole || !has_function_end) return "the SPIR-V code is truncated";
  if (entries.empty()) return "the module has no such entry point for this stage";
  const bool defined = std::ranges::all_of(entries, [&](uint32_t id) { return std::ranges::count(functions, id) > 0; });
  return defined ? nullptr : "the entry point names no function of the module";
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
  const char* fault = program->vulkan_modules.size() >= kMaxVulkanModules
                          ? "too many modules"
                          : find_fault(bytes, words, stage, module.entry_point);
  if (const VkResult result = fault ? VK_SUCCESS : ShaderStage::create(*device, words, module); result != VK_SUCCESS)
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
