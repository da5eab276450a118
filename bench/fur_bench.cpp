// How much of a frame of the fur test is the program's own work, and whether its two APIs load the GPU alike.

#include <GL/gl.h>
#include <dlfcn.h>

#include "bench/ratios.h"
#include "core/render/renderer.h"
#include "tests/support/demo_rig/demo_rig.h"

namespace {

bool g_drawing = true;

template <typename Function>
Function* from_libgl(Function*, const char* name) {
  return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

/// Starts a demo of the fur test, drawing, from the parameters as they were before the first: each run writes the load
/// that it chose back into them, and the knot would keep the donut's background.
bool start(test::DemoRig& rig, const char* code, int width, int height, const char* msaa = "Off") {
  static const QZ_DemoParams kShipped = QZ.demo_params;
  QZ.demo_params = kShipped;
  QZ.msaa_text = msaa;
  g_drawing = true;
  return rig.start(code, width, height);
}

/// Renders and presents the next frame, and waits until the GPU has drawn it.
void frame(test::DemoRig& rig, double& time) {
  rig.frame(time += 0.01);
  QZ_Demo& demo = rig.demo();
  if (demo.isgl()) demo.display_framebuffer();  // The rig presents only on Vulkan.
  demo.renderer->wait_for_gpu(demo.renderer_gpu);
}

/// The default donut or knot with the display and the logo. Without drawing, what is left is the program's work and
/// the driver's bookkeeping, so that is an upper bound of the former.
void fur_frame(benchmark::State& state, const char* code, bool drawing) {
  test::DemoRig rig;
  QZ.app_logo_img = "data/textures/20260406-pyrotex-logo-01.png";
  if (!start(rig, code, 640, 360)) return state.SkipWithError("the fur test does not start");
  g_drawing = drawing;
  double time = 0;
  frame(rig, time);
  for (auto _ : state) frame(rig, time);
}
BENCHMARK_CAPTURE(fur_frame, whole, "pyrotex-gl", true)->Iterations(1);
BENCHMARK_CAPTURE(fur_frame, without_drawing, "pyrotex-gl", false)->Iterations(200);
BENCHMARK_CAPTURE(fur_frame, knot_whole, "pyrotex-knot-gl", true)->Iterations(1);
BENCHMARK_CAPTURE(fur_frame, knot_without_drawing, "pyrotex-knot-gl", false)->Iterations(200);

const bench::Target kOwnWork("the fur test loads the GPU, not the CPU", "fur_frame/without_drawing", "fur_frame/whole",
                             0.01);
const bench::Target kOwnWorkOfTheKnot("so does the knot", "fur_frame/knot_without_drawing", "fur_frame/knot_whole",
                                      0.01);

/// A frame of a demo as shipped, heads-up display included, on OpenGL or Vulkan (unvalidated). Both APIs run on the
/// same software rasteriser and shader compiler here, so what is left between them is the work that they ask for.
void fur_api(benchmark::State& state, const char* code, const char* msaa) {
  test::DemoRig rig;
  rig.unvalidated();
  if (!start(rig, code, 320, 240, msaa)) return state.SkipWithError("the fur test does not start");
  double time = 0;
  frame(rig, time);
  for (auto _ : state) frame(rig, time);
}
BENCHMARK_CAPTURE(fur_api, donut_gl, "pyrotex-gl", "Off")->Iterations(2);
BENCHMARK_CAPTURE(fur_api, donut_vk, "pyrotex-vk", "Off")->Iterations(2);
BENCHMARK_CAPTURE(fur_api, donut_msaa_gl, "pyrotex-gl", "4X MSAA")->Iterations(2);
BENCHMARK_CAPTURE(fur_api, donut_msaa_vk, "pyrotex-vk", "4X MSAA")->Iterations(2);
BENCHMARK_CAPTURE(fur_api, knot_gl, "pyrotex-knot-gl", "Off")->Iterations(2);
BENCHMARK_CAPTURE(fur_api, knot_vk, "pyrotex-knot-vk", "Off")->Iterations(2);
BENCHMARK_CAPTURE(fur_api, knot_msaa_gl, "pyrotex-knot-gl", "4X MSAA")->Iterations(2);
BENCHMARK_CAPTURE(fur_api, knot_msaa_vk, "pyrotex-knot-vk", "4X MSAA")->Iterations(2);

const bench::Target kDonutOnVulkan("Vulkan over OpenGL: the donut", "fur_api/donut_vk", "fur_api/donut_gl", 1.25);
const bench::Target kDonutWithMsaa("Vulkan over OpenGL: the donut, 4X MSAA", "fur_api/donut_msaa_vk",
                                   "fur_api/donut_msaa_gl", 1.25);
const bench::Target kKnotOnVulkan("Vulkan over OpenGL: the knot", "fur_api/knot_vk", "fur_api/knot_gl", 1.25);
const bench::Target kKnotWithMsaa("Vulkan over OpenGL: the knot, 4X MSAA", "fur_api/knot_msaa_vk",
                                  "fur_api/knot_msaa_gl", 1.25);

}  // namespace

// These stand in front of libGL's.
extern "C" void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  static const auto draw = from_libgl(glDrawElements, __func__);
  if (g_drawing) draw(mode, count, type, indices);
}
extern "C" void glClear(GLbitfield buffers) {
  static const auto clear = from_libgl(glClear, __func__);
  if (g_drawing) clear(buffers);
}
