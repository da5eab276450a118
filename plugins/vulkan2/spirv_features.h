#pragma once

// The SPIR-V capabilities and extensions that a module may declare on a device: each needs a Vulkan version, a device
// extension, a feature or a property that the device was created with, as the registry lists them. A driver takes a
// module that declares one without it, and may crash on what follows.

#include <vulkan/vulkan_core.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/render/shader_check/shader_check.h"

namespace tvc::vulkan {

/// What a device was created with that allows capabilities and extensions.
struct ShaderSupport {
  std::uint32_t vulkan_minor = 0;         ///< The version that the device is used with.
  std::uint32_t device_minor = 0;         ///< The version that the device has, which a renderer option may ask for.
  bool spirv_1_4 = false;                 ///< Whether the extension for SPIR-V 1.4 is enabled.
  std::vector<std::string> extensions;    ///< Enabled on the device.
  std::vector<std::string> features;      ///< The names of the enabled feature flags, of every structure.
  std::uint32_t subgroup_operations = 0;  ///< VkSubgroupFeatureFlags of a device used with Vulkan 1.1 or later.
  /// The stages whose code may use group operations of subgroup scope (VkShaderStageFlags), and whether quad
  /// operations may be used in all of them, not only in the pixel and compute stages.
  std::uint32_t subgroup_stages = 0;
  bool quad_operations_in_all_stages = false;
  /// The names of the boolean properties that are true and that the device may use: those of its float controls.
  std::vector<std::string> properties;
};

/// Why a device of `support` must not take the module `words`, which the validator has passed, in one line that names
/// the capability or the extension and what it needs, without a closing full stop; nothing when it may.
std::optional<std::string> feature_fault(std::span<const std::uint32_t> words, const ShaderSupport& support);

/// Why a device of `support` must not take a module of the SPIR-V version `version` (its header's word), in one line
/// that names the Vulkan version that it needs and, where the device has that version, the renderer option that asks
/// for it; nothing when it may, or for a version that the validator is to name.
std::optional<std::string> version_fault(std::uint32_t version, const ShaderSupport& support);

/// Why a device of `support` must not run the code of `execution` in the stage `stage`, in one line that names the
/// stage, without a closing full stop: group operations of subgroup scope in a stage that is not among the device's
/// subgroup stages, on 8-, 16- or 64-bit values without the feature shaderSubgroupExtendedTypes, or quad operations
/// outside the pixel and compute stages of a device that allows them only there; subgroup-uniform control flow
/// without the feature shaderSubgroupUniformControlFlow, or outside the subgroup stages. Nothing when it may.
std::optional<std::string> subgroup_fault(const spirv::Execution& execution, VkShaderStageFlagBits stage,
                                          const ShaderSupport& support);

}  // namespace tvc::vulkan
