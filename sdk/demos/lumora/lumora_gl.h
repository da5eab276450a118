#pragma once

#include "sdk/demos/demo.h"

/// "lumora-gl": a slab of spinning boxes that together show a picture. It is one instanced draw, and all the motion
/// is in the vertex stage, so it measures the GPU's vertex throughput.
class QZ_Demo_LumoraGL : public QZ_Demo {
 public:
  QZ_Demo_LumoraGL() { imgui_content = true; }

  void demo_init_create_params() override;
  /// Writes the number of instances that it uses back to `QZ.demo_params`.
  bool demo_init() override;
  bool demo_render_frame(double dt) override;
  void demo_osi_imgui() override;

 private:
  /// The program for a picture behind the slab. Frames do not use it: their background is plain grey.
  bool shader_init_bkg();
  bool shader_init_instancing();
  bool mesh_instancing_init();
  void scatter_instances();
  bool textures_init();
  void draw_gi(float time);

  std::size_t total_vertices() const;
  std::size_t total_faces() const;

  std::size_t num_instances_ = 0;
  // Of `resources`.
  tvc::GpuProgram* gi_program_ = nullptr;
  tvc::MeshBox* mesh_ = nullptr;
  tvc::Texture* tex_instances_ = nullptr;
};
