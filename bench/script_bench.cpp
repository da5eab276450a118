// What a demo pays for being a script: whole frames against plain OpenGL, and single calls against Lua's own.

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glx.h>

#include <array>
#include <cstring>
#include <lua.hpp>
#include <memory>
#include <string>

#include "bench/ratios.h"
#include "core/math/mat4.h"
#include "core/runtime/text.h"
#include "engine/core/core3d.h"
#include "engine/core/script_threads.h"
#include "engine/lua/stack.h"
#include "tests/support/engine/test_engine.h"
#include "tests/support/gl_window.h"

namespace {

using tvc::utils::format;
using tve::lua::arg;

// The quads are laid out on an 800 x 600 plane and drawn into a window of 256 x 256.
constexpr int kWidth = 256, kHeight = 256;
constexpr int kPlaneWidth = 800, kPlaneHeight = 600;
constexpr int kQuads = 5000, kQuadsInRow = 100;
constexpr int kCallsPerFrame = 200'000;
// The first frames of a new context are several times slower than the rest, while the driver compiles its code and
// its memory grows, and a run of half a second holds only some ten frames. Both sides draw as many before timing.
constexpr int kWarmUpFrames = 6;

constexpr const char* kVertexShader = R"(#version 150
in vec4 tve3d_Position;
uniform mat4 tve3d_ModelViewProjectionMatrix;
void main() { gl_Position = tve3d_ModelViewProjectionMatrix * tve3d_Position; })";

constexpr const char* kPixelShader = R"(#version 150
uniform vec4 tint;
out vec4 pixel;
void main() { pixel = tint; })";

/// The quads' loop of a frame script, with the globals `quad` and `program` and the libraries `tv_object` and
/// `tv_gpu_program`. As a careful script would, it keeps the functions that it calls in locals.
std::string quad_loop() {
  return format(R"(local quad, program, count, row = quad, program, %d, %d
                   local set_position, uniform4f, render =
                     tv_object.set_position, tv_gpu_program.uniform4f, tv_object.render
                   for i = 0, count - 1 do
                     set_position(quad, 4 + i %% row * 8, 4 + i // row * 8, 0)
                     uniform4f(program, "tint", i / count, 0.5, 1, 1)
                     render(quad)
                   end)",
                kQuads, kQuadsInRow);
}

/// Starts a scene with these two scripts and draws its first frames. `window` holds the attributes of its window.
bool start(test::Engine& engine, const std::string& init, const std::string& frame,
           const std::string& window = "width='64' height='64'") {
  const std::string scripts = test::script("INIT", "tv_renderer.set_vsync(0)\n" + init) + test::script("FRAME", frame);
  return engine.start_scene(test::scene("<window " + window + "/>" + scripts)) && engine.frames(kWarmUpFrames);
}

/// Times the frames of a scene with these two scripts.
void run_frames(benchmark::State& state, const std::string& init, const std::string& frame) {
  test::Engine engine;
  if (!start(engine, init, frame)) return state.SkipWithError("the scene does not run");
  for (auto _ : state) engine.frames();
}

/// The quads moved, tinted and drawn by a frame script.
class ScriptQuads {
 public:
  ScriptQuads()
      : started_(start(engine_,
                       format(R"(camera = tv_camera.create_ortho(0, %d, 0, %d, -1, 1)
                      tv_camera.set_viewport(camera, 0, 0, %d, %d)
                      program = tv_gpu_program.create_v2("tinted", [[%s]], [[%s]])
                      quad = tv_mesh.create_quad(6, 6)
                      tv_renderer.set_depth_test_state(0))",
                              kPlaneWidth, kPlaneHeight, kWidth, kHeight, kVertexShader, kPixelShader),
                       "tv_camera.bind(camera)\n"
                       "tv_renderer.clear_color_depth_buffers(0, 0, 0, 1, 1)\n"
                       "tv_gpu_program.bind(program)\n" +
                           quad_loop(),
                       format("width='%d' height='%d'", kWidth, kHeight))) {}

  bool started() const { return started_; }
  void frame() { engine_.frames(); }

 private:
  test::Engine engine_;
  bool started_;
};

