#pragma once

// SPIR-V modules are checked before any driver sees them: drivers trust a module's every id, count and operand, and
// may crash on one that breaks the rules.

#include <cstdint>
#include <optional>
#include <string>

#include "core/runtime/bytes.h"

namespace tvc {

/// The rules that a device holds SPIR-V to: those of Vulkan 1.`vulkan_minor`, where Vulkan 1.1 with the
/// VK_KHR_spirv_1_4 extension also takes SPIR-V 1.4. Minors past 3 follow Vulkan 1.3.
struct SpirvTarget {
  std::uint32_t vulkan_minor = 3;
  bool spirv_1_4 = false;
};

/// Why `code` is not a valid SPIR-V module under `target`, in one line of text without a closing full stop; nothing
/// when it is valid.
std::optional<std::string> spirv_module_fault(ByteView code, SpirvTarget target = {});

}  // namespace tvc
