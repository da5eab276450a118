#include "plugins/vulkan2/spirv_features.h"

#include <vulkan/vulkan_core.h>

#include <spirv/unified1/spirv.hpp>

#include <algorithm>
#include <string_view>

#include "core/render/shader_check/shader_check.h"
#include "core/runtime/text.h"
#include "plugins/vulkan2/conversions.h"

namespace tvc::vulkan {
namespace {

/// One way in which a device allows a capability or an extension.
struct Need {
  enum Kind { kNone, kVersion, kExtension, kFeature, kSubgroupOperation, kProperty };

  Kind kind = kNone;
  const char* name = nullptr;
  std::uint32_t value = 0;  ///< The minor of a version; the bit of a subgroup operation.
};

struct Capability {
  spv::Capability id;
  const char* name;
  Need needs[4];
};

struct Extension {
  const char* name;
  Need needs[4];
};

#include "plugins/vulkan2/spirv_features_table.inc"

bool has(const ShaderSupport& support, const Need& need) {
  const auto listed = [&](const std::vector<std::string>& names) {
    return std::ranges::find(names, need.name) != names.end();
  };
  switch (need.kind) {
    case Need::kVersion:
      return support.vulkan_minor >= need.value;
    case Need::kExtension:
      return listed(support.extensions);
    case Need::kFeature:
      return listed(support.features);
    case Need::kSubgroupOperation:
      return (support.subgroup_operations & need.value) == need.value;
    case Need::kProperty:
      return listed(support.properties);
    case Need::kNone:
      break;
  }
  return false;
}

std::string describe(const Need& need) {
  switch (need.kind) {
    case Need::kVersion:
      return "Vulkan 1." + std::to_string(need.value);
    case Need::kExtension:
      return std::string("the extension ") + need.name;
    case Need::kFeature:
      return std::string("the feature ") + need.name;
    case Need::kSubgroupOperation:
      return std::string("the subgroup operations ") + need.name;
    case Need::kProperty:
      return std::string("the property ") + need.name;
    case Need::kNone:
      break;
  }
  return {};
}

/// Where the device has Vulkan 1.`needed` and is used with an older version, what gives it that version; empty where
/// it has not. A device is used with a version past 1.1 only where a renderer option asks for it, and the lowest of
/// those options counts: the later one must take its place.
std::string later_version(std::uint32_t needed, const ShaderSupport& support) {
  if (needed <= support.vulkan_minor || needed > support.device_minor) return {};
  const std::string in_place =
      support.vulkan_minor >= 2 ? utils::format(" in place of vulkan1.%u", support.vulkan_minor) : std::string();
  return utils::format(
      "the device is used with Vulkan 1.%u, and the renderer option vulkan1.%u%s uses it with Vulkan 1.%u",
      support.vulkan_minor, needed, in_place.c_str(), needed);
}

/// Why `support` allows none of `needs`, or nothing when it allows one. `what` names the capability or extension.
std::optional<std::string> unmet(const std::string& what, std::span<const Need> needs, const ShaderSupport& support) {
  std::vector<std::string> ways;
  std::string later;  // the least version that the device has and is not used with, among the ways
  for (const Need& need : needs) {
    if (need.kind == Need::kNone) continue;
    if (has(support, need)) return std::nullopt;
    if (need.kind == Need::kVersion && later.empty()) later = later_version(need.value, support);
    // The same feature may be listed for more than one structure.
    if (std::string way = describe(need); std::ranges::find(ways, way) == ways.end()) ways.push_back(std::move(way));
  }
  if (ways.empty()) return what + " is not one that Vulkan takes";
  std::string text = what + " needs " + ways[0];
  for (std::size_t i = 1; i < ways.size(); ++i) text += " or " + ways[i];
  if (!later.empty()) return text + ": " + later;
  return text + (ways.size() == 1 ? ", which the device lacks" : ", and the device has none of them");
}

std::optional<std::string> capability_fault(std::uint32_t id, const ShaderSupport& support) {
  // A capability may have more than one name, each with a row of its own.
  std::vector<Need> needs;
  const char* name = nullptr;
  for (const Capability& row : kCapabilities) {
    if (row.id != id) continue;
    if (!name) name = row.name;
    needs.insert(needs.end(), std::begin(row.needs), std::end(row.needs));
  }
  return unmet(name ? std::string("the capability ") + name : "the capability " + std::to_string(id), needs, support);
}

std::optional<std::string> extension_fault(std::string_view name, const ShaderSupport& support) {
  const std::string what = "the SPIR-V extension " + std::string(name);
  const auto row = std::ranges::find_if(kExtensions, [&](const Extension& e) { return name == e.name; });
  if (row == std::end(kExtensions)) return what + " is not one that Vulkan takes";
  return unmet(what, row->needs, support);
}

}  // namespace

std::optional<std::string> feature_fault(std::span<const std::uint32_t> words, const ShaderSupport& support) {
  const spirv::Declarations declared = spirv::declarations_of(words);
  for (const std::uint32_t capability : declared.capabilities) {
    if (auto fault = capability_fault(capability, support)) return fault;
  }
  for (const std::string& extension : declared.extensions) {
    if (auto fault = extension_fault(extension, support)) return fault;
  }
  return std::nullopt;
}

std::optional<std::string> version_fault(std::uint32_t version, const ShaderSupport& support) {
  const std::uint32_t major = version >> 16 & 0xFF, minor = version >> 8 & 0xFF;
  if (major != 1 || minor > 6) return std::nullopt;
  // Vulkan 1.1 takes SPIR-V up to 1.3, and 1.4 with its extension; 1.2 up to 1.5; 1.3 up to 1.6.
  constexpr std::uint32_t kVulkanMinors[] = {0, 1, 1, 1, 2, 2, 3};
  const std::uint32_t needed = minor == 4 && support.spirv_1_4 ? 1 : kVulkanMinors[minor];
  if (needed <= support.vulkan_minor) return std::nullopt;
  std::string text = utils::format("the module is SPIR-V 1.%u, which needs Vulkan 1.%u", minor, needed);
  if (minor == 4) text += " or the extension VK_KHR_spirv_1_4";
  const std::string later = later_version(needed, support);
  return text +
         (later.empty() ? utils::format(", and the device has Vulkan 1.%u", support.device_minor) : ": " + later);
}

std::optional<std::string> subgroup_fault(const spirv::Execution& execution, VkShaderStageFlagBits stage,
                                          const ShaderSupport& support) {
  const auto enabled = [&](std::string_view feature) {
    return std::ranges::find(support.features, feature) != support.features.end();
  };
  if (execution.subgroup_uniform_control_flow && !enabled("shaderSubgroupUniformControlFlow")) {
    return utils::format(
        "the %s shader asks for subgroup-uniform control flow (SubgroupUniformControlFlowKHR), which needs the "
        "feature shaderSubgroupUniformControlFlow, which the device lacks",
        stage_name(stage));
  }
  if ((execution.subgroup_operations || execution.subgroup_uniform_control_flow) &&
      !(support.subgroup_stages & stage)) {
    std::string stages;
    for (std::uint32_t bit = 1; bit != 0 && bit <= support.subgroup_stages; bit <<= 1) {
      const char* name = stage_name(static_cast<VkShaderStageFlagBits>(bit));
      if (!(support.subgroup_stages & bit) || !*name) continue;
      stages += std::string(stages.empty() ? "" : ", ") + name;
    }
    return utils::format("the %s shader uses subgroup %s, and the device's subgroupSupportedStages %s",
                         stage_name(stage), execution.subgroup_operations ? "operations" : "control flow",
                         stages.empty() ? "are none" : ("are " + stages).c_str());
  }
  if (execution.subgroup_extended_types && !enabled("shaderSubgroupExtendedTypes")) {
    return utils::format(
        "the %s shader uses subgroup operations on 8-, 16- or 64-bit values, which need the feature "
        "shaderSubgroupExtendedTypes, which the device lacks",
        stage_name(stage));
  }
  const bool quad_stage = stage == VK_SHADER_STAGE_FRAGMENT_BIT || stage == VK_SHADER_STAGE_COMPUTE_BIT;
  if (execution.quad_operations && !quad_stage && !support.quad_operations_in_all_stages) {
    return utils::format(
        "the %s shader uses quad subgroup operations, which the device's subgroupQuadOperationsInAllStages allows only "
        "in the Pixel and Compute stages",
        stage_name(stage));
  }
  return std::nullopt;
}

}  // namespace tvc::vulkan
