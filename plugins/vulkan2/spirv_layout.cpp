#include "plugins/vulkan2/spirv_layout.h"

#include <spirv/unified1/spirv.hpp>

#include <algorithm>
#include <map>
#include <optional>

#include "plugins/vulkan2/spirv.h"

namespace tvc::vulkan::spirv {
namespace {

/// A size that no block has: the value reaches past whatever a range could hold.
constexpr uint64_t kUnknown = UINT32_MAX;
/// Types nest no deeper in any real block; a hostile module's may.
constexpr int kDeepest = 16;

struct MemberLayout {
  std::optional<uint32_t> offset;
  std::optional<uint32_t> matrix_stride;
  bool row_major = false;
};

class Layouts {
 public:
  explicit Layouts(std::span<const uint32_t> words) {
    for_each_instruction(words, [&](std::span<const uint32_t> instruction) { read(instruction); });
  }

  /// The bytes that a value of `type` reaches from its start. A matrix takes its layout from the member that holds
  /// it, also through arrays.
  uint64_t size_of(uint32_t type, const MemberLayout& member, int depth = 0) const {
    const auto found = types_.find(type);
    if (found == types_.end() || depth > kDeepest) return kUnknown;
    const std::span<const uint32_t> t = found->second;
    switch (opcode_of(t)) {
      case spv::OpTypeInt:
      case spv::OpTypeFloat:
        return t.size() >= 3 ? t[2] / 8 : kUnknown;
      case spv::OpTypePointer:
        return 8;  // of physical storage buffers, the only pointers a block can hold
      case spv::OpTypeVector:
        return t.size() >= 4 ? saturated(t[3] * size_of(t[2], member, depth + 1)) : kUnknown;
      case spv::OpTypeMatrix: {
        if (t.size() < 4 || t[3] == 0 || !member.matrix_stride) return kUnknown;
        const uint64_t columns = t[3], column = size_of(t[2], member, depth + 1);
        if (!member.row_major) return saturated(*member.matrix_stride * (columns - 1) + column);
        // A row-major matrix is stored as rows of one component from each column.
        const auto vector = types_.find(t[2]);
        if (vector == types_.end() || vector->second.size() < 4 || vector->second[3] == 0) return kUnknown;
        const uint64_t rows = vector->second[3], component = size_of(vector->second[2], member, depth + 1);
        return saturated(*member.matrix_stride * (rows - 1) + columns * component);
      }
      case spv::OpTypeArray: {
        const auto length = t.size() >= 4 ? constants_.find(t[3]) : constants_.end();
        const auto stride = array_strides_.find(type);
        if (length == constants_.end() || length->second == 0 || stride == array_strides_.end()) return kUnknown;
        return saturated(uint64_t{stride->second} * (length->second - 1) + size_of(t[2], member, depth + 1));
      }
      case spv::OpTypeStruct: {
        // Each struct is measured once: a hostile module may nest many members of the same struct.
        if (const auto known = struct_sizes_.find(type); known != struct_sizes_.end()) return known->second;
        uint64_t end = 0;
        for (uint32_t index = 0; index + 2 < t.size() && end < kUnknown; ++index) {
          const MemberLayout& inner = member_layout(type, index);
          end = inner.offset ? std::max(end, saturated(*inner.offset + size_of(t[index + 2], inner, depth + 1)))
                             : kUnknown;
        }
        return struct_sizes_[type] = end;
      }
      default:
        return kUnknown;
    }
  }

  /// The layout of one member of a struct type; empty for what the module does not decorate.
  const MemberLayout& member_layout(uint32_t type, uint32_t index) const {
    static const MemberLayout kNone;
    const auto found = members_.find({type, index});
    return found != members_.end() ? found->second : kNone;
  }

  /// The member types of a struct type; empty for any other id.
  std::span<const uint32_t> member_types(uint32_t type) const {
    const auto found = types_.find(type);
    if (found == types_.end() || opcode_of(found->second) != spv::OpTypeStruct) return {};
    return found->second.subspan(2);
  }

 private:
  static uint64_t saturated(uint64_t size) { return std::min(size, kUnknown); }

  void read(std::span<const uint32_t> instruction) {
    const uint32_t op = opcode_of(instruction);
    const size_t size = instruction.size();
    switch (op) {
      case spv::OpTypeInt:
      case spv::OpTypeFloat:
      case spv::OpTypeVector:
      case spv::OpTypeMatrix:
      case spv::OpTypeArray:
      case spv::OpTypeStruct:
      case spv::OpTypePointer:
        if (size >= 2) types_[instruction[1]] = instruction;
        break;
      case spv::OpConstant:
      case spv::OpSpecConstant:  // nothing specialises a module here, so its default holds
        if (size >= 4) constants_[instruction[2]] = instruction[3];
        break;
      case spv::OpDecorate:
        if (size >= 4 && instruction[2] == spv::DecorationArrayStride) array_strides_[instruction[1]] = instruction[3];
        break;
      case spv::OpMemberDecorate: {
        if (size < 4) break;
        MemberLayout& member = members_[{instruction[1], instruction[2]}];
        if (instruction[3] == spv::DecorationOffset && size >= 5) member.offset = instruction[4];
        if (instruction[3] == spv::DecorationMatrixStride && size >= 5) member.matrix_stride = instruction[4];
        if (instruction[3] == spv::DecorationRowMajor) member.row_major = true;
        break;
      }
      default:
        break;
    }
  }

  std::map<uint32_t, std::span<const uint32_t>> types_;  // by result id
  std::map<uint32_t, uint32_t> constants_;
  std::map<uint32_t, uint32_t> array_strides_;
  std::map<std::pair<uint32_t, uint32_t>, MemberLayout> members_;  // by struct type and member index
  mutable std::map<uint32_t, uint64_t> struct_sizes_;
};

}  // namespace

std::vector<Extent> member_extents(std::span<const uint32_t> words, uint32_t struct_type) {
  const Layouts layouts(words);
  std::vector<Extent> extents;
  const std::span<const uint32_t> types = layouts.member_types(struct_type);
  for (uint32_t index = 0; index < types.size(); ++index) {
    const MemberLayout& member = layouts.member_layout(struct_type, index);
    const uint32_t first = member.offset.value_or(0);
    const uint64_t size = member.offset ? layouts.size_of(types[index], member) : kUnknown;
    extents.push_back({first, static_cast<uint32_t>(std::min(first + size, kUnknown))});
  }
  return extents;
}

}  // namespace tvc::vulkan::spirv
