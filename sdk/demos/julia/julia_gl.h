#pragma once

#include "sdk/demos/demo.h"

/// "julia32-gl" and "julia64-gl": a drifting Julia set, which loads the pixel stage with arithmetic in single or in
/// double precision.
class QZ_Demo_JuliaGL : public QZ_Demo {
 public:
  enum class Precision { kFp32, kFp64 };

  explicit QZ_Demo_JuliaGL(Precision precision);

  bool demo_init() override;
  bool demo_render_frame(double dt) override;
  void demo_osi_imgui() override;

 private:
  bool shader_init();
  tvc::GpuProgram* create_program();
  bool color_palette_init();
  void set_view(double time);

  const bool fp64_;
  int max_iterations_;
  // Of `resources`.
  tvc::GpuProgram* julia_program_ = nullptr;
  tvc::Texture* palette_ = nullptr;
};
