// What the renderer adds to the GL calls that drawing a geometry again needs at the least.

#include "bench/ratios.h"
#include "core/opengl/renderer_opengl.h"
#include "core/render/geometry_core.h"
#include "core/render/gpu_program_data.h"
#include "tests/support/gl_window.h"

namespace {

using namespace tvc;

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

}  // namespace
