// The results of texture, vertex-buffer and vertex-pool host functions, which the script entries do not push.
// What those functions do to pixels is tested in tests/engine/lua/graphics.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "core/image/pixel_format.h"
#include "engine/core/window3d.h"
#include "engine/host_api/texture_gpu.h"
#include "engine/host_api/texture_loading.h"
#include "engine/host_api/texture_pixels.h"
#include "engine/host_api/vertex_buffer.h"
#include "engine/host_api/vertex_pool.h"
#include "tests/support/engine/test_engine.h"

namespace {

constexpr size_t kHuge = std::numeric_limits<size_t>::max() - 2;

class PixelAndVertexResults : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine.start_scene(test::scene(test::script("INIT", "ready = true"))));
    ASSERT_TRUE(engine.window()->apply_ctx(true));
  }

  /// A 4 by 2 texture of the format, on the GPU or only in its CPU image.
  int texture(int format, bool uploaded) {
    int id = 0;
    EXPECT_EQ(tve_texture_create_2d(0, &id, 4, 2, format, false), 1);
    if (!uploaded) {
      EXPECT_EQ(tve_texture_unload_from_gpu_memory(0, id), 1);
    }
    return id;
  }

  test::Engine engine;
};

TEST_F(PixelAndVertexResults, TexelWritesAndNoiseSayWhetherAnythingWasWritten) {
  const float red[4] = {255, 0, 0, 255};
  const int rgba = texture(tvc::PIXEL_FORMAT_RGBA_U8, true);
  int ramp = 0;
  ASSERT_EQ(tve_texture_create_1d(0, &ramp, 2, tvc::PIXEL_FORMAT_RGBA_F32), 1);

  EXPECT_EQ(tve_texture_set_texel_2d(0, rgba, 3, 1, red), 1);
  EXPECT_EQ(tve_texture_set_texel_2d(0, rgba, 0, 2, red), 0);
  EXPECT_EQ(tve_texture_set_texel_2d(0, rgba, kHuge, 0, red), 0);
  EXPECT_EQ(tve_texture_set_texel_2d(0, rgba, 0, 0, nullptr), 0);
  EXPECT_EQ(tve_texture_set_texel_1d(0, ramp, 1, red), 1);
  EXPECT_EQ(tve_texture_set_texel_1d(0, ramp, 2, red), 0);
  EXPECT_EQ(tve_texture_set_texel_2d(0, ramp + 1000, 0, 0, red), 0);

  EXPECT_EQ(tve_texture_fill_with_noise(0, rgba, 3, nullptr, nullptr, 1), 1);
  EXPECT_EQ(tve_texture_fill_with_noise(0, texture(tvc::PIXEL_FORMAT_R_U8, true), 3, nullptr, nullptr, 1), 0);
}

TEST_F(PixelAndVertexResults, GpuUpdatesGiveTheRenderersResult) {
  const int on_gpu = texture(tvc::PIXEL_FORMAT_RGBA_U8, true);
  const int in_memory = texture(tvc::PIXEL_FORMAT_RGBA_U8, false);
  struct Case {
    const char* what;
    int texture, x, y, width, height, result;
  };
  for (const Case& c : {Case{"inside", on_gpu, 1, 0, 3, 2, 1},
                        {"past the right", on_gpu, 2, 0, 3, 1, 0},
                        {"past the bottom", on_gpu, 0, 1, 1, 2, 0},
                        {"before the start", on_gpu, -1, 0, 1, 1, 0},
                        {"not on the GPU", in_memory, 0, 0, 1, 1, 0}}) {
    EXPECT_EQ(tve_texture_renderer_update2d(0, c.texture, c.x, c.y, c.width, c.height), c.result) << c.what;
  }
  EXPECT_EQ(tve_texture_renderer_update(0, on_gpu), 1);
  EXPECT_EQ(tve_texture_renderer_update(0, in_memory), 0);
  EXPECT_EQ(tve_texture_renderer_update2d_ptr(nullptr, nullptr, 0, 0, 1, 1), 0);

  const std::vector<std::uint8_t> pixels(4 * 2 * 4, 128);
  EXPECT_EQ(tve_texture_update_gpu_memory_from_buffer(0, on_gpu, pixels.data(), pixels.size() - 1), 0);
  EXPECT_EQ(tve_texture_update_gpu_memory_from_buffer(0, on_gpu, pixels.data(), pixels.size()), 1);
  EXPECT_EQ(tve_texture_update_gpu_memory_from_buffer(0, in_memory, pixels.data(), pixels.size()), 0);
}