/// The context that is current when it is made, with the quads' program and geometry made and bound in it: what the
/// sides that draw with plain OpenGL share.
struct QuadsGl {
  QuadsGl()
      : display(glXGetCurrentDisplay()),
        drawable(glXGetCurrentDrawable()),
        context(glXGetCurrentContext()),
        program(set_up()),
        matrix(glGetUniformLocation(program, "tve3d_ModelViewProjectionMatrix")),
        tint(glGetUniformLocation(program, "tint")) {}

  /// Makes the context current and clears the window, as the engine's frame does with its own.
  void begin() const {
    glXMakeCurrent(display, drawable, context);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  void end() const { glXSwapBuffers(display, drawable); }

  /// Makes and binds the program and the quad. Returns the program.
  static GLuint set_up() {
    const GLuint program = glCreateProgram();
    for (const auto& [stage, source] :
         {std::pair{GL_VERTEX_SHADER, kVertexShader}, {GL_FRAGMENT_SHADER, kPixelShader}}) {
      const GLuint shader = glCreateShader(stage);
      glShaderSource(shader, 1, &source, nullptr);
      glCompileShader(shader);
      glAttachShader(program, shader);
    }
    glLinkProgram(program);
    glUseProgram(program);

    const float corners[] = {-3, -3, -3, 3, 3, 3, 3, -3};
    const GLushort indices[] = {0, 1, 2, 2, 3, 0};
    GLuint vertex_array = 0, buffers[2] = {};
    glGenVertexArrays(1, &vertex_array);
    glBindVertexArray(vertex_array);
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STATIC_DRAW);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(0);
    return program;
  }

  Display* display;
  GLXDrawable drawable;
  GLXContext context;
  GLuint program;
  GLint matrix, tint;
  tvc::mat4 projection = tvc::mat4().init_ortho(0, kPlaneWidth, 0, kPlaneHeight, -1, 1);
};

/// The same picture drawn by plain OpenGL in the window whose context is current when it is made.
class PlainQuads {
 public:
  PlainQuads() {
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
  }

  void frame() {
    gl_.begin();
    for (int i = 0; i < kQuads; ++i) {
      const tvc::mat4 placed =
          gl_.projection * tvc::mat4().init_translate(4 + i % kQuadsInRow * 8, 4 + i / kQuadsInRow * 8, 0);
      glUniformMatrix4fv(gl_.matrix, 1, GL_FALSE, placed.ptr());
      glUniform4f(gl_.tint, static_cast<float>(i) / kQuads, 0.5f, 1, 1);
      glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    }
    gl_.end();
  }

 private:
  QuadsGl gl_;
};

/// The least that any Lua binding can cost for the same picture, drawn in the window whose context is current when it
/// is made. The same loop, in a Lua state of its own, calls three C functions that read their arguments as the
/// engine's entries do and make the plain side's GL calls, with nothing in between but a comparison of the uniform's
/// name with the one that the program has. Against the plain side it shows how much of the script's ratio is Lua's own.
class BareLuaQuads {
 public:
  BareLuaQuads() : lua_(luaL_newstate()) {
    lua_State* L = lua_.get();
    if (!L) {
      error_ = "no memory for a Lua state";
      return;
    }
    // The functions find the quads through the state, which is why the object may not move.
    *static_cast<BareLuaQuads**>(lua_getextraspace(L)) = this;
    constexpr luaL_Reg kObject[] = {{"set_position", set_position}, {"render", render}, {nullptr, nullptr}};
    constexpr luaL_Reg kProgram[] = {{"uniform4f", uniform4f}, {nullptr, nullptr}};
    luaL_newlib(L, kObject);
    lua_setglobal(L, "tv_object");
    luaL_newlib(L, kProgram);
    lua_setglobal(L, "tv_gpu_program");
    lua_pushinteger(L, 1);
    lua_setglobal(L, "quad");
    lua_pushinteger(L, 2);
    lua_setglobal(L, "program");
    // The loop stays at the bottom of the stack, and each frame calls a copy.
    if (luaL_loadstring(L, quad_loop().c_str()) != LUA_OK) {
      error_ = message(L);
      return;
    }
    for (int i = 0; i < kWarmUpFrames && error_.empty(); ++i) frame();
  }
  BareLuaQuads(const BareLuaQuads&) = delete;
  BareLuaQuads& operator=(const BareLuaQuads&) = delete;

