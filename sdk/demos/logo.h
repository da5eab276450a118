#pragma once

#include "core/math/vec.h"
#include "core/node/ref.h"

namespace tvc {
class GpuProgram;
class MeshQuad;
class Texture;
}  // namespace tvc

class QZ_Demo;
class VulkanMaterial;

/// The image of the parameter "app_logo_img" in the window's bottom left corner. Its colour is added to the scene,
/// and its alpha says how much of the scene stays: black with alpha 1 is invisible.
class Logo {
 public:
  explicit Logo(QZ_Demo& demo) : demo_(demo) {}

  /// True also when there is to be no logo.
  bool logo_init();
  void logo_draw();
  void logo_kill();

 private:
  bool logo_init_gpu_program_gl();
  bool logo_init_vk();
  void logo_draw_gl();
  void logo_draw_vk();
  void place_quad();

  QZ_Demo& demo_;
  tvc::vec2 size_;  ///< In pixels.
  tvc::Ref<tvc::MeshQuad> quad_;
  tvc::Texture* texture_ = nullptr;     ///< Of the demo's resources.
  tvc::GpuProgram* program_ = nullptr;  ///< Likewise, on OpenGL.
  VulkanMaterial* material_ = nullptr;  ///< Likewise, on Vulkan.
};
