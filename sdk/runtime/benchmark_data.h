#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

struct QZ_BenchmarkPreset {
  std::string_view key;  ///< The parameter that arms it.
  int width;
  int height;
};

inline constexpr QZ_BenchmarkPreset kBenchmarkPresets[] = {
    {"benchmark_preset_1280x720", 1280, 720},   {"benchmark_preset_1920x1080", 1920, 1080},
    {"benchmark_preset_2560x1440", 2560, 1440}, {"benchmark_preset_3440x1440", 3440, 1440},
    {"benchmark_preset_3840x2160", 3840, 2160},
};

/// The settings of a benchmark, and the results of any run that reached its end condition.
struct QZ_BenchmarkData {
  bool enabled = false;      ///< The run has a warm-up, a timed period and a score.
  bool preset_mode = false;  ///< A resolution preset is armed.
  int combined_mode = 0;     ///< 1 for the combined OpenGL run.
  bool submit_score = false;
  bool display_score = true;  ///< The window stays open at the end and shows the score box.
  double warmup_s = 5.0;
  bool warming_up = false;
  int demoid = 0;
  std::string preset_label;

  /// The run reached its end condition. The render thread sets this once it has written the results below.
  std::atomic<bool> done = false;
  /// The score files have the rows of the run that is done: once, as soon as the run ends (qz_benchmark_process_score).
  bool recorded = false;

  // A preset's settings, which the end of a run replaces with what the run really had.
  int preset_width = 0;
  int preset_height = 0;
  std::string preset_msaa_text = "Off";
  bool fullscreen = false;
  std::int64_t preset_duration_ms = 0;

  std::string demo_name;  ///< The demo's code.
  std::string renderer;
  std::string vendor;
  std::string api_full_version;  ///< The next two, joined by a blank.
  std::string api_name;
  std::string api_version;
  std::uint64_t score = 0;         ///< The frames of the timed period.
  std::uint64_t frames = 0;        ///< The same.
  std::uint64_t total_frames = 0;  ///< With those of the warm-up.
  double elapsed_s = 0;            ///< The measured duration.
  double max_time = 0;             ///< Seconds.
  std::uint64_t max_frames = 0;
  float avg_fps = 0;
  int avg_fps_int = 0;
  int min_fps = 0;
  int max_fps = 0;
  /// The minimum, average and maximum as the run's summary printed them, which its rows repeat.
  std::array<std::string, 3> fps_figures = {"0", "0", "0"};
  float max_gpu_temp = -1;
  float max_gpu_usage = -1;

  /// Arms a full-screen preset without multisampling.
  void init_preset(int width, int height, std::int64_t duration_ms);
};

/// Whether the benchmark ran at the size of one of the presets.
bool qz_check_preset_resolution();