  /// Empty while every frame has run; otherwise what the first failure said.
  const std::string& error() const { return error_; }

  void frame() {
    gl_.begin();
    lua_State* L = lua_.get();
    lua_pushvalue(L, 1);
    if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
      if (error_.empty()) error_ = message(L);
      lua_pop(L, 1);
    }
    gl_.end();
  }

 private:
  /// What the error on top of the stack says.
  static std::string message(lua_State* L) {
    const char* text = lua_tostring(L, -1);
    return text ? text : "the loop fails";
  }

  static BareLuaQuads& of(lua_State* L) { return **static_cast<BareLuaQuads**>(lua_getextraspace(L)); }

  static int set_position(lua_State* L) {
    static_cast<void>(arg<int>(L, 1));
    of(L).position_ = {arg<float>(L, 2), arg<float>(L, 3), arg<float>(L, 4)};
    return 0;
  }

  static int uniform4f(lua_State* L) {
    static_cast<void>(arg<int>(L, 1));
    const char* name = arg<const char*>(L, 2);
    const float x = arg<float>(L, 3), y = arg<float>(L, 4), z = arg<float>(L, 5), w = arg<float>(L, 6);
    if (name && std::strcmp(name, "tint") == 0) glUniform4f(of(L).gl_.tint, x, y, z, w);
    return 0;
  }

  static int render(lua_State* L) {
    static_cast<void>(arg<int>(L, 1));
    const BareLuaQuads& quads = of(L);
    const auto& [x, y, z] = quads.position_;
    const tvc::mat4 placed = quads.gl_.projection * tvc::mat4().init_translate(x, y, z);
    glUniformMatrix4fv(quads.gl_.matrix, 1, GL_FALSE, placed.ptr());
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    return 0;
  }

  struct Close {
    void operator()(lua_State* L) const { lua_close(L); }
  };
  QuadsGl gl_;
  std::unique_ptr<lua_State, Close> lua_;
  std::string error_;
  std::array<float, 3> position_{};
};

/// A frame of the script against a frame of plain OpenGL, in turn.
void quads_in_turn(benchmark::State& state) {
  const test::GlWindow window(kWidth, kHeight);
  PlainQuads plain;
  ScriptQuads script;
  if (!script.started()) return state.SkipWithError("the scene does not run");
  bench::in_turn(
      state, [&] { script.frame(); }, [&] { plain.frame(); });
}
// A pair of frames takes some 80 ms: two seconds give each repetition about 25 pairs.
BENCHMARK(quads_in_turn)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

/// A frame of the bare Lua binding against a frame of plain OpenGL, in turn.
void quads_bare_lua_in_turn(benchmark::State& state) {
  const test::GlWindow plain_window(kWidth, kHeight);
  PlainQuads plain;
  const test::GlWindow lua_window(kWidth, kHeight);
  BareLuaQuads lua;
  if (!lua.error().empty()) return state.SkipWithError(lua.error().c_str());
  bench::in_turn(
      state, [&] { lua.frame(); }, [&] { plain.frame(); });
  if (!lua.error().empty()) state.SkipWithError(lua.error().c_str());
}
BENCHMARK(quads_bare_lua_in_turn)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

