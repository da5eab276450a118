// GPU programs, which on Vulkan are lists of SPIR-V modules.

#include <spirv/unified1/spirv.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/render/gpu_program_data.h"
#include "core/render/shader_check/shader_check.h"
#include "core/runtime/text.h"
#include "plugins/vulkan2/conversions.h"
#include "plugins/vulkan2/plugin.h"
#include "plugins/vulkan2/spirv_limits.h"

namespace tvc::vulkan {
namespace {

/// The SPIR-V rules that a device's modules are held to: those of the Vulkan version it is used with, the instance's
/// (which no device of ours is older than), not the newer one that the device may offer, with the block layouts that
/// it enables.
SpirvTarget target_of(const vk_logical_device& device) {
  const std::vector<std::string>& enabled = device.abilities.shaders.features;
  return {.vulkan_minor = device.abilities.shaders.vulkan_minor,
          .spirv_1_4 = device.abilities.spirv_1_4,
          .scalar_block_layout = std::ranges::find(enabled, "scalarBlockLayout") != enabled.end(),
          .uniform_buffer_standard_layout = std::ranges::find(enabled, "uniformBufferStandardLayout") != enabled.end()};
}

/// Why a driver must not see this code, or nothing; else what its entry point uses. Drivers do not check SPIR-V, and
/// crash on a module that breaks its rules, on one that asks more than the device has, or on the common slips that
/// the rules allow: the wrong stage or entry point, a capability that the device does not enable.
spirv::Reading read_module(const vk_logical_device& device, std::span<const std::byte> code,
                           std::span<const uint32_t> words, GPU_SHADER_TYPE stage, std::string_view entry_point) {
  spirv::Reading reading;
  // The validator names a version that the device is not used with, but not the way to it.
  constexpr std::size_t kVersionWord = 1;
  if (auto version =
          words.size() > kVersionWord ? version_fault(words[kVersionWord], device.abilities.shaders) : std::nullopt) {
    reading.fault = std::move(*version);
  } else if (auto refusal =
                 spirv_refusal({reinterpret_cast<const uint8_t*>(code.data()), code.size()}, target_of(device))) {
    reading.fault = std::move(*refusal);
  } else if (words[0] != spv::MagicNumber) {
    // The validator also takes the words in the other byte order, which the driver does not.
    reading.fault = "the code is not SPIR-V of this machine's byte order";
  } else if (auto unsupported = feature_fault(words, device.abilities.shaders)) {
    reading.fault = std::move(*unsupported);
  } else {
    reading = spirv::read_entry_point(words, stage, entry_point);
  }
  if (reading.entry_point) {
    if (auto fault = spirv::limit_fault(*reading.entry_point,
                                        spirv_limits(device.gpu.properties.limits, device.gpu.core_features))) {
      reading.fault = std::move(*fault);
      reading.entry_point.reset();
    } else if (auto fault =
                   subgroup_fault(reading.entry_point->execution, vk_shader_stage(stage), device.abilities.shaders)) {
      reading.fault = std::move(*fault);
      reading.entry_point.reset();
    }
  }
  return reading;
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
  std::optional<std::string> fault;
  if (program->vulkan_modules.size() >= kMaxVulkanModules) {
    fault = "too many modules";
  } else {
    spirv::Reading reading = read_module(*device, bytes, words, stage, module.entry_point);
    if (reading.entry_point) {
      module.uses = std::move(*reading.entry_point);
    } else {
      fault = std::move(reading.fault);
    }
  }
  if (!fault) {
    BoundedIndices bounded = with_bounded_indices({static_cast<const uint8_t*>(code), size}, target_of(*device));
    if (!bounded.words) {
      fault = std::move(bounded.refusal);
    } else if (const VkResult result = ShaderStage::create(*device, *bounded.words, module); result != VK_SUCCESS) {
      // The driver's own failure, with its result: the one line for it, and the stage's log.
      const std::string failure = vk_err_to_str(result);
      tracef_error("GPU program %s - %s shader creation failed - error: %s.", program->get_gpu_program_name(),
                   stage_name, failure.c_str());
      program->set_shader_info_log(stage, failure.c_str(), failure.size());
      return 0;
    }
  }
  program->set_shader_info_log(stage, fault ? fault->c_str() : "", fault ? fault->size() : 0);
  if (GpuProgramStage* slot = program->get_stage(stage)) slot->refused = fault.has_value();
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
