// How much of a frame of the fur test is the program's own work.

#include <GL/gl.h>
#include <dlfcn.h>

#include "bench/ratios.h"
#include "tests/support/demo_rig/demo_rig.h"

namespace {

bool g_drawing = true;

template <typename Function>
Function* from_libgl(Function*, const char* name) {
  return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

/// The default donut or knot with the display and the logo. Without drawing, what is left is the program's work and
/// the driver's bookkeeping, so that is an upper bound of the former.
void fur_frame(benchmark::State& state, const char* code, bool drawing) {
  test::DemoRig rig;
  QZ.app_logo_img = "data/textures/20260406-pyrotex-logo-01.png";
  if (!rig.start(code, 640, 360)) return state.SkipWithError("the fur test does not start");
  g_drawing = drawing;
  double time = 0;
  const auto frame = [&] {
    rig.frame(time += 0.01);
    glFinish();
  };
  frame();
  for (auto _ : state) frame();
}
BENCHMARK_CAPTURE(fur_frame, whole, "pyrotex-gl", true)->Iterations(1);
BENCHMARK_CAPTURE(fur_frame, without_drawing, "pyrotex-gl", false)->Iterations(200);
BENCHMARK_CAPTURE(fur_frame, knot_whole, "pyrotex-knot-gl", true)->Iterations(1);
BENCHMARK_CAPTURE(fur_frame, knot_without_drawing, "pyrotex-knot-gl", false)->Iterations(200);

const bench::Target kOwnWork("the fur test loads the GPU, not the CPU", "fur_frame/without_drawing", "fur_frame/whole",
                             0.01);
const bench::Target kOwnWorkOfTheKnot("so does the knot", "fur_frame/knot_without_drawing", "fur_frame/knot_whole",
                                      0.01);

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
