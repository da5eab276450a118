#include "sdk/demos/triangle_vk.h"

#include "core/mesh/mesh.h"
#include "core/render/renderer.h"
#include "core/scene/camera.h"
#include "sdk/demos/refusal.h"
#include "sdk/runtime/assets.h"

namespace {

/// Empty for a missing file, which the renderer then refuses.
std::string read_module(const char* file) {
  const std::optional<tvc::Bytes> bytes = qz_asset_read(file);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

}  // namespace

bool QZ_Demo_TriangleVK::demo_init() {
  if (!require_vulkan(*this)) return false;
  init_triangle();
  constexpr const char* kVertexFile = "data/spirv/vertex-color-vs.spv";
  constexpr const char* kPixelFile = "data/spirv/vertex-color-ps.spv";
  const std::string vertex = read_module(kVertexFile);
  const std::string pixel = read_module(kPixelFile);
  material_ = resources.vulkan_material_create({
      .name = "vertexcolorprog",
      .modules = {{tvc::GPU_SHADER_VERTEX, vertex, kVertexFile}, {tvc::GPU_SHADER_PIXEL, pixel, kPixelFile}},
      .uniform_stages = kVertexStage,
      .target = scene_target(),
  });
  if (!material_) return false;
  initialization_done(true);
  return true;
}

bool QZ_Demo_TriangleVK::demo_render_frame(double) {
  renderer->set_viewport_scissor(renderer_gpu, 0, 0, width, height);
  material_->bind(PlainUniforms(*resources.camera_ortho, *triangle_));
  triangle_->render(renderer);
  return true;
}
