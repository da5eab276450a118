// A stress test must load the GPU, not the CPU: its frames neither allocate nor wait for answers from the driver.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdlib>

#include "core/opengl/renderer_opengl.h"
#include "sdk/demos/fur/pyrotex.h"
#include "tests/support/demo_rig/demo_rig.h"

namespace {

struct Costs {
  int allocations = 0;
  int queries = 0;
  int draws = 0;
};
thread_local Costs g_costs;

void* counting_malloc(size_t size, void* = nullptr) {
  ++g_costs.allocations;
  return std::malloc(size);
}

template <typename... Args>
auto query_libgl(const char* name, auto* function, Args... args) {
  ++g_costs.queries;
  return reinterpret_cast<decltype(function)>(dlsym(RTLD_NEXT, name))(args...);
}

int count_query() { return ++g_costs.queries; }

void* counting_lookup(const char* name) {
  const std::string_view text = name;
  const bool query = text.starts_with("glGet") || text.starts_with("glIs") || text.starts_with("glCheck");
  return query ? reinterpret_cast<void*>(count_query) : tvc::_TVC_get_proc_address(name);
}

}  // namespace

void* operator new(size_t size) { return counting_malloc(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return counting_malloc(size); }
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { operator delete(memory); }

// OpenGL 1.1 is not called through the entry-point table, so these stand in front of libGL's.
extern "C" {
void glGetIntegerv(GLenum name, GLint* values) { query_libgl(__func__, glGetIntegerv, name, values); }
void glGetFloatv(GLenum name, GLfloat* values) { query_libgl(__func__, glGetFloatv, name, values); }
void glGetBooleanv(GLenum name, GLboolean* values) { query_libgl(__func__, glGetBooleanv, name, values); }
GLboolean glIsEnabled(GLenum name) { return query_libgl(__func__, glIsEnabled, name); }
GLenum glGetError() { return query_libgl(__func__, glGetError); }
const GLubyte* glGetString(GLenum name) { return query_libgl(__func__, glGetString, name); }
// Not passed on: the full load would take a software renderer seconds. The shells are what draws most.
void glDrawElements(GLenum, GLsizei count, GLenum, const void*) { g_costs.draws += count > 50'000; }
}

namespace test {
namespace {

class FurFrame : public testing::TestWithParam<const char*> {};

TEST_P(FurFrame, AllocatesNothingAndQueriesNothing) {
  ImGui::SetAllocatorFunctions(counting_malloc, [](void* memory, void*) { std::free(memory); });
  DemoRig rig;
  QZ.app_logo_img = "data/textures/20260406-pyrotex-logo-01.png";
  QZ.max_frames = 1000;
  ASSERT_TRUE(rig.start(GetParam(), 800, 600));
  const auto each_background = [&] {
    for (int type = kBackgroundNone; type <= kBackgroundTunnel; ++type) {
      static_cast<QZ_Demo_Pyrotex&>(rig.demo()).bkg_type = type;
      rig.frame(++rig.demo().frames);
    }
  };
  each_background();
  each_background();

  auto& renderer = static_cast<tvc::RendererOpenGL&>(*rig.demo().renderer);
  auto& table = const_cast<tvc::TVC_Renderer_OpenGL_Func&>(renderer.entry_points());
  table.init(false, renderer.context_info(), counting_lookup);
  g_costs = {};
  each_background();
  const Costs costs = g_costs;
  table.init(false);

  EXPECT_EQ(costs.allocations, 0);
  EXPECT_EQ(costs.queries, 0);
  EXPECT_EQ(costs.draws, 6 * 120) << "the shells";
}

INSTANTIATE_TEST_SUITE_P(, FurFrame, testing::Values("pyrotex-gl", "pyrotex-knot-gl"),
                         [](const auto& code) { return code.param[8] == 'k' ? "Knot" : "Donut"; });

}  // namespace
}  // namespace test
