#pragma once

#include "sdk/demos/fur/pyrotex.h"

/// The fur test on OpenGL.
class QZ_Demo_PyrotexGL : public QZ_Demo_Pyrotex {
 public:
  using QZ_Demo_Pyrotex::QZ_Demo_Pyrotex;

  void demo_init_create_params() override;
  bool demo_init() override;
  bool demo_resize() override;
  bool demo_render_frame(double dt) override;

 private:
  bool init_bkg_shader();
  bool init_furry_shader();
  void draw_background(float time);
  void draw_furry_mesh(float time);
  void furry_mesh_render(tvc::Mesh& mesh);
  void bind_noise_textures(size_t index);

  std::array<tvc::GpuProgram*, kBackgroundTunnel> bkg_programs_{};  ///< Of the backgrounds from 1 on.
  tvc::GpuProgram* fur_program_ = nullptr;
  int furlen_location_ = -1;
  int furlayer_location_ = -1;
};
