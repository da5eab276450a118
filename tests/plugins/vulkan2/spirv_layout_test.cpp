// Block layouts of hand-made modules, whose sizes follow from the decorations that they carry, and the push
// constants that an entry point reads of them.

#include "plugins/vulkan2/spirv_layout.h"

#include <gtest/gtest.h>
#include <spirv/unified1/spirv.hpp>

#include <chrono>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "plugins/vulkan2/spirv.h"

namespace tvc::vulkan::spirv {

void PrintTo(const Extent& extent, std::ostream* out) { *out << '[' << extent.first << ", " << extent.end << ')'; }

namespace {

struct Module {
  void add(spv::Op op, std::initializer_list<uint32_t> operands) {
    words.push_back(static_cast<uint32_t>(operands.size() + 1) << 16 | op);
    words.insert(words.end(), operands);
  }
  void offset(uint32_t type, uint32_t member, uint32_t bytes) {
    add(spv::OpMemberDecorate, {type, member, spv::DecorationOffset, bytes});
  }

  /// The types that the module defines, read as a reader of the whole module reads them.
  Types types() const {
    Types types;
    for_each_instruction(words, [&](std::span<const uint32_t> instruction) { types.read(instruction); });
    return types;
  }
  void entry_point(uint32_t function) {
    uint32_t name = 0;
    std::memcpy(&name, "main", 4);
    add(spv::OpEntryPoint, {spv::ExecutionModelFragment, function, name, 0});
  }

