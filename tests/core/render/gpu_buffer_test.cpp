#include "core/render/gpu_buffer.h"

#include <gtest/gtest.h>

#include "tests/support/recording_renderer.h"

namespace tvc {
namespace {

TEST(GpuBuffer, TypedValuesStayInsideTheMapping) {
  test::RecordingRenderer renderer;
  GpuBuffer buffer;
  buffer.alloc(&renderer, GPU_BUFFER_UNIFORM, BUFFER_USAGE_DYNAMIC_DRAW, 128, nullptr);
  EXPECT_EQ(buffer.set_value_4f_v2(nullptr, 0, 1, 2, 3, 4), 0);

  buffer.map_range(&renderer, 32, 32, "GL_MAP_WRITE_BIT");
  EXPECT_EQ(buffer.set_value_4f(nullptr, 16, 1, 2, 3, 4), 1);
  for (std::size_t offset : {std::size_t{17}, std::size_t{32}, SIZE_MAX - 3}) {
    EXPECT_EQ(buffer.set_value_4f(nullptr, offset, 9, 9, 9, 9), 0) << offset;
  }
  mat4 matrix;
  EXPECT_EQ(buffer.get_value_mat4(nullptr, 0, matrix), 0);
  buffer.unmap(&renderer);

  buffer.map(&renderer, "GL_READ_ONLY");
  float x = 0, z = 0;
  EXPECT_EQ(buffer.get_value_3f(nullptr, 48, &x, nullptr, &z), 1);
  EXPECT_EQ(vec2(x, z), vec2(1, 3));
  buffer.cleanup(&renderer);
  EXPECT_EQ(buffer.get_value_1f(nullptr, 48, &x), 0);
}

TEST(GpuBuffer, OneTextNamesSeveralFlags) {
  GpuBufferData buffer;
  EXPECT_EQ(buffer.set_state("map_read | immutable_storage", true), 1);
  EXPECT_TRUE(buffer.map_read && buffer.immutable_storage && !buffer.map_coherent);
  EXPECT_EQ(buffer.set_state(nullptr, false), 0);
}

}  // namespace
}  // namespace tvc
