// What the renderer adds to the GL calls that drawing a geometry again needs at the least, and what the shader check
// adds to the driver's own work on a live-coded shader.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "bench/ratios.h"
#include "core/opengl/renderer_opengl.h"
#include "core/render/geometry_core.h"
#include "core/render/gpu_program_data.h"
#include "core/runtime/text.h"
#include "tests/support/gl_window.h"
#include "tests/support/paths.h"

namespace {

using namespace tvc;

/// What the shader check keeps goes to a folder of the run's own, set before any text is judged.
const test::TempDir kCache;
const bool kCacheSet = setenv("XDG_CACHE_HOME", kCache.path("").c_str(), 1) == 0;

/// One triangle that covers no pixel, so that the driver's own work is as small as it gets.
struct Scene {
  Scene() {
    for (const auto& [stage, text] : {std::pair{GPU_SHADER_VERTEX,
                                                "attribute vec4 tve3d_Position; uniform vec4 shift;"
                                                "void main() { gl_Position = tve3d_Position + shift; }"},
                                      {GPU_SHADER_PIXEL, "void main() { gl_FragColor = vec4(1); }"}}) {
      renderer.gpu_program_load_shader_from_memory(&program, stage, text, std::string_view(text).size());
    }
    geometry.set_alloc_params_num_vertices(3);
    geometry.alloc_vertex_data();
    geometry.alloc_face_data(1, true);
    geometry.set_face_indices(0, 0, 1, 2);
    draw(0);
  }

  void draw(float shift) {
    renderer.gpu_program_bind(&program);
    program.set_uniform_4f("shift", shift, 0, 0, 0);
    const auto uniforms = program.lock_uniforms_for_upload(renderer);
    renderer.gpu_program_bind_uniforms(&program);
    renderer.vertex_buffer_gcore_upload(nullptr, &geometry);
    renderer.vertex_buffer_gcore_update(&geometry);
    renderer.vertex_buffer_gcore_bind(&geometry);
    renderer.vertex_buffer_gcore_draw(&geometry);
    renderer.vertex_buffer_gcore_unbind(&geometry);
  }

  test::GlWindow window;
  RendererOpenGL& renderer = static_cast<RendererOpenGL&>(*window.renderer());
  GpuProgramData program;
  GeometryCore geometry;
};

void redraw_with_renderer(benchmark::State& state) {
  Scene scene;
  float shift = 0;
  for (auto _ : state) scene.draw(shift = 1 - shift);
}
BENCHMARK(redraw_with_renderer);

void redraw_with_plain_gl(benchmark::State& state) {
  Scene scene;
  const int location = scene.renderer.gpu_program_get_uniform_location(&scene.program, "shift");
  scene.renderer.vertex_buffer_gcore_bind(&scene.geometry);
  float shift = 0;
  for (auto _ : state) {
    scene.renderer.entry_points().glUniform4f(location, shift = 1 - shift, 0, 0, 0);
    glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
  }
}
BENCHMARK(redraw_with_plain_gl);

const bench::Target kRedraw("an unchanged geometry costs its uniforms and the draw call", "redraw_with_renderer",
                            "redraw_with_plain_gl", 1.5);

/// A pixel stage that no run has seen before, as each edit of a live-coded shader is.
std::string edited_pixel_stage() {
  static int edit = 0;
  return utils::format(
      "#version 330\nout vec4 colour;\nuniform float time;\n"
      "float wave(float x) { return 0.5 + 0.5 * sin(x * %d.0 + time); }\n"
      "void main() { colour = vec4(wave(gl_FragCoord.x), wave(gl_FragCoord.y), 0.25, 1.0); }\n",
      ++edit);
}

constexpr const char* kVertexStage = "#version 330\nin vec4 corner;\nvoid main() { gl_Position = corner; }\n";

/// A live-coded edit as the engine applies it: the frame that reads the new text begins its checks on another thread,
/// and a later one, once they have ended, compiles it once to test it, then in the program, which is linked again.
/// What is timed is the frame thread's part, through the renderer, against the same driver calls alone; the frames
/// between, which draw the program as it was, are not. "checks" is the median time in milliseconds from the read to
/// the end of the checks, which is how much later than before the gate the edit may show.
void live_update_in_turn(benchmark::State& state) {
  test::GlWindow window;
  auto& renderer = static_cast<RendererOpenGL&>(*window.renderer());
  const auto& gl = renderer.entry_points();
  GpuProgramData program;
  renderer.gpu_program_load_shader_from_memory(&program, GPU_SHADER_VERTEX, kVertexStage,
                                               std::string_view(kVertexStage).size());
  const auto load_pixel = [&](const std::string& text) {
    renderer.gpu_program_load_shader_from_memory(&program, GPU_SHADER_PIXEL, text.c_str(), text.size());
  };
  load_pixel(edited_pixel_stage());
  renderer.gpu_program_bind(&program);

  const GLuint vertex = gl.glCreateShader(GL_VERTEX_SHADER);
  gl.glShaderSource(vertex, 1, &kVertexStage, nullptr);
  gl.glCompileShader(vertex);
  const auto compiled = [&](const char* text) {
    const GLuint shader = gl.glCreateShader(GL_FRAGMENT_SHADER);
    gl.glShaderSource(shader, 1, &text, nullptr);
    gl.glCompileShader(shader);
    GLint status = 0;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (!status) state.SkipWithError("the driver refused the edit");
    return shader;
  };
  using Clock = std::chrono::steady_clock;
  std::string read = edited_pixel_stage();
  Clock::time_point read_at = Clock::now();
  GlslTicket checks = renderer.gpu_program_judge_soon(GPU_SHADER_PIXEL, read.c_str());
  std::vector<double> checks_ms;
  bench::in_turn(
      state,
      [&] {
        const std::string text = std::move(read);
        char log[2048] = {};
        if (!renderer.gpu_program_get_shader_compile_status(GPU_SHADER_PIXEL, text.c_str(), log, sizeof log, nullptr))
          state.SkipWithError(log);
        renderer.gpu_program_update_shader(&program, GPU_SHADER_PIXEL, text.c_str(), text.size());
        renderer.gpu_program_bind(&program);
        glFinish();
        read = edited_pixel_stage();
        read_at = Clock::now();
        checks = renderer.gpu_program_judge_soon(GPU_SHADER_PIXEL, read.c_str());
      },
      [&] {
        const std::string text = edited_pixel_stage();
        gl.glDeleteShader(compiled(text.c_str()));
        const GLuint pixel = compiled(text.c_str()), linked = gl.glCreateProgram();
        gl.glAttachShader(linked, vertex);
        gl.glAttachShader(linked, pixel);
        gl.glLinkProgram(linked);
        gl.glUseProgram(linked);
        glFinish();
        gl.glUseProgram(0);
        gl.glDeleteProgram(linked);
        gl.glDeleteShader(pixel);
      },
      [&] {
        checks.wait();
        checks_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - read_at).count());
      });
  if (!checks_ms.empty()) {
    std::ranges::nth_element(checks_ms, checks_ms.begin() + checks_ms.size() / 2);
    state.counters["checks"] = checks_ms[checks_ms.size() / 2];
  }
  checks.wait();
  gl.glDeleteShader(vertex);
}
BENCHMARK(live_update_in_turn)->Unit(benchmark::kMillisecond);

const bench::InTurnTarget kLiveUpdate("a live-coded edit through the renderer, against the driver's calls alone",
                                      "live_update_in_turn", 1.2);

}  // namespace
