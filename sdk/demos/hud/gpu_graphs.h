#pragma once

#include <vector>

struct HudColors;
class Hud;

/// The UI's id of one GPU's plot, and the places of its series in it; -1 for one that it lacks.
struct GpuDataPlotStruct {
  int plot_id = -1;
  int usage_item = -1;
  int temp_item = -1;
  int hotspot_item = -1;
};

/// The strip along the bottom of the window that shows each GPU's temperatures and usage over time.
class GpuGraphs {
 public:
  /// Makes a plot for each GPU, with a series for each sensor that it has. Both need the UI running.
  void create(const HudColors& colors);
  void destroy();

  /// Once a frame. Adds the current readings at `time` whenever the display's interval has passed.
  void feed(double dt, float time);
  /// Within a UI frame.
  void draw(const Hud& display, int screen_width, int screen_height) const;
  /// Of the strip, in pixels.
  static int height();

  const std::vector<GpuDataPlotStruct>& plots() const { return gpu_plots_; }

 private:
  std::vector<GpuDataPlotStruct> gpu_plots_;
  double plot_elapsed_ = 0;
};
