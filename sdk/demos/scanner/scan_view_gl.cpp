#include "core/mesh/generators/quad.h"
#include "core/render/gpu_program.h"
#include "core/render/renderer.h"
#include "core/scene/camera.h"
#include "sdk/demos/demo.h"
#include "sdk/demos/scanner/radar.frag.h"
#include "sdk/demos/scanner/radar.glsl.h"
#include "sdk/demos/scanner/scan_view.h"
#include "sdk/demos/scanner/viewer.frag.h"
#include "sdk/demos/shaders/plain.vert.h"
#include "sdk/runtime/console.h"
#include "sdk/runtime/globals.h"

using namespace tvc;

namespace {

constexpr vec3 kArtifactColor{1, 0.35f, 0.2f};

class ScanViewGl final : public ScanView {
 public:
  ScanViewGl(QZ_Demo& demo, GpuRenderTarget& target) : demo_(demo), renderer_(demo.renderer), target_(target) {}
  ~ScanViewGl() override { radar_quad_.reset(renderer_); }

  bool init() {
    DemoResources& resources = demo_.resources;
    viewer_ = resources.gpu_program_create_portable("Artifact scanner", {embedded::plain_vert}, {embedded::viewer_frag},
                                                    {.title = "Artifact scanner GPU program"});
    if (!viewer_) return fail("unable to create the Artifact scanner GPU program");
    viewer_->set_uniform_1i(nullptr, "tex0", 0);

    radar_ = resources.gpu_program_create_portable(
        "Radar", {embedded::plain_vert}, {embedded::radar_glsl, embedded::radar_frag}, {.title = "Radar GPU program"});
    if (!radar_) return fail("unable to create the GPU program: Radar.");
    radar_->set_uniform_2f(nullptr, "resolution", radar_size_, radar_size_);
    radar_->set_uniform_3f(nullptr, "artifact_color", kArtifactColor.x, kArtifactColor.y, kArtifactColor.z);
    return true;
  }

  void draw(int artifact_x, int artifact_y) override {
    renderer_->set_depth_test_state(false);
    renderer_->set_blend_state(false);
    renderer_->rasterizer_set_cull_state(false);
    renderer_->rasterizer_apply_state();
    demo_.resources.camera_ortho->bind(renderer_, true, false, true, true, false);
    viewer_->bind(renderer_);
    renderer_->gpu_render_target_bind_color_tex(&target_, 0, 0);
    demo_.resources.fullscreen_quad->render(renderer_);
    draw_radar(artifact_x, artifact_y);
  }

 private:
  static bool fail(const char* message) {
    qz_println(message);
    return false;
  }

  void draw_radar(int artifact_x, int artifact_y) {
    // The square and the window share their middle.
    const vec2 marker =
        vec2(artifact_x + 0.5f, artifact_y + 0.5f) + vec2(radar_size_ - demo_.width, radar_size_ - demo_.height) * 0.5f;
    const vec4& color = QZ.artifact_scanner_radar_color;
    renderer_->set_blend_state(true);
    renderer_->set_blend_factors(BLEND_ONE, BLEND_ONE);
    radar_->bind(renderer_);
    radar_->set_uniform_1f(renderer_, "time", float(demo_.elapsed_time));
    radar_->set_uniform_3f(renderer_, "radar_color", color.x, color.y, color.z);
    radar_->set_uniform_2f(renderer_, "artifact_position", marker.x, marker.y);
    radar_->set_uniform_1i(renderer_, "display_artifact", artifact_x >= 1 && artifact_y >= 1);
    radar_quad_->render(renderer_);
    renderer_->set_blend_state(false);
  }

  QZ_Demo& demo_;
  Renderer* const renderer_;
  GpuRenderTarget& target_;
  const float radar_size_ = kRadarSize * demo_.height;
  Ref<MeshQuad> radar_quad_ = make_quad(radar_size_, radar_size_);
  GpuProgram* viewer_ = nullptr;  ///< Owned by the demo's resources.
  GpuProgram* radar_ = nullptr;   ///< Likewise.
};

}  // namespace

std::unique_ptr<ScanView> make_scan_view_gl(QZ_Demo& demo, GpuRenderTarget& target) {
  auto view = std::make_unique<ScanViewGl>(demo, target);
  return view->init() ? std::move(view) : nullptr;
}
