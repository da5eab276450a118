#include <gtest/gtest.h>

#include <vector>

#include "core/render/inert_renderer.h"

namespace {

// Scripts, scene files and the Vulkan plug-in pass these numbers, so a reordered enumeration breaks them silently.
static_assert(tvc::API3D_OPENGL == 1 && tvc::API3D_VULKAN == 5 && tvc::API3D_DIRECT3D12 == 12);
static_assert(tvc::PRIMITIVE_LINES == 2 && tvc::PRIMITIVE_LINE_STRIP_ADJACENCY == 6 && tvc::PRIMITIVE_PATCHES == 7 &&
              tvc::PRIMITIVE_POINTS == 8 && tvc::PRIMITIVE_TRIANGLE_FAN == 9 && tvc::PRIMITIVE_QUAD_STRIP == 11);
static_assert(tvc::GPU_BUFFER_INDEX == 1 && tvc::GPU_BUFFER_UNIFORM == 3 && tvc::GPU_BUFFER_SHADER_STORAGE == 4 &&
              tvc::GPU_BUFFER_TEXTURE == 6);
static_assert(tvc::BUFFER_USAGE_STATIC_DRAW == 1 && tvc::BUFFER_USAGE_DYNAMIC_DRAW == 4 &&
              tvc::BUFFER_USAGE_STREAM_DRAW == 7 && tvc::BUFFER_USAGE_STREAM_COPY == 9);
static_assert(tvc::BLEND_SRC_ALPHA == 2 && tvc::BLEND_ONE_MINUS_SRC_ALPHA == 5 && tvc::BLEND_SRC_COLOR == 8 &&
              tvc::BLEND_CONSTANT_COLOR == 10 && tvc::BLEND_SRC_ALPHA_SATURATE == 14);
static_assert(tvc::BLEND_SUBTRACT == 1 && tvc::BLEND_REVERSE_SUBTRACT == 2 && tvc::BLEND_MAX == 4);
static_assert(tvc::CMP_NEVER == 0 && tvc::CMP_LESS == 1 && tvc::CMP_GEQUAL == 4 && tvc::CMP_ALWAYS == 7);
static_assert(tvc::CLIP_ORIGIN_UPPER_LEFT == 1 && tvc::CLIP_DEPTH_ZERO_TO_ONE == 1);
static_assert(tvc::POLYGON_FACE_BACK == 1 && tvc::POLYGON_FACE_FRONT == 2 && tvc::POLYGON_FACE_FRONT_AND_BACK == 3);
static_assert(tvc::POLYGON_MODE_POINT == 0 && tvc::POLYGON_MODE_LINE == 1 && tvc::POLYGON_MODE_FILL == 2);
static_assert(tvc::SAMPLER_FILTERING_NEAREST == 1 && tvc::SAMPLER_FILTERING_LINEAR == 2 &&
              tvc::SAMPLER_FILTERING_TRILINEAR == 3);
static_assert(tvc::SAMPLER_ADDRESSING_REPEAT == 1 && tvc::SAMPLER_ADDRESSING_MIRRORED_REPEAT == 3 &&
              tvc::SAMPLER_ADDRESSING_CLAMP_TO_BORDER == 4);
static_assert(tvc::DATA_ACCESS_WRITE_ONLY == 1 && tvc::DATA_ACCESS_READ_ONLY == 2);

/// Makes 2D targets of any positive width, and notes which it was asked to release.
struct TargetRenderer : tvc::InertRenderer {
  int gpu_render_target_initialize_2d(tvc::RendererGpu*, tvc::GpuRenderTarget* target, int width, int,
                                      tvc::PIXEL_FORMAT, size_t, bool, bool, bool, int, bool) override {
    last_id = target->getid();
    return width > 0;
  }
  int gpu_render_target_release(tvc::RendererGpu*, tvc::GpuRenderTarget* target) override {
    if (target) released.push_back(target->getid());
    return 1;
  }
  tvc::GpuRenderTarget* create(int width) {
    return gpu_render_target_create_2d(nullptr, width, 8, {}, 1, true, true, true, 0, false);
  }

