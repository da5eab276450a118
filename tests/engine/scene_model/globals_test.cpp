#include "engine/core/globals.h"

#include <gmock/gmock.h>

#include <thread>

#include "engine/core/utils.h"
#include "tests/support/log_capture.h"

namespace tve {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;

TEST(Traces, WriteWholeMessagesAndNeverReadThemAsFormats) {
  test::LogCapture log;
  Utils::tracef_error("%s", "100%s%n");
  EXPECT_THAT(log.text(), EndsWith("[error] 100%s%n\n"));
  Utils::tracef("abc");
  EXPECT_THAT(log.text(), EndsWith("[info ]  abc\n"));
  Utils::tracef_warning_w(L"caf\u00e9 %ls %d", L"wide", 7);
  EXPECT_THAT(log.text(), EndsWith("[warn ] caf\xc3\xa9 wide 7\n"));
}

TEST(Traces, CutWhatDoesNotFit) {
  test::LogCapture log;
  Utils::tracef_error("%s", std::string(20000, 'x').c_str());
  EXPECT_THAT(log.text(), EndsWith(' ' + std::string(15999, 'x') + '\n'));
  Utils::tracef_error_w(L"%ls", std::wstring(5000, L'y').c_str());
  EXPECT_THAT(log.text(), EndsWith(' ' + std::string(4095, 'y') + '\n'));
}

TEST(Traces, OneThreadKeepingItsLinesOutOfTheCaptureCostsNoOtherThreadALine) {
  constexpr int kLines = 2000;
  Utils::trace_install_callback(nullptr, nullptr);
  std::thread quiet([] {
    for (int i = 0; i < kLines; ++i) Utils::trace_v2("hidden");
  });
  for (int i = 0; i < kLines; ++i) Utils::trace("#");
  quiet.join();

  const std::string captured = Utils::get_traces();
  EXPECT_EQ(std::ranges::count(captured, '#'), kLines);
  EXPECT_THAT(captured, Not(HasSubstr("hidden")));
}

TEST(Traces, KeepOnlyTheNewestMegabyte) {
  G.clear_scripting_traces();
  EXPECT_EQ(G.add_scripting_trace("", true), 0);
  G.add_scripting_trace("oldest", true);
  EXPECT_THAT(G.get_scripting_traces(), MatchesRegex("[0-9]{2}:[0-9]{2}:[0-9]{2} - oldest\r\n"));

  for (int i = 0; i < 3000; ++i) G.add_scripting_trace(std::string(1000, 'x').c_str(), false);
  G.add_scripting_trace("newest", false);
  const std::string text = G.get_scripting_traces();
  EXPECT_NEAR(text.size(), 1'000'000, 50'000);
  EXPECT_TRUE(text.ends_with("newest"));
}

TEST(ScriptArrays, CheckTheirBoundsAndRefuseImpossibleSizes) {
  ScriptArray<float> numbers;
  numbers.alloc(4);
  float value = -1;
  EXPECT_TRUE(numbers.get(3, &value));
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(numbers.set(4, 1));
  numbers.alloc(SIZE_MAX);
  EXPECT_FALSE(numbers.get(0, &value));

  ScriptTextArray texts;
  texts.alloc(4, 8);
  texts.set(2, "next");
  texts.set(1, "0123456789");
  char text[8];
  EXPECT_TRUE(texts.get(1, text));
  EXPECT_STREQ(text, "0123456");
  EXPECT_EQ(texts.get(2), "next");
  texts.alloc(SIZE_MAX / 2 + 2, 2);  // the product wraps round to 2
  EXPECT_FALSE(texts.set(1, "x"));
}

TEST(ScriptArrays, MayBeReallocatedWhileAnotherThreadUsesThem) {
  ScriptArray<int> numbers;
  std::thread allocator([&] {
    for (int i = 0; i < 5000; ++i) numbers.alloc(i % 2 * 1000);
  });
  for (int i = 0; i < 5000; ++i) {
    int value = 0;
    numbers.set(999, 7);
    numbers.get(999, &value);
    EXPECT_TRUE(value == 0 || value == 7);
  }
  allocator.join();
}

TEST(Utils, ChecksumsAndHexDigits) {
  const auto* text = reinterpret_cast<const unsigned char*>("abcdefgh");
  EXPECT_EQ(Utils::get_buffer_checksum(text, 3), 294u);
  EXPECT_EQ(Utils::get_buffer_checksum_v2(text, 5), 0xC8F0u);
  EXPECT_EQ(Utils::get_buffer_checksum_v2(text, 8), 0x0627u);
  for (const auto& [digit, value] : {std::pair{'9', 9}, {'A', 10}, {'f', 15}, {'g', 16}}) {
    EXPECT_EQ(Utils::to_hex(digit), value);
  }
}

}  // namespace
}  // namespace tve
