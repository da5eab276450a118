#pragma once

// SPIR-V modules are checked before any driver sees them: drivers trust a module's every id, count and operand, and
// may crash on one that breaks the rules.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/runtime/bytes.h"

namespace tvc {

/// The rules that a device holds SPIR-V to: those of Vulkan 1.`vulkan_minor`, where Vulkan 1.1 with the
/// VK_KHR_spirv_1_4 extension also takes SPIR-V 1.4. Minors past 3 follow Vulkan 1.3.
///
/// With `opengl` they are OpenGL's instead, and the Vulkan fields count for nothing. OpenGL names SPIR-V 1.0 only,
/// which is held to the rules of OpenGL 4.5; a newer module, which some drivers take, to those of its own SPIR-V
/// version, so that it is still checked for what would crash a driver.
struct SpirvTarget {
  std::uint32_t vulkan_minor = 3;
  bool spirv_1_4 = false;
  bool opengl = false;
  /// The block layouts that the device has enabled beyond the rules' own (Vulkan's scalarBlockLayout and
  /// uniformBufferStandardLayout): blocks laid out as they allow are valid.
  bool scalar_block_layout = false;
  bool uniform_buffer_standard_layout = false;
};

/// Why `code` is not a valid SPIR-V module under `target`, or one whose calls cannot be followed or whose control
/// flow nests too deep (spirv_calls.h), in one line of text without a closing full stop; nothing when it is
/// valid.
std::optional<std::string> spirv_module_fault(ByteView code, SpirvTarget target = {});

/// `spirv_module_fault` as the line that a renderer logs when it refuses the module, which says what is wrong: that
/// the module is not valid SPIR-V, that it is refused for its size (past kMostModuleBytes), for its calls (a function
/// that recurses, or calls that nest or multiply past what is followed), which the rules of OpenGL may allow, for
/// its control flow, which nests deeper than is taken, or for its constants: operations of specialisation constants
/// that a library or a driver cannot work out without ending the process (core/render/shader_check/spirv_constants.h).
std::optional<std::string> spirv_refusal(ByteView code, SpirvTarget target = {});

/// The most bytes that a module may have. Its check and the drivers' work grow with its length: a module of one long
/// block, 14.7 MB, is checked and built in about eight seconds; one of 58.7 MB took 78 s and 2.8 GB.
inline constexpr std::size_t kMostModuleBytes = std::size_t{16} << 20;

/// The reason given for a module that the memory left cannot hold while it is read, checked or rewritten.
inline constexpr const char* kNoMemoryForModule = "no memory is left to read and check it";

/// A module as a driver is given it, or the line that a renderer logs when it refuses the module instead.
struct BoundedIndices {
  std::optional<std::vector<std::uint32_t>> words;
  std::string refusal;
};

/// The words of `code`, a module that `spirv_refusal` has passed under `target`, with each index of its access chains
/// held inside the value that it selects from: an index worked out at run time past the end of an array reaches
/// memory that the driver did not set aside for it, and a write there corrupts the driver's own. A module whose
/// addressing the rewriting does not know, or whose rewritten words are not valid, is refused.
BoundedIndices with_bounded_indices(ByteView code, SpirvTarget target = {});

}  // namespace tvc
