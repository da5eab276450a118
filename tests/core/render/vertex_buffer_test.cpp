#include "core/render/vertex_buffer.h"

#include <gmock/gmock.h>

#include "core/runtime/text.h"
#include "tests/support/recording_renderer.h"

namespace tvc {
namespace {

struct LayoutRenderer : test::RecordingRenderer {
  void vertex_buffer_enable_attribs(const VertexAttrib* attribs, size_t count) override {
    for (const VertexAttrib& a : std::span(attribs, count)) {
      calls.push_back(utils::format("location %d: %d of type %d, stride %d, offset %d, divisor %d", a.location,
                                    a.dimension, a.type, a.stride, a.offset, a.divisor));
    }
  }
  void draw_triangles_fan(unsigned count, unsigned first) override {
    calls.push_back(utils::format("fan of %u from %u", count, first));
  }
};

TEST(VertexBuffer, HandsItsLayoutAndDrawsToTheRenderer) {
  LayoutRenderer renderer;
  VertexBuffer buffer;
  ASSERT_EQ(buffer.alloc(&renderer, 16, 1), 1);
  EXPECT_EQ(buffer.alloc(&renderer, 1024, 2), 1);
  buffer.set_vertex_attrib_instancing_divisor(0, 2);
  buffer.set_vertex_attrib_data(0, 3, VertexAttrib::kFloat, 4, 32, 16);
  buffer.set_vertex_attrib_data(1, 5, VertexAttrib::kFloat, 4, 32, 0);
  buffer.bind(&renderer);
  buffer.draw_triangles(&renderer, 9, 1, PRIMITIVE_TRIANGLE_FAN);
  EXPECT_THAT(renderer.calls,
              testing::ElementsAre("gpu_buffer_alloc", "location 3: 4 of type 1, stride 32, offset 16, divisor 2",
                                   "fan of 9 from 1"));

  ASSERT_NE(buffer.map(&renderer, "GL_WRITE_ONLY"), nullptr);
  EXPECT_EQ(buffer.set_value_1f(&renderer, 12, 1), 1);
  buffer.free(&renderer);
  EXPECT_EQ(buffer.set_value_1f(&renderer, 12, 1), 0);
}

TEST(VertexBuffer, DoesNothingWhenItsAllocationFailed) {
  LayoutRenderer renderer;
  VertexBuffer buffer;
  EXPECT_EQ(buffer.alloc(nullptr, 16, 1), 0);
  EXPECT_EQ(buffer.map(&renderer, "GL_WRITE_ONLY"), nullptr);
  buffer.bind(&renderer);
  buffer.draw_triangles(&renderer, 9, 1, PRIMITIVE_TRIANGLE_FAN);
  EXPECT_THAT(renderer.calls, testing::IsEmpty());
}

}  // namespace
}  // namespace tvc
