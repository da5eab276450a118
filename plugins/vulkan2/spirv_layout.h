#pragma once

// Where a SPIR-V module places the members of a block in memory, from its explicit layout decorations.

#include <cstdint>
#include <span>
#include <vector>

namespace tvc::vulkan::spirv {

/// Bytes [first, end) of a block.
struct Extent {
  bool operator==(const Extent&) const = default;

  uint32_t first = 0;
  uint32_t end = 0;
};

/// The bytes that each member of the struct type `struct_type` covers, by member index: from its Offset to the last
/// byte that its value reaches. Empty if `struct_type` is no struct of the module. A member whose size the module
/// does not tell, or that has no offset, is taken to cover everything from its offset (or 0) on. `words` is
/// well-formed SPIR-V.
std::vector<Extent> member_extents(std::span<const uint32_t> words, uint32_t struct_type);

}  // namespace tvc::vulkan::spirv
