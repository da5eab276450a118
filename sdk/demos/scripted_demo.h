#pragma once

#include "sdk/demos/demo.h"

/// A demo that is a scene of the engine, loaded before the demo is initialised.
///
/// The scene finds the run's settings in the application data ("run_mode", "msaa_samples" and others). It may add
/// widgets to the options window in a global function `demo_osi_imgui`, and as a benchmark it starts the clock by
/// setting the datum "qz_scene_status" to "initialization_done".
class QZ_Demo_Tarvon : public QZ_Demo {
 public:
  QZ_Demo_Tarvon() { demo_type = qz::kScriptedDemo; }

  void demo_init_create_params() override;
  bool demo_init() override;
  bool demo_render_preframe(double dt) override;
  bool demo_render_frame(double dt) override;
  void demo_osi_imgui() override;

 private:
  bool note_frame(bool succeeded);

  bool frame_noted_ = false;
  bool frame_failure_told_ = false;
};
