#include "core/mesh/generators/quad.h"
#include "core/render/renderer.h"
#include "core/scene/camera.h"
#include "sdk/demos/demo.h"
#include "sdk/demos/scanner/scan_view.h"
#include "sdk/demos/scanner/vulkan/radar.frag.spv.h"
#include "sdk/demos/scanner/vulkan/viewer.frag.spv.h"
#include "sdk/demos/shaders/vulkan/background.vert.spv.h"
#include "sdk/runtime/globals.h"

using namespace tvc;

namespace {

struct RadarUniforms {
  mat4 model_view_projection;
  vec4 radar_color;
  float resolution;
  float time;
};

class ScanViewVk final : public ScanView {
 public:
  explicit ScanViewVk(QZ_Demo& demo) : demo_(demo), renderer_(demo.renderer) {}
  ~ScanViewVk() override { radar_quad_.reset(renderer_); }

  bool init(GpuRenderTarget& target) {
    viewer_ = demo_.resources.vulkan_material_create({
        .name = "ArtifactScannerViewer",
        .modules = {{GPU_SHADER_VERTEX, embedded::background_vert_spv}, {GPU_SHADER_PIXEL, embedded::viewer_frag_spv}},
        .uniform_stages = kVertexStage,
        .sampled_target = &target,
    });
    radar_ = demo_.resources.vulkan_material_create({
        .name = "ArtifactScannerRadar",
        .modules = {{GPU_SHADER_VERTEX, embedded::background_vert_spv}, {GPU_SHADER_PIXEL, embedded::radar_frag_spv}},
        .pipelines = {{.destination_factor = BLEND_ONE}},
    });
    return viewer_ && radar_;
  }

  void draw(int, int) override {
    const Camera& camera = *demo_.resources.camera_ortho;
    MeshQuad& picture = *demo_.resources.fullscreen_quad;
    renderer_->set_viewport_scissor(demo_.renderer_gpu, 0, 0, demo_.width, demo_.height);
    viewer_->bind(model_view_projection(camera, picture));
    picture.render(renderer_);
    radar_->bind(RadarUniforms{model_view_projection(camera, *radar_quad_), QZ.artifact_scanner_radar_color,
                               radar_size_, float(demo_.elapsed_time)});
    radar_quad_->render(renderer_);
  }

 private:
  QZ_Demo& demo_;
  Renderer* const renderer_;
  const float radar_size_ = kRadarSize * demo_.height;
  Ref<MeshQuad> radar_quad_ = make_quad(radar_size_, radar_size_);
  VulkanMaterial* viewer_ = nullptr;  ///< Owned by the demo's resources.
  VulkanMaterial* radar_ = nullptr;   ///< Likewise.
};

}  // namespace

std::unique_ptr<ScanView> make_scan_view_vk(QZ_Demo& demo, GpuRenderTarget& target) {
  auto view = std::make_unique<ScanViewVk>(demo);
  return view->init(target) ? std::move(view) : nullptr;
}
