#include "plugins/vulkan2/spirv_layout.h"

#include <spirv/unified1/spirv.hpp>

#include <algorithm>

#include "plugins/vulkan2/spirv.h"

namespace tvc::vulkan::spirv {
namespace {

/// A size that no block has: the value reaches past whatever a range could hold.
constexpr uint64_t kUnknown = UINT32_MAX;
/// Types nest no deeper in any real block; a hostile module's may.
constexpr int kDeepest = 16;

uint64_t saturated(uint64_t size) { return std::min(size, kUnknown); }

/// The value of an integer operation on constants, as specialisation constants compute array lengths.
std::optional<uint32_t> evaluate(uint32_t op, uint32_t a, uint32_t b) {
  switch (op) {
    case spv::OpIAdd:
      return a + b;
    case spv::OpISub:
      return a - b;
    case spv::OpIMul:
      return a * b;
    case spv::OpUDiv:
      return b != 0 ? std::optional(a / b) : std::nullopt;
    case spv::OpShiftLeftLogical:
      return b < 32 ? std::optional(a << b) : std::nullopt;
    case spv::OpShiftRightLogical:
      return b < 32 ? std::optional(a >> b) : std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace

bool Types::read(std::span<const uint32_t> instruction) {
  const uint32_t op = opcode_of(instruction);
  const size_t size = instruction.size();
  switch (op) {
    case spv::OpTypeInt:
    case spv::OpTypeFloat:
    case spv::OpTypeVector:
    case spv::OpTypeMatrix:
    case spv::OpTypeImage:
    case spv::OpTypeSampler:
    case spv::OpTypeSampledImage:
    case spv::OpTypeArray:
    case spv::OpTypeRuntimeArray:
    case spv::OpTypeStruct:
    case spv::OpTypePointer:
    case spv::OpTypeAccelerationStructureKHR:
      if (size >= 2) types_[instruction[1]] = instruction;
      return true;
    case spv::OpConstant:
    case spv::OpSpecConstant:
      if (size >= 4) constants_[instruction[2]] = instruction[3];
      return true;
    case spv::OpSpecConstantOp: {
      if (size < 6) return true;
      const auto a = constant(instruction[4]), b = constant(instruction[5]);
      const auto value = a && b ? evaluate(instruction[3], *a, *b) : std::nullopt;
      if (value) constants_[instruction[2]] = *value;
      return true;
    }
    case spv::OpDecorate:
      if (size >= 4 && instruction[2] == spv::DecorationArrayStride) array_strides_[instruction[1]] = instruction[3];
      return false;
    case spv::OpMemberDecorate: {
      if (size < 4) return false;
      MemberLayout& member = members_[{instruction[1], instruction[2]}];
      if (instruction[3] == spv::DecorationOffset && size >= 5) member.offset = instruction[4];
      if (instruction[3] == spv::DecorationMatrixStride && size >= 5) member.matrix_stride = instruction[4];
      if (instruction[3] == spv::DecorationRowMajor) member.row_major = true;
      return false;
    }
    default:
      return false;
  }
}

std::span<const uint32_t> Types::type(uint32_t id) const {
  const auto found = types_.find(id);
  return found != types_.end() ? found->second : std::span<const uint32_t>{};
}

std::optional<uint32_t> Types::constant(uint32_t id) const {
  const auto found = constants_.find(id);
  return found != constants_.end() ? std::optional(found->second) : std::nullopt;
}

std::vector<Extent> Types::member_extents(uint32_t struct_type) const {
  const std::span<const uint32_t> t = type(struct_type);
  if (t.empty() || opcode_of(t) != spv::OpTypeStruct) return {};
  std::vector<Extent> extents;
  for (uint32_t index = 0; index + 2 < t.size(); ++index) {
    const MemberLayout& member = member_layout(struct_type, index);
    const uint32_t first = member.offset.value_or(0);
    const uint64_t size = member.offset ? size_of(t[index + 2], member, 0) : kUnknown;
    extents.push_back({first, static_cast<uint32_t>(std::min(first + size, kUnknown))});
  }
  return extents;
}

uint64_t Types::size_of(uint32_t id, const MemberLayout& member, int depth) const {
  const std::span<const uint32_t> t = type(id);
  if (t.empty() || depth > kDeepest) return kUnknown;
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
      const std::span<const uint32_t> vector = type(t[2]);
      if (vector.size() < 4 || vector[3] == 0) return kUnknown;
      const uint64_t rows = vector[3], component = size_of(vector[2], member, depth + 1);
      return saturated(*member.matrix_stride * (rows - 1) + columns * component);
    }
    case spv::OpTypeArray: {
      const uint32_t length = t.size() >= 4 ? constant(t[3]).value_or(0) : 0;
      const auto stride = array_strides_.find(id);
      if (length == 0 || stride == array_strides_.end()) return kUnknown;
      return saturated(uint64_t{stride->second} * (length - 1) + size_of(t[2], member, depth + 1));
    }
    case spv::OpTypeStruct: {
      // Each struct is measured once: a hostile module may nest many members of the same struct.
      if (const auto known = struct_sizes_.find(id); known != struct_sizes_.end()) return known->second;
      uint64_t end = 0;
      for (uint32_t index = 0; index + 2 < t.size() && end < kUnknown; ++index) {
        const MemberLayout& inner = member_layout(id, index);
        end =
            inner.offset ? std::max(end, saturated(*inner.offset + size_of(t[index + 2], inner, depth + 1))) : kUnknown;
      }
      return struct_sizes_[id] = end;
    }
    default:
      return kUnknown;
  }
}

const Types::MemberLayout& Types::member_layout(uint32_t type, uint32_t index) const {
  static const MemberLayout kNone;
  const auto found = members_.find({type, index});
  return found != members_.end() ? found->second : kNone;
}

}  // namespace tvc::vulkan::spirv
