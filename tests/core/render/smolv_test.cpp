#include "core/render/smolv.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/render/gpu_program.h"
#include "tests/support/paths.h"

namespace tvc::smolv {
namespace {

std::string path_of(const std::string& name) { return test::source_path("tests/core/render/smolv/" + name); }

Bytes known(const std::string& name) { return to_bytes(as_bytes(test::read_file(path_of(name)))); }

Bytes module_of(std::vector<std::uint32_t> words) {
  words.insert(words.begin(), {0x07230203, 0x00010600, 0, 100, 0});
  Bytes bytes(words.size() * 4);
  std::memcpy(bytes.data(), words.data(), bytes.size());
  return bytes;
}

TEST(Smolv, MatchesTheKnownAnswersBothWays) {
  for (const std::string name : {"lit", "sum"}) {
    EXPECT_EQ(encode(known(name + ".spv"), 0), known(name + ".smolv")) << name;
    EXPECT_EQ(decode(known(name + ".smolv")), known(name + ".spv")) << name;
  }
  const Bytes stripped = known("lit.stripped.smolv");
  EXPECT_EQ(encode(known("lit.spv"), kStripDebugInfo), stripped);
  EXPECT_EQ(encode(decode(stripped).value(), 0), stripped);
}

TEST(Smolv, LongRunsLongInstructionsAndUnknownOpcodesComeBack) {
  std::vector<std::uint32_t> words;
  for (std::uint32_t member = 300; member > 0; --member)
    words.insert(words.end(), {5 << 16 | 72, 7, member, 35, member * 16});
  words.insert(words.end(), {7 << 16 | 79, 1, 2, 3, 4, 0, 0xFFFFFFFF});
  words.push_back(5000 << 16 | 5341);
  words.resize(words.size() + 4999, 0xDEADBEEF);
  const Bytes module = module_of(words);
  EXPECT_EQ(decode(encode(module, 0).value()), module);
}

TEST(Smolv, MalformedModulesAreNotEncoded) {
  const std::vector<std::uint32_t> cases[] = {
      {0}, {3 << 16 | 17, 1}, {2 << 16 | 79, 1}, {2 << 16 | 43, 1}, {4 << 16 | 72, 1, 0, 35}};
  for (const auto& words : cases) EXPECT_EQ(encode(module_of(words), 0), std::nullopt) << words[0];
  EXPECT_EQ(encode(known("lit.smolv"), 0), std::nullopt);
}

TEST(Smolv, CutFilesAreRefusedAndDamagedOnesNeverOutgrowTheirStatedSize) {
  const Bytes whole = known("lit.smolv");
  const std::size_t size = known("lit.spv").size();
  for (std::size_t at = 0; at < whole.size(); ++at) {
    EXPECT_EQ(decode(ByteView(whole).first(at)), std::nullopt) << at;
    Bytes damaged = whole;
    damaged[at] = ~damaged[at];
    EXPECT_EQ(decode(damaged).value_or(Bytes(size)).size(), size) << at;
  }
}

TEST(Smolv, ProgramsConvertFiles) {
  const test::TempDir folder;
  const std::string packed = folder.path("packed"), unpacked = folder.path("unpacked");
  ASSERT_TRUE(GpuProgram::spirv_to_smolv(path_of("sum.spv").c_str(), packed.c_str(), 0));
  ASSERT_TRUE(GpuProgram::smolv_to_spirv(packed.c_str(), unpacked.c_str()));
  EXPECT_FALSE(GpuProgram::smolv_to_spirv(path_of("lit.spv").c_str(), unpacked.c_str()));
  EXPECT_EQ(test::read_file(unpacked), test::read_file(path_of("sum.spv")));
}

}  // namespace
}  // namespace tvc::smolv
