#include "core/kernel/aux.h"

#include <gtest/gtest.h>

#include "core/render/gpu_program_data.h"

namespace tvc::aux {
namespace {

TEST(Aux, TheShadowMatrixTakesViewSpaceToTheMapAndLeavesDepthAlone) {
  const mat4 projection = mat4().init_scale(0.5f, 0.5f, 0.5f);
  const mat4 light_view = mat4().init_translate(0, 0, -1);
  const mat4 camera_view = mat4().init_translate(10, 0, 0);
  GpuProgramData program;
  mat4 matrix;
  shadow_mapping_compute_texture_matrix(projection, light_view, &camera_view, &program, nullptr, &matrix);
  // The world's (2, -2, 0), which the light sees at (1, -1, -0.5).
  EXPECT_EQ(matrix * vec4(12, -2, 0, 1), vec4(1, 0, -0.5f, 1));
  EXPECT_EQ(mat4(program.find_uniform("TVC_TextureMatrix")->values<float>()), matrix);
}

}  // namespace
}  // namespace tvc::aux
