#pragma once

#include "sdk/demos/triangle.h"

/// "triangle-gl": the least that an OpenGL demo has to do.
class QZ_Demo_TriangleGL : public QZ_Demo_Triangle {
 public:
  bool demo_init() override;
  bool demo_render_frame(double dt) override;

 private:
  tvc::GpuProgram* program_ = nullptr;  ///< Of `resources`.
};
