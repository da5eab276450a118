#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <deque>
#include <latch>
#include <string>
#include <thread>

#include "core/opengl/renderer_opengl.h"
#include "core/render/geometry_core.h"
#include "core/render/gpu_program_data.h"
#include "tests/support/gl_window.h"
#include "tests/support/log_capture.h"

namespace test {

using namespace tvc;

inline constexpr int kSize = 64;
/// Pixel coordinates in the middle of the lower and of the upper half.
inline constexpr int kLow = 16, kHigh = 48;

inline constexpr vec4 kRed4{1, 0, 0, 1}, kGreen4{0, 1, 0, 1}, kBlue4{0, 0, 1, 1};

struct Quad {
  float left = -1, bottom = -1, right = 1, top = 1, z = 0;
  vec4 color{1, 1, 1, 1};
};

/// Draws quads with small shaders, which are written once for every profile.
class GlTest : public ::testing::Test {
 protected:
  explicit GlTest(GlProfile profile = GlProfile::kCompatibility) : profile_(profile), window_(kSize, kSize, profile) {}
  ~GlTest() override {
    for (GeometryCore& geometry : geometries_) r.vertex_buffer_gcore_kill(&geometry);
    for (GpuProgramData& program : programs_) r.gpu_program_kill(&program);
  }

  Rgb pixel(int x = kSize / 2, int y = kSize / 2) const { return window_.pixel(x, y); }

  int load(GpuProgramData& program, GPU_SHADER_TYPE stage, const std::string& text) {
    return r.gpu_program_load_shader_from_memory(&program, stage, text.c_str(), text.size());
  }

  std::string vertex_shader(const std::string& position = "tve3d_Position",
                            const std::string& declarations = "") const {
    const char* prelude =
        profile_ == GlProfile::kLegacy ? "#version 120\n" : "#version 430\n#define attribute in\n#define varying out\n";
    return prelude + declarations +
           "attribute vec4 tve3d_Position, tve3d_TexCoord0, tve3d_Color; varying vec2 uv; varying vec4 color;"
           "void main() { uv = tve3d_TexCoord0.xy; color = tve3d_Color; gl_Position = " +
           position + "; }";
  }

  std::string pixel_shader(const std::string& color, const std::string& declarations = "") const {
    const char* prelude = profile_ == GlProfile::kLegacy
                              ? "#version 120\n#define result gl_FragColor\nvarying vec2 uv; varying vec4 color;"
                              : "#version 430\n#define texture1D texture\n#define texture2D texture\n"
                                "#define textureCube texture\nin vec2 uv; in vec4 color; out vec4 result;";
    return prelude + declarations + "void main() { result = " + color + "; }";
  }

  /// Binds a program whose pixels are the GLSL expression `color`, which may use `uv` and `color`.
  GpuProgramData& shade(const std::string& color = "color", const std::string& declarations = "",
                        const std::string& vertex_text = "") {
    GpuProgramData& program = programs_.emplace_back();
    EXPECT_TRUE(load(program, GPU_SHADER_VERTEX, vertex_text.empty() ? vertex_shader() : vertex_text))
        << program.stages[GPU_SHADER_VERTEX].info_log;
    EXPECT_TRUE(load(program, GPU_SHADER_PIXEL, pixel_shader(color, declarations)))
        << program.stages[GPU_SHADER_PIXEL].info_log;
    EXPECT_TRUE(r.gpu_program_bind(&program));
    return program;
  }

  /// Two counter-clockwise triangles for each quad.
  GeometryCore& quads(std::initializer_list<Quad> list, GeometryCoreAllocParams params = {}) {
    GeometryCore& geometry = geometries_.emplace_back();
    params.num_vertices = 4 * list.size();
    geometry.set_alloc_params(params);
    geometry.alloc_vertex_data();
    geometry.alloc_face_data(2 * list.size(), false);
    unsigned first = 0;
    for (const Quad& quad : list) {
      for (unsigned corner = 0; corner < 4; ++corner) {
        const float u = corner & 1, v = corner >> 1;
        geometry.set_position(first + corner, u ? quad.right : quad.left, v ? quad.top : quad.bottom, quad.z, 1);
        geometry.set_uv0(first + corner, {u, v, 0, 1});
        geometry.set_color(first + corner, quad.color);
      }
      geometry.set_face_indices(first / 2, first, first + 1, first + 2);
      geometry.set_face_indices(first / 2 + 1, first + 2, first + 1, first + 3);
      first += 4;
    }
    return geometry;
  }

  /// The steps of a mesh.
  void draw(GeometryCore& geometry) { draw(geometry, r); }
  static void draw(GeometryCore& geometry, Renderer& renderer) {
    if (GpuProgramData* program = renderer.gpu_program_get_active_program()) {
      const auto uniforms = program->lock_uniforms_for_upload(renderer);
      renderer.gpu_program_bind_uniforms(program);
    }
    renderer.vertex_buffer_gcore_upload(nullptr, &geometry);
    renderer.vertex_buffer_gcore_update(&geometry);
    ASSERT_TRUE(renderer.vertex_buffer_gcore_bind(&geometry));
    renderer.vertex_buffer_gcore_draw(&geometry);
    renderer.vertex_buffer_gcore_unbind(&geometry);
  }

  void clear() { r.clear_color_depth_buffers(0, 0, 0, 1, 1); }

  /// Clears, covers the viewport with the bound program and returns the middle pixel.
  Rgb fill() {
    clear();
    draw(quads({{}}));
    return pixel();
  }

  const GlProfile profile_;
  GlWindow window_;
  RendererOpenGL& r = static_cast<RendererOpenGL&>(*window_.renderer());
  std::deque<GeometryCore> geometries_;
  std::deque<GpuProgramData> programs_;
};

/// For what must work in every kind of context.
class AnyProfileTest : public ::testing::WithParamInterface<GlProfile>, public GlTest {
 protected:
  AnyProfileTest() : GlTest(GetParam()) {}
};

inline auto every_profile() {
  return ::testing::Values(GlProfile::kCompatibility, GlProfile::kCore, GlProfile::kLegacy);
}

/// Runs `work` with a renderer of its own on a thread of its own, whose context shares the window's objects, as a
/// script thread's worker window or a second window does, once the test's thread has arrived at `start` too. The
/// thread arrives and sets `ended` as it ends however it fails, so that the test's thread never waits for it in vain.
template <typename Work>
std::jthread on_shared_context(GlWindow& window, std::latch& start, Work work, std::atomic<bool>* ended = nullptr) {
  return std::jthread([&window, &start, work, ended] {
    const struct Ending {
      std::atomic<bool>* ended;
      ~Ending() {
        if (ended) *ended = true;
      }
    } ending{ended};
    const XWindow x_window(kSize, kSize);
    RendererOpenGL other;
    const RenderWindowData settings{.display = x_window.display(), .window_handle = &x_window.id()};
    const bool ready =
        other.render_window_initialize(other.render_window_create(), &settings, window.render_window()) &&
        other.start();
    start.arrive_and_wait();
    ASSERT_TRUE(ready);
    work(other);
  });
}

}  // namespace test
