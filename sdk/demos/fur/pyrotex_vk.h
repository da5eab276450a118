#pragma once

#include "sdk/demos/fur/pyrotex.h"

/// The fur test on Vulkan. Unlike its OpenGL twin it has no marble background, and its fur is never tinted and always
/// reads two noise textures.
class QZ_Demo_PyrotexVK : public QZ_Demo_Pyrotex {
 public:
  using QZ_Demo_Pyrotex::QZ_Demo_Pyrotex;

  bool demo_init() override;
  bool demo_render_frame(double dt) override;

 private:
  bool init_fur();
  void init_backgrounds();
  void draw_bkg(float time);
  void draw_furry_mesh(float time);
  void draw_shells(tvc::Mesh& mesh);

  VulkanMaterial* fur_ = nullptr;
  /// By FurBackground; null where there is nothing to draw.
  std::array<VulkanMaterial*, kBackgroundTunnel + 1> backgrounds_{};
};
