// Block layouts of hand-made modules, whose sizes follow from the decorations that they carry.

#include "plugins/vulkan2/spirv_layout.h"

#include <gtest/gtest.h>
#include <spirv/unified1/spirv.hpp>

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

  std::vector<uint32_t> words{kMagic, 0x10000, 0, 1000, 0};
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
  EXPECT_EQ(member_extents(m.words, kBlock), (std::vector<Extent>{{0, 4}, {16, 64}, {64, 112}, {112, 172}}));
  EXPECT_EQ(member_extents(m.words, kOuter), (std::vector<Extent>{{8, 180}}));
  EXPECT_EQ(member_extents(m.words, kLoose), (std::vector<Extent>{{0, UINT32_MAX}, {4, 52}})) << "no offset";
  EXPECT_TRUE(member_extents(m.words, kVec4).empty()) << "no struct";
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
  const std::vector<Extent> top = member_extents(m.words, kFloat + kLevels);
  ASSERT_EQ(top.size(), kWidth);
  EXPECT_EQ(top.back(), (Extent{28, 28 + 28 * (kLevels - 1) + 4}));
}

}  // namespace
}  // namespace tvc::vulkan::spirv
