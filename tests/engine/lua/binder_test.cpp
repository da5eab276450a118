#include "engine/lua/binder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cwchar>
#include <memory>
#include <stdexcept>

#include "core/math/vec.h"
#include "core/runtime/handle.h"
#include "core/runtime/text.h"
#include "tests/support/log_capture.h"

namespace {

using namespace tve::lua;

template <typename T>
T echo(T value) {
  return value;
}

int divide(int window, int a, int b, int* quotient, float* ratio) {
  if (window != 0 || b == 0) return 0;
  *quotient = a / b;
  *ratio = static_cast<float>(a) / b;
  return 1;
}

void fill(char* text, size_t max_length, int* length) {
  std::fill_n(text, max_length, 'x');
  *length = max_length;
}

// A function whose out-text is followed by numbers that are not its size.
void label(char* text, uint64_t first, size_t second) {
  std::snprintf(text, 128, "%llu:%zu", static_cast<unsigned long long>(first), second);
}

void reverse(const float* in, float* out, int* counter) {
  std::reverse_copy(in, in + 3, out);
  ++*counter;
}

void widen(const wchar_t* in, wchar_t* out, int* length) {
  *length = in ? static_cast<int>(std::wcslen(std::wcscpy(out, in))) : -1;
}

void twice(std::string_view in, std::string* out) { *out = std::string(in) + std::string(in); }

void fail(int*) { throw std::bad_alloc(); }

int sum_of_y(lua_State* L) {
  float sum = 0;
  const auto items = list<tvc::vec4>(L, 2, arg<int>(L, 1));
  for (const tvc::vec4& item : items) sum += item.y;
  return push(L, sum, items.size());
}

constexpr luaL_Reg kEntries[] = {
    {"int", entry<echo<int>, result>},
    {"size", entry<echo<size_t>, result>},
    {"unsigned", entry<echo<unsigned>, result>},
    {"byte", entry<echo<unsigned char>, result>},
    {"bool", entry<echo<bool>, result>},
    {"flag", entry<echo<bool>, result, flags>},
    {"float", entry<echo<float>, result>},
    {"text", entry<echo<const char*>, result>},
    {"seven", entry<echo<int>, result, param<1, Default<7>>>},
    {"divide", in_window<divide>},
    {"checked_divide", in_window<divide, result_last, preset<-1>>},
    {"halve", in_window<divide, param<3, Fixed<2>>, param<5, Dropped>>},
    {"fill", entry<fill, text_size<4>, param<2, Limit>>},
    {"label", entry<label, param<2, Int>, param<3, Plain>>},
    {"reverse", entry<reverse, param<1, Ins<3>>, param<2, Outs<3>>, param<3, InOuts<>>>},
    {"widen", entry<widen>},
    {"twice", entry<twice>},
    {"fail", entry<fail, preset<-1>>},
    {"sum_of_y", body<sum_of_y>},
    {"size32", entry<echo<unsigned>, result, param<1, Size>>},
    {"sized_divide", in_window<divide, result_last, preset<-1>, param<2, Size>, param<3, Size>>},
};

class Binder : public testing::Test {
 protected:
  Binder() { luaL_openlibs(L); }

  /// The values of a Lua expression, separated by blanks.
  std::string values_of(const std::string& expression) {
    lua_settop(L, 0);
    if (luaL_dostring(L, ("return " + expression).c_str())) return std::string("error: ") + lua_tostring(L, -1);
    std::string text;
    for (int i = 1, count = lua_gettop(L); i <= count; ++i) (text += i > 1 ? " " : "") += luaL_tolstring(L, i, nullptr);
    return text;
  }

