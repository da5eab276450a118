#pragma once

#include <array>

#include "sdk/demos/demo.h"
#include "sdk/demos/flame/transforms.h"

/// "gl_fractalflame": millions of additive point sprites, which the vertex stage moves onto the attractor of three
/// slowly changing maps. It calls OpenGL itself for its points, which have an integer attribute, and its sampler.
class QZ_Demo_FractalFlameGL : public QZ_Demo {
 public:
  void demo_init_create_params() override;
  bool demo_init() override;
  bool demo_terminate() override;
  bool demo_resize() override;
  bool demo_render_frame(double dt) override;

 private:
  static constexpr int kNumTransforms = 3;

  void init_sampler();
  void init_vertex_buffer();
  bool init_ff_shader();
  bool init_textures();
  void set_matrices();
  void animate(float step);
  void draw_points() const;

  FF_Random random_;
  std::array<FF_AnimTransform, kNumTransforms> anim_transforms_;
  tvc::mat4 projection_;
  int num_points_ = 0;

  // OpenGL's names, released by `demo_terminate`.
  unsigned vbo_ = 0;
  unsigned vertex_array_ = 0;
  unsigned sampler_ = 0;

  // Of `resources`.
  tvc::GpuProgram* ff_program_ = nullptr;
  tvc::Texture* fire_texture_ = nullptr;
  tvc::Texture* gradient_texture_ = nullptr;
};