TEST_F(PixelAndVertexResults, VertexBufferWritesOutsideTheMappingAreRefused) {
  int buffer = -1;
  EXPECT_EQ(tve_vertex_buffer_create(0, &buffer, kHuge, 1), 0);
  EXPECT_EQ(buffer, -1);
  ASSERT_EQ(tve_vertex_buffer_create(0, &buffer, 16, 1), 1);

  EXPECT_EQ(tve_vertex_buffer_set_value_1f(0, buffer, 0, 1), 0) << "not mapped";
  size_t size = 0;
  ASSERT_NE(tve_vertex_buffer_map(0, buffer, "GL_WRITE_ONLY", &size), nullptr);
  EXPECT_EQ(size, 16u);
  const float matrix[16] = {};
  struct Case {
    const char* what;
    int result, written;
  };
  for (const Case& c : {Case{"4f at 0", 1, tve_vertex_buffer_set_value_4f(0, buffer, 0, 1, 2, 3, 4)},
                        {"3f at 4", 1, tve_vertex_buffer_set_value_3f(0, buffer, 4, 1, 2, 3)},
                        {"3f at 8", 0, tve_vertex_buffer_set_value_3f(0, buffer, 8, 1, 2, 3)},
                        {"1ui at 12", 1, tve_vertex_buffer_set_value_1ui(0, buffer, 12, 7)},
                        {"2f at 16", 0, tve_vertex_buffer_set_value_2f(0, buffer, 16, 1, 2)},
                        {"1f near the end of memory", 0, tve_vertex_buffer_set_value_1f(0, buffer, kHuge, 1)},
                        {"4x4f", 0, tve_vertex_buffer_set_value_4x4f(0, buffer, 0, matrix)},
                        {"another id", 0, tve_vertex_buffer_set_value_1f(0, buffer + 1000, 0, 1)}}) {
    EXPECT_EQ(c.written, c.result) << c.what;
  }
  EXPECT_EQ(tve_vertex_buffer_unmap(0, buffer), 1);
}

TEST_F(PixelAndVertexResults, TheFastAccessorsOfAPoolNeedItsInterleavedLayout) {
  int interleaved = 0, separate = 0;
  ASSERT_EQ(TVE_C_VertexPool_Init(2, false, false, 4, &interleaved), 1);
  ASSERT_EQ(TVE_C_VertexPool_Init(2, false, true, 4, &separate), 1);

  EXPECT_EQ(tve_vertexpool_set_vertex_position_fast(interleaved, 1, 1, 2, 3, 1), 1);
  EXPECT_EQ(tve_vertexpool_set_vertex_position_fast(interleaved, 2, 1, 2, 3, 1), 0);
  EXPECT_EQ(tve_vertexpool_set_vertex_position_fast(separate, 1, 1, 2, 3, 1), 0);

  size_t count = 0;
  EXPECT_NE(tve_vertex_pool_map_vb(0, interleaved, &count), nullptr);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(tve_vertex_pool_vb_set_color(0, interleaved, 1, 1, 0, 0, 1), 1);
  EXPECT_EQ(tve_vertex_pool_vb_set_color(0, interleaved, 2, 1, 0, 0, 1), 0);
  EXPECT_EQ(tve_vertex_pool_unmap_vb(0, interleaved), 1);
  tve_vertex_pool_map_vb(0, separate, &count);
  EXPECT_EQ(tve_vertex_pool_vb_set_color(0, separate, 0, 1, 0, 0, 1), 0);

  const float positions[8] = {1, 2, 3, 1, 4, 5, 6, 1};
  EXPECT_EQ(tve_vertex_pool_vertices_position_from_vec4_buffer(0, separate, positions, 9), 1);
  float position[4] = {};
  EXPECT_EQ(tve_vertex_pool_get_vertex_position(separate, 1, position), 1);
  EXPECT_EQ(position[0], 4);
}

}  // namespace
