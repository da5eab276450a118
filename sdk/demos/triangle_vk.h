#pragma once

#include "sdk/demos/triangle.h"

/// "triangle-vk": the least that a Vulkan demo has to do.
class QZ_Demo_TriangleVK : public QZ_Demo_Triangle {
 public:
  bool demo_init() override;
  bool demo_render_frame(double dt) override;

 private:
  VulkanMaterial* material_ = nullptr;  ///< Of `resources`.
};