/// Makes the global `ids`: 100 objects, taken evenly from `count` made.
std::string objects(long count) {
  return format(R"(local count = %ld
                   ids = {}
                   for i = 0, count - 1 do ids[i * 100 // count] = tv_object.create() end)",
                count);
}

/// Calls `function(id, x, y, z)` for the objects of `ids`, over and over.
std::string calls_of(const char* function) {
  return format("local ids = ids for i = 1, %d do %s(ids[i %% 100], 1.5, 2.5, 3.5) end", kCallsPerFrame, function);
}

/// A frame of those calls among as many objects as the benchmark's argument says.
void call(benchmark::State& state, const char* function) {
  run_frames(state, objects(state.range(0)), calls_of(function));
}
BENCHMARK_CAPTURE(call, set_position, "tv_object.set_position")->Arg(100)->Arg(100'000)->Unit(benchmark::kMillisecond);

/// The calls of tv_object.set_position against as many of math.max, in turn in one scene.
void calls_in_turn(benchmark::State& state) {
  test::Engine engine;
  const std::string init = objects(100) + "\nfunction set_positions() " + calls_of("tv_object.set_position") +
                           " end\nfunction maxima() " + calls_of("math.max") + " end";
  if (!start(engine, init, "")) return state.SkipWithError("the scene does not run");
  const auto run = [&](const char* text) {
    if (!engine.run_lua(text)) state.SkipWithError("the calls fail");
  };
  bench::in_turn(
      state, [&] { run("set_positions()"); }, [&] { run("maxima()"); });
}
BENCHMARK(calls_in_turn)->Unit(benchmark::kMillisecond)->UseRealTime();

void create_and_kill(benchmark::State& state) {
  run_frames(state, "",
             format(R"(local ids = {}
                       for i = 1, %ld do ids[i] = tv_object.create() end
                       for _, id in ipairs(ids) do tv_node.kill(id) end)",
                    state.range(0)));
}
BENCHMARK(create_and_kill)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);

/// A plain Lua loop on a script thread against the same loop in the window's state, in turn in one scene: what a
/// script thread pays for being one that can be stopped.
void script_thread_loop_in_turn(benchmark::State& state) {
  // Long enough that the thread's fresh state, libraries and all, is a small part of its side.
  const std::string loop = "local s = 0 for i = 1, 1e7 do s = s + i % 7 * 2 end";
  test::Engine engine;
  if (!engine.start_scene(test::scene("<window width='64' height='64'/>" + test::script("ZOMBIE", loop, "name='loop'") +
                                      test::script("INIT", "function loop() " + loop + " end")))) {
    return state.SkipWithError("the scene does not run");
  }
  tve::ScriptThreads& threads = engine.core().script_threads();
  bench::in_turn(
      state,
      [&] {
        if (!threads.execute_script("loop", engine.window(), true, false)) state.SkipWithError("no script thread");
        threads.join_threads_of(*engine.window());
      },
      [&] {
        if (!engine.run_lua("loop()")) state.SkipWithError("the loop fails");
      });
}
// A pair takes some 300 ms: two seconds give each repetition about 7 pairs.
BENCHMARK(script_thread_loop_in_turn)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

const bench::InTurnTarget kQuadsTarget("a script that moves, tints and draws 5,000 quads against plain OpenGL",
                                       "quads_in_turn", 1.08);
const bench::InTurnYardstick kQuadsYardstick(
    "the same quads by a bare Lua binding against plain OpenGL: Lua's own share", "quads_bare_lua_in_turn");
const bench::InTurnTarget kScriptThreadTarget("a Lua loop on a script thread against the window's state",
                                              "script_thread_loop_in_turn", 1.1);
const bench::InTurnTarget kCallTarget("tv_object.set_position against math.max", "calls_in_turn", 1.0);
const bench::Target kSceneSizeTarget("tv_object.set_position among 100,000 objects against 100",
                                     "call/set_position/100000", "call/set_position/100", 1.1);
const bench::Target kCreateAndKillTarget("creating and killing four times the objects", "create_and_kill/40000",
                                         "create_and_kill/10000", 6);

}  // namespace
