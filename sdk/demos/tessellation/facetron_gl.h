#pragma once

#include "sdk/demos/tessellation/facetron.h"

/// The tessellation test on OpenGL 4.0.
class QZ_Demo_FacetronGL : public QZ_Demo_Facetron {
 public:
  void demo_init_create_params() override;
  bool demo_init() override;
  bool demo_render_frame(double dt) override;

 private:
  bool shader_init_bkg();
  bool shader_init_tess();
  void draw_bkg();
  void draw_tessy_mesh();

  tvc::GpuProgram* bkg_program_ = nullptr;
  tvc::GpuProgram* tess_program_ = nullptr;
};