  int last_id = 0;
  std::vector<int> released;
};

TEST(Renderer, OwnsItsRenderTargets) {
  TargetRenderer renderer;
  EXPECT_EQ(renderer.create(0), nullptr);
  EXPECT_EQ(renderer.gpu_render_target_get(renderer.last_id), nullptr);

  const int first = renderer.create(8)->getid(), second = renderer.create(8)->getid();
  tvc::GpuRenderTarget* third = renderer.create(8);
  renderer.gpu_render_target_set_current(third);
  tvc::GpuRenderTarget foreign;
  EXPECT_EQ(renderer.gpu_render_target_free(nullptr, &foreign), 0);
  EXPECT_EQ(renderer.gpu_render_target_kill(nullptr, nullptr), 0);
  EXPECT_EQ(renderer.gpu_render_target_get_current(), third);

  EXPECT_EQ(renderer.gpu_render_target_kill(nullptr, third), 1);
  EXPECT_EQ(renderer.gpu_render_target_get_current(), nullptr);
  renderer.gpu_render_target_killall(nullptr);
  EXPECT_EQ(renderer.released, (std::vector{renderer.last_id, first, second}));
  EXPECT_EQ(renderer.gpu_render_target_get(first), nullptr);
}

TEST(Renderer, FindsOptionsAsSubstrings) {
  tvc::InertRenderer renderer;
  renderer.set_options("vulkan1.2");
  renderer.add_option("gpu_features_info_disabled");
  renderer.set_options(nullptr);
  EXPECT_STREQ(renderer.get_options(), "vulkan1.2 gpu_features_info_disabled ");
  EXPECT_TRUE(renderer.find_option("gpu"));
  EXPECT_FALSE(renderer.find_option("vulkan1.3"));
  EXPECT_FALSE(renderer.find_option(nullptr));
}

TEST(Renderer, KeepsTheCameraProductUntilAFactorChanges) {
  tvc::InertRenderer renderer;
  tvc::mat4 projection = tvc::mat4().init_ortho(0, 800, 0, 600, -1, 1), view = tvc::mat4().init_translate(1, 2, 3);
  EXPECT_EQ(renderer.view_projection(projection, view), projection * view);
  // The same matrices, changed in place, as a renderer changes its own.
  projection.init_ortho(0, 400, 0, 300, -1, 1);
  EXPECT_EQ(renderer.view_projection(projection, view), projection * view);
  view.set_translate(-4, 5, 6);
  EXPECT_EQ(renderer.view_projection(projection, view), projection * view);
}

/// Keeps its camera as the OpenGL renderer does.
struct CameraRenderer : tvc::InertRenderer {
  CameraRenderer() { track_camera(&projection, &view); }
  void set_camera(const tvc::mat4& new_projection, const tvc::mat4& new_view) {
    projection = new_projection;
    view = new_view;
    camera_changed();
  }
  tvc::mat4 projection, view;
};

TEST(Renderer, KnowsTheProductOfItsOwnCameraByItsChanges) {
  CameraRenderer renderer;
  const tvc::mat4 ortho = tvc::mat4().init_ortho(0, 800, 0, 600, -1, 1), moved = tvc::mat4().init_translate(1, 2, 3);
  const auto own_product = [&] { return renderer.view_projection(renderer.projection, renderer.view); };
  EXPECT_EQ(own_product(), tvc::mat4());
  renderer.set_camera(ortho, moved);
  EXPECT_EQ(own_product(), ortho * moved);
  // Other matrices in between, which it compares.
  EXPECT_EQ(renderer.view_projection(moved, ortho), moved * ortho);
  EXPECT_EQ(own_product(), ortho * moved);
  renderer.set_camera(moved, ortho);
  EXPECT_EQ(own_product(), moved * ortho);
}

}  // namespace
