#include "engine/core/globals.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <new>
#include <span>
#include <thread>

#include "engine/core/utils.h"
#include "tests/support/log_capture.h"

namespace {

/// The heap blocks that this thread has taken and not given back while `t_counting` was set.
thread_local bool t_counting = false;
thread_local long t_live_blocks = 0;

}  // namespace

void* operator new(std::size_t size) {
  void* block = std::malloc(size ? size : 1);
  if (!block) throw std::bad_alloc();
  if (t_counting) ++t_live_blocks;
  return block;
}
void* operator new[](std::size_t size) { return operator new(size); }
// The address sanitizer has forms of its own for each of these, and mixing them with ours is refused.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  void* block = std::malloc(size ? size : 1);
  if (block && t_counting) ++t_live_blocks;
  return block;
}
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept { return operator new(size, nothrow); }
void operator delete(void* block) noexcept {
  if (block && t_counting) --t_live_blocks;
  std::free(block);
}
void operator delete[](void* block) noexcept { operator delete(block); }
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
void operator delete[](void* block, std::size_t) noexcept { operator delete(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { operator delete(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { operator delete(block); }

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

TEST(Traces, AHistoryIsItsNewestWholeEntriesInOrder) {
  TraceHistory<char> history;
  EXPECT_EQ(history.text(), "");
  // Numbered entries of many lengths, enough to go round the buffer several times.
  std::vector<std::string> added;
  for (int i = 0; i < 20'000; ++i) {
    history.add(added.emplace_back(std::to_string(i) + ':' + std::string(i * 7 % 401, 'x') + '\n'));
  }
  size_t oldest = added.size(), length = 0;
  while (oldest > 0 && length + added[oldest - 1].size() <= TraceHistory<char>::kMaxBytes) {
    length += added[--oldest].size();
  }
  std::string newest;
  for (size_t i = oldest; i < added.size(); ++i) newest += added[i];
  EXPECT_TRUE(history.text() == newest) << history.text().size() << " characters instead of " << newest.size();
  const std::vector<std::string> taken = history.take();
  EXPECT_TRUE(std::ranges::equal(taken, std::span(added).subspan(oldest)));
  EXPECT_EQ(history.text(), "");

  // At most so many entries, however short.
  for (int i = 0; i < 40'000; ++i) history.add("y");
  EXPECT_TRUE(history.text() == std::string(TraceHistory<char>::kMaxEntries, 'y')) << history.text().size();

  // An entry longer than the whole history keeps its end.
  TraceHistory<wchar_t> wide;
  constexpr size_t kWideLength = TraceHistory<wchar_t>::kMaxBytes / sizeof(wchar_t);
  wide.add(L"old");
  wide.add(std::wstring(kWideLength, L'a') + L"end");
  EXPECT_TRUE(wide.text() == std::wstring(kWideLength - 3, L'a') + L"end") << wide.text().size();
  wide.clear();
  EXPECT_EQ(wide.text(), L"");
  wide.add(L"after");
  EXPECT_EQ(wide.text(), L"after");
}

// Lines kept for a long while, each in a block of its own, would be scattered over the heap and keep the memory
// around them from being given back.
TEST(Traces, AHistoryKeepsNoBlockForEachEntry) {
  TraceHistory<char> history;
  history.add("first");
  t_counting = true;
  for (int i = 0; i < 10'000; ++i) history.add("a line long enough to need a block of its own: " + std::to_string(i));
  t_counting = false;
  EXPECT_EQ(t_live_blocks, 0);
  EXPECT_TRUE(history.text().ends_with("own: 9999"));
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
