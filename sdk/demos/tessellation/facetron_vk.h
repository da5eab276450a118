#pragma once

#include <cstdint>

#include "sdk/demos/tessellation/facetron.h"

/// The tessellation test on Vulkan.
class QZ_Demo_FacetronVK : public QZ_Demo_Facetron {
 public:
  bool demo_init() override;
  bool demo_render_frame(double dt) override;

 private:
  bool init_bkg();
  bool init_rock();
  /// The map, or in place of a missing one a single texel of that grey.
  tvc::Texture* or_uniform(tvc::Texture* map, std::uint8_t grey);
  void draw_bkg();
  void draw_tessy_mesh();

  VulkanMaterial* bkg_ = nullptr;
  VulkanMaterial* rock_ = nullptr;
};