  std::vector<uint32_t> words{spv::MagicNumber, 0x10000, 0, 1000, 0};
};

TEST(SpirvLayout, MembersCoverWhatTheirValuesReach) {
  enum : uint32_t { kFloat = 1, kVec4, kMat3, kUint, kThree, kArray, kBlock, kOuter, kLoose };
  Module m;
  m.offset(kBlock, 0, 0);
  m.offset(kBlock, 1, 16);
  m.add(spv::OpMemberDecorate, {kBlock, 1, spv::DecorationMatrixStride, 16});
  m.offset(kBlock, 2, 64);
  m.offset(kBlock, 3, 112);
  m.add(spv::OpMemberDecorate, {kBlock, 3, spv::DecorationMatrixStride, 16});
  m.add(spv::OpMemberDecorate, {kBlock, 3, spv::DecorationRowMajor});
  m.add(spv::OpDecorate, {kArray, spv::DecorationArrayStride, 16});
  m.offset(kOuter, 0, 8);
  m.offset(kLoose, 1, 4);
  m.add(spv::OpTypeFloat, {kFloat, 32});
  m.add(spv::OpTypeVector, {kVec4, kFloat, 4});
  m.add(spv::OpTypeMatrix, {kMat3, kVec4, 3});
  m.add(spv::OpTypeInt, {kUint, 32, 0});
  m.add(spv::OpConstant, {kUint, kThree, 3});
  m.add(spv::OpTypeArray, {kArray, kVec4, kThree});
  m.add(spv::OpTypeStruct, {kBlock, kFloat, kMat3, kArray, kMat3});
  m.add(spv::OpTypeStruct, {kOuter, kBlock});
  m.add(spv::OpTypeStruct, {kLoose, kFloat, kArray});

  // Three columns of four floats 16 bytes apart; three vectors 16 bytes apart; stored by rows, four rows of three.
  const Types types = m.types();
  EXPECT_EQ(types.member_extents(kBlock), (std::vector<Extent>{{0, 4}, {16, 64}, {64, 112}, {112, 172}}));
  EXPECT_EQ(types.member_extents(kOuter), (std::vector<Extent>{{8, 180}}));
  EXPECT_EQ(types.member_extents(kLoose), (std::vector<Extent>{{0, UINT32_MAX}, {4, 52}})) << "no offset";
  EXPECT_TRUE(types.member_extents(kVec4).empty()) << "no struct";
}

TEST(SpirvLayout, StructsThatNestManyOfTheSameAreMeasuredOnce) {
  constexpr uint32_t kFloat = 1, kLevels = 14, kWidth = 8;
  Module m;
  m.add(spv::OpTypeFloat, {kFloat, 32});
  for (uint32_t level = 0; level < kLevels; ++level) {
    const uint32_t type = kFloat + 1 + level, member = kFloat + level;
    m.words.push_back((kWidth + 2) << 16 | spv::OpTypeStruct);
    m.words.push_back(type);
    for (uint32_t i = 0; i < kWidth; ++i) m.words.push_back(member);
    for (uint32_t i = 0; i < kWidth; ++i) m.offset(type, i, 4 * i);
  }
  // Each level reaches 28 bytes past the start of its last member.
  const std::vector<Extent> top = m.types().member_extents(kFloat + kLevels);
  ASSERT_EQ(top.size(), kWidth);
  EXPECT_EQ(top.back(), (Extent{28, 28 + 28 * (kLevels - 1) + 4}));
}

TEST(SpirvLayout, ArrayLengthsMayBeComputedFromSpecialisationConstants) {
  enum : uint32_t { kFloat = 1, kUint, kTwo, kThree, kSix, kArray, kBlock };
  Module m;
  m.offset(kBlock, 0, 0);
  m.add(spv::OpDecorate, {kArray, spv::DecorationArrayStride, 4});
  m.add(spv::OpTypeFloat, {kFloat, 32});
  m.add(spv::OpTypeInt, {kUint, 32, 0});
  m.add(spv::OpSpecConstant, {kUint, kTwo, 2});
  m.add(spv::OpConstant, {kUint, kThree, 3});
  m.add(spv::OpSpecConstantOp, {kUint, kSix, spv::OpIMul, kTwo, kThree});
  m.add(spv::OpTypeArray, {kArray, kFloat, kSix});
  m.add(spv::OpTypeStruct, {kBlock, kArray});
  EXPECT_EQ(m.types().member_extents(kBlock), (std::vector<Extent>{{0, 24}}));
}

/// A pixel shader with a push-constant variable for each of `reads`, all of one struct of a float at byte 0 and one at
/// byte 16. Its entry point loads the whole of each, or, where `reads` gives a member, that member only.
Module push_constant_reader(const std::vector<std::optional<uint32_t>>& reads) {
  enum : uint32_t {
    kVoid = 1,
    kFunctionType,
    kMain,
    kFloat,
    kUint,
    kZero,
    kOne,
    kBlock,
    kPointer,
    kFloatPointer,
    kLabel,
    kFirstId
  };
  const auto blocks = static_cast<uint32_t>(reads.size());
  Module m;
  m.entry_point(kMain);
  m.offset(kBlock, 0, 0);
  m.offset(kBlock, 1, 16);
  m.add(spv::OpTypeVoid, {kVoid});
  m.add(spv::OpTypeFunction, {kFunctionType, kVoid});
  m.add(spv::OpTypeFloat, {kFloat, 32});
  m.add(spv::OpTypeInt, {kUint, 32, 0});
  m.add(spv::OpConstant, {kUint, kZero, 0});
  m.add(spv::OpConstant, {kUint, kOne, 1});
  m.add(spv::OpTypeStruct, {kBlock, kFloat, kFloat});
  m.add(spv::OpTypePointer, {kPointer, spv::StorageClassPushConstant, kBlock});
  m.add(spv::OpTypePointer, {kFloatPointer, spv::StorageClassPushConstant, kFloat});
  for (uint32_t i = 0; i < blocks; ++i) m.add(spv::OpVariable, {kPointer, kFirstId + i, spv::StorageClassPushConstant});
  m.add(spv::OpFunction, {kVoid, kMain, 0, kFunctionType});
  m.add(spv::OpLabel, {kLabel});
  for (uint32_t i = 0; i < blocks; ++i) {
    if (reads[i]) {
      m.add(spv::OpAccessChain, {kFloatPointer, kFirstId + blocks + i, kFirstId + i, *reads[i] ? kOne : kZero});
    } else {
      m.add(spv::OpLoad, {kBlock, kFirstId + blocks + i, kFirstId + i});
    }
  }
  m.add(spv::OpReturn, {});
  m.add(spv::OpFunctionEnd, {});
  m.words[3] = kFirstId + 2 * blocks;
  return m;
}

Extent push_constants_read(const std::vector<std::optional<uint32_t>>& reads) {
  return read_interface(push_constant_reader(reads).words, VK_SHADER_STAGE_FRAGMENT_BIT, "main").push_constant_bytes;
}

TEST(SpirvLayout, PushConstantsReadAreTheMembersThatTheCodeNames) {
  EXPECT_EQ(push_constants_read({std::nullopt}), (Extent{0, 20})) << "the whole block";
  EXPECT_EQ(push_constants_read({1}), (Extent{16, 20})) << "its second member";
  // One block to a stage is what drivers take; where a module has more, what each is read for is joined.
  EXPECT_EQ(push_constants_read({0, 1}), (Extent{0, 20})) << "two blocks";
}

TEST(SpirvLayout, AModuleOfManyPushConstantBlocksIsReadInOnePass) {
  // About 1.4 MB, which took eight seconds when each block was measured from the whole module again.
  const std::vector<std::optional<uint32_t>> reads(40'000, 1);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(push_constants_read(reads), (Extent{16, 20}));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

}  // namespace
}  // namespace tvc::vulkan::spirv
