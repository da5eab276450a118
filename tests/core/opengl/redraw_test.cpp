// What drawing an unchanged mesh again costs, counted in GL calls and allocations.

#include <dlfcn.h>

#include <cstdlib>

#include "core/mesh/generators/quad.h"
#include "core/render/texture_data.h"
#include "tests/core/opengl/gl_test.h"

namespace {

struct Costs {
  int allocations = 0;
  int uniforms = 0;
  int other_calls = 0;
};
thread_local Costs g_costs;

template <typename Function>
Function* from_libgl(Function*, const char* name) {
  return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

void count_uniform() { ++g_costs.uniforms; }
void count_other_call() { ++g_costs.other_calls; }

void* counting_lookup(const char* name) {
  return reinterpret_cast<void*>(std::string_view(name).starts_with("glUniform") ? count_uniform : count_other_call);
}

}  // namespace

void* operator new(size_t size) {
  ++g_costs.allocations;
  return std::malloc(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept { return operator new(size); }
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { operator delete(memory); }

// OpenGL 1.1 is not called through the entry-point table, so these stand in front of libGL's.
extern "C" void glGetIntegerv(GLenum name, GLint* values) {
  count_other_call();
  from_libgl(glGetIntegerv, "glGetIntegerv")(name, values);
}
extern "C" void glBindTexture(GLenum target, GLuint texture) {
  count_other_call();
  from_libgl(glBindTexture, "glBindTexture")(target, texture);
}

namespace test {
namespace {

TEST_F(GlTest, DrawingAnUnchangedMeshAgainCostsTheChangedUniformsAndTheDraw) {
  GpuProgramData& program = shade("a + b", "uniform vec4 a, b;",
                                  vertex_shader("tve3d_ModelViewProjectionMatrix * tve3d_Position",
                                                "uniform mat4 tve3d_ModelViewProjectionMatrix;"));
  MeshQuad mesh;
  ASSERT_TRUE(mesh.build());
  TextureData texture;
  texture.image.create(4, 4, 1, PIXEL_FORMAT_RGBA_U8);
  r.texture_load(nullptr, &texture, 0);
  const auto frame = [&](float time) {
    r.gpu_program_bind(&program);
    r.texture_bind(&texture, 0);
    program.set_uniform_4f("a", 0, 1, 0, 1);
    program.set_uniform_4f("b", time, 0, 0, 0);
    r.gpu_program_set_uniform_1f(&program, "a_name_that_the_program_does_not_have", time);
    mesh.render(&r, nullptr);
  };
  frame(-1);
  frame(0);
  ASSERT_EQ(pixel(), kGreen);
  clear();

  auto& table = const_cast<TVC_Renderer_OpenGL_Func&>(r.entry_points());
  table.init(false, r.context_info(), counting_lookup);
  g_costs = {};
  for (int i = 1; i <= 10; ++i) frame(i);
  const Costs costs = g_costs;
  table.init(false);

  EXPECT_EQ(costs.uniforms, 10);
  EXPECT_EQ(costs.other_calls, 0);
  EXPECT_EQ(costs.allocations, 0);
  EXPECT_EQ(pixel(), kGreen);
}

}  // namespace
}  // namespace test
