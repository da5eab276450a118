#pragma once

// The types and constants of a SPIR-V module, and where its blocks place their members in memory, from their
// explicit layout decorations.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace tvc::vulkan::spirv {

/// Bytes [first, end) of a block.
struct Extent {
  bool operator==(const Extent&) const = default;

  uint32_t first = 0;
  uint32_t end = 0;
};

/// Filled by reading a module's instructions in their order, once; the instructions must outlive it.
class Types {
 public:
  /// Takes what it needs of an instruction. True if it defines a type or a constant.
  bool read(std::span<const uint32_t> instruction);

  /// The instruction that defines the type `id`; empty for what is no type of the module.
  std::span<const uint32_t> type(uint32_t id) const;
  /// The value of an integer constant of at most 32 bits. A specialisation constant has its default: nothing
  /// specialises a module here.
  std::optional<uint32_t> constant(uint32_t id) const;

  /// The bytes that each member of the struct type `struct_type` covers, by member index: from its Offset to the last
  /// byte that its value reaches. Empty if `struct_type` is no struct of the module. A member whose size the module
  /// does not tell, or that has no offset, is taken to cover everything from its offset (or 0) on.
  std::vector<Extent> member_extents(uint32_t struct_type) const;

 private:
  struct MemberLayout {
    std::optional<uint32_t> offset;
    std::optional<uint32_t> matrix_stride;
    bool row_major = false;
  };

  /// The bytes that a value of `type` reaches from its start. A matrix takes its layout from the member that holds
  /// it, also through arrays.
  uint64_t size_of(uint32_t type, const MemberLayout& member, int depth) const;
  const MemberLayout& member_layout(uint32_t type, uint32_t index) const;

  std::map<uint32_t, std::span<const uint32_t>> types_;  // by result id
  std::map<uint32_t, uint32_t> constants_;
  std::map<uint32_t, uint32_t> array_strides_;
  std::map<std::pair<uint32_t, uint32_t>, MemberLayout> members_;  // by struct type and member index
  mutable std::map<uint32_t, uint64_t> struct_sizes_;
};

}  // namespace tvc::vulkan::spirv
