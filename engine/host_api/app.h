#pragma once

// The parameters of a run, and named values, through which a program and its scripts talk to each other. They last
// as long as the process and may be used from any thread. Unless said otherwise a function returns 1, and skips an
// out-parameter that is null.

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/math/vec.h"
#include "core/runtime/thread.h"

/// A named value. It has a slot for each kind, and setting one leaves the others as they were.
struct tveAppData {
  enum class Kind { kFloat = 1, kText = 2, kInt = 3, kFourFloats = 4 };

  std::string name;
  Kind kind = Kind::kFloat;  ///< what was set last
  float float_value = 0;
  int int_value = 0;
  tvc::vec4 four_floats{0, 0, 0, 1};
  std::string text;
};

/// What the `tve_app_` functions work on.
struct tveAppParams {
  static constexpr size_t kMsaaSize = 32;
  static constexpr size_t kDescriptorSize = 256;
  static constexpr size_t kPresetSize = 256;
  static constexpr size_t kCodenameSize = 128;

  std::atomic<bool> benchmark_completed = false;
  std::atomic<int> run_mode = 0;
  std::atomic<int> benchmark_duration_ms = 60000;
  std::atomic<int> mem_test_size = 1024;
  std::atomic<int> benchmark_width = 600;
  std::atomic<int> benchmark_height = 800;
  std::atomic<float> tess_level_outer = 0;
  std::atomic<float> tess_level_inner = 0;
  std::atomic<bool> display_score = true;
  std::atomic<int> score = 0;
  std::atomic<int> fps_average = 0;
  std::atomic<int> fps_min = 0;
  std::atomic<int> fps_max = 0;
  std::atomic<bool> artifact_scanner = false;
  std::atomic<int> artifact_counters[3] = {};
  std::atomic<bool> stop_demo = false;
  std::atomic<bool> work_in_progress = false;
  std::atomic<bool> data_dynlib_absolute_path = false;

  tvc::ThreadLock lock;  ///< guards what follows
  std::string msaa = "Off";
  std::string descriptor;
  std::string benchmark_preset;
  std::string data_dynlib_filename;
  std::string gpu_monitoring_app_codename;
  std::string title_bar;
  std::vector<std::unique_ptr<tveAppData>> data;  ///< in the order of their creation
};

extern tveAppParams g_app_params;

// --- The run

/// Whether the demo is marked as work in progress.
bool tve_app_get_wip_status();
void tve_app_set_wip_status(bool in_progress);

/// Sets the text that replaces the window's title; an empty one brings the usual title back. In C, 0 for null.
int tve_app_set_title_bar(const char* title);

/// The title that a script has set, or null. Valid until the calling thread asks again.
const char* tve_app_get_title_bar();

/// The run mode, which the player sets to 1 once the scene has compiled. In C, the getter returns 0 for null.
int tve_app_get_run_mode(int* mode);
int tve_app_set_run_mode(int mode);

/// The demo's request to be ended after the current frame.
int tve_app_set_stop_demo_state(bool stop);
bool tve_app_get_stop_demo_state();

/// A description of the run, of at most 255 characters. In C, the getter's buffer holds 256.
int tve_app_get_descriptor(char* descriptor);
int tve_app_set_descriptor(const char* descriptor);

/// The size for a memory test. In C, the getter returns 0 for null.
int tve_app_get_mem_test_size(int* size);
int tve_app_set_mem_test_size(int size);

/// The tessellation levels that the user has asked for.
int tve_app_set_tessellation_levels(float outer, float inner);
int tve_app_get_tessellation_levels(float* outer, float* inner);

/// Names the library that holds the demo's data. In C, 0 for a null name.
int tve_app_set_data_dynlib_filename(const char* filename, bool absolute_path);

/// The data library's file name, which may be empty. Valid until the calling thread asks again.
const char* tve_app_get_data_dynlib_filename();

/// Whether that name is a whole path.
bool tve_app_is_data_dynlib_filename_absolute_path();

/// The application's code name for GPU monitoring, of at most 127 characters. In C, the getter's buffer holds 128,
/// and either returns 0 for null.
int tve_app_set_gpu_monitoring_app_codename(const char* codename);
int tve_app_get_gpu_monitoring_app_codename(char* codename);

// --- The benchmark

/// How long the benchmark lasts, in milliseconds. In C, the getter returns 0 for null.
int tve_app_get_benchmark_duration(int* milliseconds);
int tve_app_set_benchmark_duration(int milliseconds);

/// The benchmark's size and anti-aliasing, such as "4X MSAA", of at most 31 characters. In C, the getter's buffer
/// holds 32, and the setter keeps the old text for a null one.
int tve_app_get_benchmark_params(int* width, int* height, char* msaa);
int tve_app_set_benchmark_params(int width, int height, const char* msaa);

/// The name of the benchmark's preset, of at most 255 characters; null clears it. In C, the getter's buffer holds 256.
int tve_app_set_benchmark_preset(const char* preset);
int tve_app_get_benchmark_preset_str(char* preset);

/// The size that the preset names: 1 for 1280x720, 2 for 1920x1080, 3 for 2560x1440, 4 for 3840x2160, else 0.
int tve_app_get_benchmark_preset_int(int* preset);

/// The demo's own score and frame rates. Setting them marks the benchmark as completed.
int tve_app_set_benchmark_score(int score, int fps_average, int fps_min, int fps_max);
int tve_app_get_benchmark_score(int* score, int* fps_average, int* fps_min, int* fps_max);

/// Whether the benchmark has run to its end.
int tve_app_set_benchmark_completed_state(bool completed);
bool tve_app_is_benchmark_completed();

/// Whether the score is to be shown at the end.
int tve_app_set_benchmark_display_score_state(bool display);
bool tve_app_get_benchmark_display_score_state();

// --- The artifact scanner

/// Whether frames are scanned for artifacts.
void tve_app_set_artifact_scanner_state(int state);
int tve_app_get_artifact_scanner_state();

/// The scanner's three counters, of which the first is the current one.
int tve_app_set_artifact_counters(int current, int second, int third);
int tve_app_get_artifact_counters(int* current, int* second, int* third);

/// Sets the first of the scanner's counters.
int tve_app_set_current_artifact_counter(int current);

// --- Named values

/// The value of that name, or null. It lasts until the list is cleared; `g_app_params.lock` guards its slots.
tveAppData* tve_app_data_get(const char* name);

/// Whether a value has that name.
int tve_app_is_data_available(const char* name);

/// How many named values there are. In C, 0 for null.
int tve_app_get_data_list_size(size_t* count);

/// Forgets every named value.
int tve_app_clear_data_list();

/// Sets a named value, creating it if need be; without a name, nothing is set.
int tve_app_set_data_float(const char* name, float value);
int tve_app_set_data_4f(const char* name, float x, float y, float z, float w);
int tve_app_set_data_int(const char* name, int value);
int tve_app_set_data_str(const char* name, const char* value);

/// Gets what was last stored under the name as this kind; 0 for an unknown name. In C, 0 is also the result for a
/// null out-parameter.
int tve_app_get_data_float(const char* name, float* value);
int tve_app_get_data_4f(const char* name, float* xyzw);
int tve_app_get_data_int(const char* name, int* value);

/// Gets the text last stored under the name; an empty text for an unknown name. In C, it fills `max_length`
/// characters, with zeros after the text.
int tve_app_get_data_str(const char* name, char* text, size_t max_length);
