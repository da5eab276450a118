#include "engine/lua/lua_module.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <lua.hpp>
#include <thread>

#include "engine/core/kmod_script.h"
#include "engine/core/script.h"
#include "engine/core/script_threads.h"
#include "tests/support/log_capture.h"
#include "tests/support/paths.h"

namespace tve {
namespace {

using testing::HasSubstr;

class LuaModuleTest : public testing::Test {
 protected:
  LuaModuleTest() {
    lua.start();
    lua.init_libs();
    L = static_cast<lua_State*>(lua.create_new_script_state());
    script.set_name("hero");
    script.set_script_state(L);
    log.clear();
  }

  /// Whatever a test did, the stack is as it was.
  void TearDown() override { EXPECT_EQ(lua_gettop(L), 0); }

  int run(const std::string& text) { return lua.execute_string_v2(L, text.c_str(), 0, true); }

  /// Saves a new text to the script's file and runs the frame in which that is due a reload.
  int edit(const char* text) {
    script.set_filename(dir.write("hero.lua", text).c_str());
    script.update_time(++now);
    return lua.execute_script(&script, false);
  }

  test::LogCapture log;
  test::TempDir dir;
  Kmod_Lua lua;
  lua_State* L;
  Script script;
  float now = 0;
};

TEST_F(LuaModuleTest, EveryStateHasTheLibraries) {
  const char* text = R"(
    assert(lfs.attributes('/', 'mode') == 'directory' and require('lfs') == lfs)
    assert(require('socket.core').gettime() > 0)
    assert(require('mime.core').b64('abc') == 'YWJj')
    local environment = require('luasql').sqlite3()
    local connection = environment:connect(':memory:')
    local cursor = connection:execute('select 6 * 7')
    assert(cursor:fetch() == 42)
    cursor:close() connection:close() environment:close()
    assert(type(tv_renderer) == 'table' and type(tv_box2d) == 'table')
    assert(collectgarbage('isrunning'), 'the collector runs again once the libraries are stored'))";
  EXPECT_TRUE(lua.execute_string(text, true)) << log.text();
  EXPECT_TRUE(run(text)) << log.text();
}

TEST_F(LuaModuleTest, TheMainStateHasTheLibrariesOfEachRegistration) {
  lua.set_lib_prefix("x_");
  lua.init_libs();
  Script shared;
  shared.set_name("shared");
  shared.set_source_code("assert(tv_renderer.get_api_name and x_renderer.get_api_name and not x_utils.nothing)");
  EXPECT_TRUE(lua.execute_script(&shared, false)) << log.text();
  EXPECT_TRUE(lua.execute_string("assert(x_camera ~= tv_camera and x_camera.set_fov)", true)) << log.text();

  // A script that already runs in the main state sees a later registration, and what it overwrote comes back.
  Script running;
  running.set_name("running");
  running.set_source_code("assert(y_node == nil) x_node.getid = nil");
  ASSERT_TRUE(lua.execute_script(&running, false)) << log.text();
  lua.set_lib_prefix("y_");
  lua.init_libs();
  lua.set_lib_prefix("x_");
  lua.init_libs();
  running.set_source_code("assert(y_node.getid and x_node.getid)");
  EXPECT_TRUE(lua.compile_script(&running, false) && lua.execute_script(&running, false)) << log.text();
  Script called;
  called.set_name("called");
  called.set_source_code("function check() assert(z_node.getid) end");
  ASSERT_TRUE(lua.execute_script(&called, false)) << log.text();
  lua.set_lib_prefix("z_");
  lua.init_libs();
  EXPECT_TRUE(lua.call_script_func(called.get_script_state(), "check", false)) << log.text();
}

TEST_F(LuaModuleTest, PrintWritesALineForEachStringOrNumber) {
  run("print(1.5, {}, 'two %s', nil, true) wprint('\\u{e9}') print2('quiet')");
  EXPECT_EQ(log.count(""), 4);
  for (const char* line : {"] 1.5", "] two %s", "] \xc3\xa9", "] quiet"}) EXPECT_TRUE(log.contains(line)) << line;
}

TEST_F(LuaModuleTest, EveryKindOfErrorValueGivesTheTwoLines) {
  const std::pair<const char*, const char*> cases[] = {
      {"error('plain')", ":1: plain"},
      {"error('', 0)", "-> "},
      {"error()", "-> nil"},
      {"error({})", "-> table: 0x"},
      {"error(setmetatable({}, {__tostring = function() return 'custom' end}))", "-> custom"},
      {"error(setmetatable({}, {__tostring = error}))", "-> (a table value)"},
      {"local function f() return 1 + f() end f()", "stack overflow"},
      {"x = = 1", "unexpected symbol"},
  };
  for (const auto& [text, message] : cases) {
    log.clear();
    EXPECT_FALSE(run(text));
    EXPECT_THAT(log.text(), HasSubstr("[error] [Lua] *** RUNTIME ERROR\n")) << text;
    EXPECT_EQ(log.count("[error] [Lua] *** ERROR message -> "), 1) << text;
    EXPECT_THAT(log.text(), HasSubstr(message));
  }
}

TEST_F(LuaModuleTest, ASyntaxErrorNamesTheScriptUntilItIsMended) {
  script.set_source_code("if then");
  EXPECT_FALSE(lua.execute_script(&script, false));
  EXPECT_TRUE(script.get_errors_state());
  EXPECT_TRUE(log.contains("*** SYNTAX ERROR  in script: \"hero\""));
  EXPECT_THAT(lua.get_error_message(), HasSubstr("near 'then'"));

  script.set_source_code("return 1, 2, 3");
  EXPECT_TRUE(lua.execute_script(&script, false));
  EXPECT_FALSE(script.get_errors_state());
  EXPECT_TRUE(run("assert(select('#', hero()) == 3)"));
}

TEST_F(LuaModuleTest, EachDistinctErrorOfAScriptIsReportedOnce) {
  // Frames 1-3 fail on line 2, frames 4-5 run, frames 6-9 fail on line 3 and frame 10 on line 2 again.
  run("frame = 0");
  script.set_source_code(
      "frame = frame + 1\nif frame <= 3 or frame == 10 then first() end\nif frame >= 6 then second() end");
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(lua.execute_script(&script, false), i == 4 || i == 5) << i;
  EXPECT_EQ(log.count("*** RUNTIME ERROR in script: \"hero\""), 2);
  EXPECT_EQ(log.count("global 'first'"), 1);
  EXPECT_EQ(log.count("global 'second'"), 1);
}

TEST_F(LuaModuleTest, AMessageThatChangesEveryFrameIsToldUpToACapAndTheCapOnce) {
  run("frame = 0");
  script.set_source_code("frame = frame + 1\nerror('frame ' .. frame)");
  for (int i = 0; i < 50; ++i) EXPECT_FALSE(lua.execute_script(&script, false));
  EXPECT_EQ(log.count("*** RUNTIME ERROR in script: \"hero\""), int(Script::kMostToldErrors));
  EXPECT_TRUE(log.contains("frame 32") && !log.contains("frame 33")) << log.text();
  EXPECT_EQ(log.count("script hero: further errors of this script are not shown"), 1);
}

TEST_F(LuaModuleTest, SyntaxChecksRunNothingAndDoNotPileUp) {
  EXPECT_FALSE(lua.check_script_validity("x = ", nullptr, true));
  EXPECT_TRUE(log.contains("*** SYNTAX ERROR  in script: \"tve_lua_noname\""));
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(lua.check_script_validity("error('ran')", "name", false));
}

TEST_F(LuaModuleTest, CallsFunctionsByName) {
  run("calls = 0 function tick() calls = calls + 1 return calls end function fail() error('no', 0) end");
  EXPECT_TRUE(lua.call_script_func(L, "tick", true));
  EXPECT_TRUE(lua.call_script_func(L, "tick", false));
  EXPECT_TRUE(run("assert(calls == 1)"));
  EXPECT_FALSE(lua.call_script_func(L, "fail", false));
  EXPECT_TRUE(log.contains("error running function fail: no"));
  EXPECT_FALSE(lua.call_script_func(L, "absent", true));
  EXPECT_FALSE(log.contains("absent")) << "asking is no error";
  EXPECT_FALSE(lua.call_script_func(L, "absent", false));
  EXPECT_TRUE(log.contains("error: function absent is unknown."));
}

TEST_F(LuaModuleTest, ScriptsThatGuardTheirGlobalsDoNotEndTheProcess) {
  run("setmetatable(_G, {__index = error, __newindex = error})");
  script.set_source_code("local x = 1");
  EXPECT_TRUE(lua.execute_script(&script, false));
  EXPECT_FALSE(lua.call_script_func(L, "absent", true));
}

TEST_F(LuaModuleTest, ALiveScriptIsCompiledAgainOnlyWhenItsTextChanges) {
  // Each compilation makes a new function. The script also takes the global of its own name for itself.
  const std::string text = "hero = 1 chunks[debug.getinfo(1, 'f').func] = true";
  const auto compilations = [&](int count) {
    return run("local n = 0 for _ in pairs(chunks) do n = n + 1 end assert(n == " + std::to_string(count) + ", n)");
  };
  run("chunks = {}");
  script.set_source_code(text.c_str());
  script.enable_livecoding(true);

  for (int i = 0; i < 5; ++i) EXPECT_TRUE(edit(text.c_str()));
  EXPECT_TRUE(compilations(1)) << log.text();
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(edit((text + " -- edited").c_str()));
  EXPECT_TRUE(compilations(2)) << log.text();
}

TEST_F(LuaModuleTest, ABrokenEditIsReportedOnceAndTheLastGoodVersionKeepsRunning) {
  script.set_source_code("print('v1')");
  script.enable_livecoding(true);
  EXPECT_TRUE(edit("print('v2')"));
  for (const char* text : {"print('v3'", "print('v3'", ""}) EXPECT_TRUE(edit(text));
  EXPECT_EQ(log.count("] v2"), 4);
  EXPECT_EQ(log.count("*** SYNTAX ERROR  in script: \"hero\""), 1);
  EXPECT_FALSE(log.contains("RUNTIME ERROR"));
  EXPECT_THAT(script.get_error_msg(), HasSubstr("')' expected"));
  EXPECT_FALSE(log.contains("[Lua] OK"));

  for (int i = 0; i < 2; ++i) EXPECT_FALSE(edit("error('v4')"));
  EXPECT_EQ(log.count(": v4"), 1);

  for (int i = 0; i < 2; ++i) EXPECT_TRUE(edit("print('v5')"));
  EXPECT_EQ(log.count("[Lua] OK"), 1);
  EXPECT_EQ(script.get_error_msg(), nullptr);
}

TEST_F(LuaModuleTest, AScriptFollowsItsStateAndAModuleClosesOnlyItsOwn) {
  script.set_source_code("ran = true");
  script.set_script_state(nullptr);
  script.set_create_new_state(true);
  EXPECT_TRUE(lua.execute_script(&script, false));
  EXPECT_TRUE(lua.execute_string("assert(not ran)", false));
  void* own_state = script.get_script_state();

  script.set_script_state(L);
  EXPECT_TRUE(lua.execute_script(&script, false));
  EXPECT_TRUE(run("assert(ran)"));

  EXPECT_FALSE(Kmod_Lua().kill_script_state(own_state));
  EXPECT_TRUE(lua.kill_script_state(own_state));
  EXPECT_FALSE(lua.kill_script_state(own_state));
}

TEST_F(LuaModuleTest, TheCoroutineLibraryAnswersAsLuasOwnDoes) {
  const char* text = R"(
    local co = coroutine.create(function(a, b) local c = coroutine.yield(a + b, 'x') return c * 2, nil, 'end' end)
    local results = table.pack(coroutine.resume(co, 1, 2))
    assert(results.n == 3 and results[1] and results[2] == 3 and results[3] == 'x')
    results = table.pack(coroutine.resume(co, 5))
    assert(results.n == 4 and results[2] == 10 and results[3] == nil and results[4] == 'end')
    local ok, message = coroutine.resume(co)
    assert(not ok and message == 'cannot resume dead coroutine', message)

    local count = coroutine.wrap(function() for i = 1, 3 do coroutine.yield(i) end end)
    assert(count() + count() + count() == 6)
    -- An error names the place of the call too.
    local failing = coroutine.wrap(function() error('inner') end)
    local function call() local r = failing() return r end
    ok, message = pcall(call)
    assert(message:match('^[^:]+:%d+: [^:]+:%d+: inner$'), message)
    ok, message = pcall(call)
    assert(message:match('^[^:]+:%d+: cannot resume dead coroutine$'), message)
    ok, message = pcall(coroutine.wrap(function() error({}) end))
    assert(type(message) == 'table')

    -- Nested, and closed while suspended with a variable to close.
    local closed = false
    local outer = coroutine.wrap(function()
      local inner = coroutine.create(function()
        local guard <close> = setmetatable({}, {__close = function() closed = true end})
        coroutine.yield('inner')
      end)
      coroutine.yield(select(2, coroutine.resume(inner)))
      assert(coroutine.close(inner) and coroutine.status(inner) == 'dead')
      return 'outer'
    end)
    assert(outer() == 'inner' and outer() == 'outer' and closed)

    for _, call in ipairs({function() coroutine.resume(1) end, function() coroutine.wrap(1) end,
                           function() coroutine.close() end}) do
      ok, message = pcall(call)
      assert(not ok and message:match('bad argument #1 to .*(%a+)') , message)
    end)";
  EXPECT_TRUE(run(text)) << log.text();
}

TEST_F(LuaModuleTest, AnInterruptionReachesTheRunningCoroutineAndIsUndoneAfterwards) {
  std::atomic<int> result = -1;
  std::thread runner([&] {
    result =
        run("print('looping') coroutine.wrap(function() while true do pcall(function() while true do end end) "
            "end end)()");
  });
  while (log.text().find("looping") == std::string::npos) std::this_thread::yield();
  interrupt_lua_state(L);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (result < 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  if (result < 0) {
    runner.detach();  // still looping: nothing ends it but the end of the process
    FAIL() << "the coroutine is not interrupted";
  }
  runner.join();
  EXPECT_EQ(result, 0);
  EXPECT_THAT(log.text(), HasSubstr(kDemoIsStopping));

  resume_lua_state(L);
  EXPECT_TRUE(run("local co = coroutine.wrap(function() for i = 1, 1e5 do end return 'ran' end) assert(co() == 'ran')"))
      << log.text();
}

}  // namespace
}  // namespace tve