  const tve::ScriptLibrary library_{"t", kEntries};
  std::unique_ptr<lua_State, tvc::ReleaseWith<lua_close>> state_{luaL_newstate()};
  lua_State* L = state_.get();
};

TEST_F(Binder, ConvertsArgumentsAndResults) {
  library_.register_in(L, "");
  test::LogCapture log;
  const std::pair<const char*, const char*> cases[] = {
      // One rule for every integer, whatever its type: a number cut toward zero, then to the type's low bits.
      {"t.int(2.0), t.int('2'), t.int(2.5), t.int(-2.5), t.int(true), t.int(), t.int((1 << 32) + 5)", "2 2 2 -2 0 0 5"},
      {"t.size(2.0), t.size('2.9'), t.size(2.5), t.size(-1.5), t.size(0/0), t.size({})", "2 2 2 -1 0 0"},
      {"t.unsigned(2.0), t.unsigned('2'), t.unsigned(2.9), t.unsigned(-1), t.byte(2.5), t.byte(258)",
       "2 2 2 4294967295 2 2"},
      {"t.size(1e300) == math.maxinteger, t.size((1 << 60) + 1) == (1 << 60) + 1", "true true"},
      {"t.bool(1), t.bool(true), t.bool(1 << 32), t.bool(0.5), t.flag(true), t.flag(2), t.flag()", "1 0 0 0 1 1 0"},
      {"t.float('0.5'), t.float(nil), t.text(12), t.text({})", "0.5 0.0 12 nil"},
      {"t.seven(), t.seven(nil), t.seven(0)", "7 7 0"},
      {"t.divide(7, 2)", "3 3.5"},
      {"t.divide(7, 0)", "0 0.0"},
      {"t.checked_divide(7, 0)", "-1 -1.0 0"},
      {"t.halve(9, 100)", "4"},
      {"t.fill()", "xxx 3"},
      {"t.label(3.5, 4.5)", "3:4"},
      {"t.reverse(1, 2, 3, 10)", "3.0 2.0 1.0 11"},
      {"t.widen('é€😀')", "é€😀 3"},
      {"t.widen()", " -1"},
      {"t.twice('a\\0b') == 'a\\0ba\\0b'", "true"},
      {"t.fail()", "-1"},
      {"t.sum_of_y(2, {{y = 1}, 5, {y = '2'}, {y = 4}})", "3.0 2"},
      {"t.sum_of_y(3, {{y = 1}})", "1.0 3"},
      {"t.sum_of_y(0, 'no table')", "0.0 0"},
      {"t.sum_of_y(0x7fffffff, {})", "0.0 0"},
      {"t.sum_of_y(0x7fffffff, 'no table')", "0.0 0"},
      {"(pcall(t.sum_of_y, 1, 'no table'))", "false"},
  };
  for (const auto& [expression, expected] : cases) EXPECT_EQ(values_of(expression), expected) << expression;
  EXPECT_TRUE(log.contains("script function t.fail failed: std::bad_alloc")) << log.text();
}

TEST_F(Binder, RefusesASizeThatItsTypeCannotHold) {
  library_.register_in(L, "");
  test::LogCapture log;
  const std::pair<const char*, const char*> cases[] = {
      {"t.size32(0xFFFFFFFF), t.size32(2.9), t.size32(), t.size32('7'), t.size32(1e9)", "4294967295 2 0 7 1000000000"},
      {"t.sized_divide(-7, 2)", "-3 -3.5 1"},
      {"t.sized_divide(0x7FFFFFFF, 0x7FFFFFFF)", "1 1.0 1"},
      // Not called: the result is 0 and the out-values keep their start.
      {"t.size32((1 << 32) + 64), t.size32(-1), t.size32(1e300)", "0 0 0"},
      {"t.sized_divide(0x80000000, 1)", "-1 -1.0 0"},
      {"t.sized_divide(1, -(1 << 40))", "-1 -1.0 0"},
      {"t.sized_divide(1 << 40, 1 << 41)", "-1 -1.0 0"},  // said once, for the first
  };
  for (const auto& [expression, expected] : cases) EXPECT_EQ(values_of(expression), expected) << expression;
  EXPECT_EQ(log.count("refused"), 6) << log.text();
  EXPECT_TRUE(log.contains("t.size32 refused: argument 1, 4294967360, lies outside 0 to 4294967295")) << log.text();
  EXPECT_TRUE(log.contains("t.size32 refused: argument 1, 9223372036854775807, lies outside")) << log.text();
  EXPECT_TRUE(
      log.contains("t.sized_divide refused: argument 2, -1099511627776, lies outside -2147483648 to 2147483647"))
      << log.text();
}

TEST_F(Binder, RegistersIntoTheTableThatIsThere) {
  ASSERT_FALSE(luaL_dostring(L, "a = {t = {own = 1}}; taken_t = 5"));
  library_.register_in(L, "a.");
  library_.register_in(L, nullptr);
  EXPECT_EQ(values_of("a.t.own, a.t.int(3), require('a.t') == a.t, tve_t.int(4)"), "1 3 true 4");

  // Entries go into a table as assignments would, through its metatable.
  ASSERT_FALSE(luaL_dostring(L, "seen = 0; b_t = setmetatable({}, {__newindex = function() seen = seen + 1 end})"));
  library_.register_in(L, "b_");
  EXPECT_EQ(values_of("seen, rawget(b_t, 'int')"), std::to_string(std::size(kEntries)) + " nil");

  const lua_CFunction clash = [](lua_State* state) {
    static const tve::ScriptLibrary library{"t", kEntries};
    library.register_in(state, "taken_");
    return 0;
  };
  lua_register(L, "clash", clash);
  EXPECT_TRUE(tvc::utils::contains(values_of("clash()"), "name conflict for module 'taken_t'"));
}

}  // namespace
