#include "engine/host_api/app.h"

#include <cstring>
#include <string_view>

#include "core/runtime/text.h"
#include "engine/host_api/lookup.h"

using tvc::ScopedLock;
using tve::put;

tveAppParams g_app_params;

namespace {

tveAppParams& params = g_app_params;

/// Stores what fits into `size` characters with a terminator.
int store(std::string& field, const char* text, size_t size = std::string::npos) {
  if (!text) return 0;
  const ScopedLock lock(params.lock);
  field = std::string_view(text).substr(0, size - 1);
  return 1;
}

std::string load(const std::string& field) {
  const ScopedLock lock(params.lock);
  return field;
}

int copy_out(char* buffer, size_t size, const std::string& field) {
  tvc::utils::copy_text(buffer, size, load(field));
  return 1;
}

int get_required(int* out, int value) {
  put(out, value);
  return out != nullptr;
}

/// Needs the lock.
tveAppData* find_data(const char* name) {
  if (!name) return nullptr;
  for (const auto& entry : params.data) {
    if (entry->name == name) return entry.get();
  }
  return nullptr;
}

template <typename Slot, typename Value>
int set_data(const char* name, tveAppData::Kind kind, Slot tveAppData::*slot, const Value& value) {
  if (!name) return 0;
  const ScopedLock lock(params.lock);
  tveAppData* entry = find_data(name);
  if (!entry) entry = params.data.emplace_back(std::make_unique<tveAppData>(tveAppData{.name = name})).get();
  entry->kind = kind;
  entry->*slot = value;
  return 1;
}

template <typename Read>
int get_data(const char* name, const void* out, Read read) {
  const ScopedLock lock(params.lock);
  const tveAppData* entry = out ? find_data(name) : nullptr;
  if (entry) read(*entry);
  return entry != nullptr;
}

}  // namespace

// --- The run

bool tve_app_get_wip_status() { return params.work_in_progress; }

void tve_app_set_wip_status(bool in_progress) { params.work_in_progress = in_progress; }

int tve_app_set_title_bar(const char* title) { return store(params.title_bar, title); }

const char* tve_app_get_title_bar() {
  thread_local std::string title;
  title = load(params.title_bar);
  return title.empty() ? nullptr : title.c_str();
}

int tve_app_get_run_mode(int* mode) { return get_required(mode, params.run_mode); }

int tve_app_set_run_mode(int mode) {
  params.run_mode = mode;
  return 1;
}

int tve_app_set_stop_demo_state(bool stop) {
  params.stop_demo = stop;
  return 1;
}

bool tve_app_get_stop_demo_state() { return params.stop_demo; }

int tve_app_get_descriptor(char* descriptor) {
  return copy_out(descriptor, tveAppParams::kDescriptorSize, params.descriptor);
}

int tve_app_set_descriptor(const char* descriptor) {
  store(params.descriptor, descriptor, tveAppParams::kDescriptorSize);
  return 1;
}

int tve_app_get_mem_test_size(int* size) { return get_required(size, params.mem_test_size); }

int tve_app_set_mem_test_size(int size) {
  params.mem_test_size = size;
  return 1;
}

int tve_app_set_tessellation_levels(float outer, float inner) {
  params.tess_level_outer = outer;
  params.tess_level_inner = inner;
  return 1;
}

int tve_app_get_tessellation_levels(float* outer, float* inner) {
  put(outer, params.tess_level_outer);
  put(inner, params.tess_level_inner);
  return 1;
}

int tve_app_set_data_dynlib_filename(const char* filename, bool absolute_path) {
  if (filename) params.data_dynlib_absolute_path = absolute_path;
  return store(params.data_dynlib_filename, filename);
}

const char* tve_app_get_data_dynlib_filename() {
  thread_local std::string filename;
  filename = load(params.data_dynlib_filename);
  return filename.c_str();
}

bool tve_app_is_data_dynlib_filename_absolute_path() { return params.data_dynlib_absolute_path; }

int tve_app_set_gpu_monitoring_app_codename(const char* codename) {
  return store(params.gpu_monitoring_app_codename, codename);
}

int tve_app_get_gpu_monitoring_app_codename(char* codename) {
  return codename && copy_out(codename, tveAppParams::kCodenameSize, params.gpu_monitoring_app_codename);
}

// --- The benchmark

int tve_app_get_benchmark_duration(int* milliseconds) {
  return get_required(milliseconds, params.benchmark_duration_ms);
}

int tve_app_set_benchmark_duration(int milliseconds) {
  params.benchmark_duration_ms = milliseconds;
  return 1;
}

int tve_app_get_benchmark_params(int* width, int* height, char* msaa) {
  put(width, params.benchmark_width);
  put(height, params.benchmark_height);
  return copy_out(msaa, tveAppParams::kMsaaSize, params.msaa);
}

int tve_app_set_benchmark_params(int width, int height, const char* msaa) {
  params.benchmark_width = width;
  params.benchmark_height = height;
  store(params.msaa, msaa, tveAppParams::kMsaaSize);
  return 1;
}

int tve_app_set_benchmark_preset(const char* preset) {
  return store(params.benchmark_preset, preset ? preset : "", tveAppParams::kPresetSize);
}

int tve_app_get_benchmark_preset_str(char* preset) {
  return copy_out(preset, tveAppParams::kPresetSize, params.benchmark_preset);
}

int tve_app_get_benchmark_preset_int(int* preset) {
  constexpr std::string_view kSizes[] = {"1280x720", "1920x1080", "2560x1440", "3840x2160"};
  const std::string name = load(params.benchmark_preset);
  size_t index = 0;
  while (index < std::size(kSizes) && !tvc::utils::contains(name, kSizes[index])) ++index;
  put(preset, index < std::size(kSizes) ? index + 1 : 0);
  return 1;
}

int tve_app_set_benchmark_score(int score, int fps_average, int fps_min, int fps_max) {
  params.score = score;
  params.fps_average = fps_average;
  params.fps_min = fps_min;
  params.fps_max = fps_max;
  return tve_app_set_benchmark_completed_state(true);
}

int tve_app_get_benchmark_score(int* score, int* fps_average, int* fps_min, int* fps_max) {
  put(score, params.score);
  put(fps_average, params.fps_average);
  put(fps_min, params.fps_min);
  put(fps_max, params.fps_max);
  return 1;
}

int tve_app_set_benchmark_completed_state(bool completed) {
  params.benchmark_completed = completed;
  return 1;
}

bool tve_app_is_benchmark_completed() { return params.benchmark_completed; }

int tve_app_set_benchmark_display_score_state(bool display) {
  params.display_score = display;
  return 1;
}

bool tve_app_get_benchmark_display_score_state() { return params.display_score; }

// --- The artifact scanner

void tve_app_set_artifact_scanner_state(int state) { params.artifact_scanner = state != 0; }

int tve_app_get_artifact_scanner_state() { return params.artifact_scanner; }

int tve_app_set_artifact_counters(int current, int second, int third) {
  params.artifact_counters[1] = second;
  params.artifact_counters[2] = third;
  return tve_app_set_current_artifact_counter(current);
}

int tve_app_get_artifact_counters(int* current, int* second, int* third) {
  put(current, params.artifact_counters[0]);
  put(second, params.artifact_counters[1]);
  put(third, params.artifact_counters[2]);
  return 1;
}

int tve_app_set_current_artifact_counter(int current) {
  params.artifact_counters[0] = current;
  return 1;
}

// --- Named values

tveAppData* tve_app_data_get(const char* name) {
  const ScopedLock lock(params.lock);
  return find_data(name);
}

int tve_app_is_data_available(const char* name) { return tve_app_data_get(name) != nullptr; }

int tve_app_get_data_list_size(size_t* count) {
  const ScopedLock lock(params.lock);
  put(count, params.data.size());
  return count != nullptr;
}

int tve_app_clear_data_list() {
  const ScopedLock lock(params.lock);
  params.data.clear();
  return 1;
}

int tve_app_set_data_float(const char* name, float value) {
  return set_data(name, tveAppData::Kind::kFloat, &tveAppData::float_value, value);
}

int tve_app_set_data_4f(const char* name, float x, float y, float z, float w) {
  return set_data(name, tveAppData::Kind::kFourFloats, &tveAppData::four_floats, tvc::vec4(x, y, z, w));
}

int tve_app_set_data_int(const char* name, int value) {
  return set_data(name, tveAppData::Kind::kInt, &tveAppData::int_value, value);
}

int tve_app_set_data_str(const char* name, const char* value) {
  return set_data(name, tveAppData::Kind::kText, &tveAppData::text, value ? value : "");
}

int tve_app_get_data_float(const char* name, float* value) {
  return get_data(name, value, [&](const tveAppData& entry) { *value = entry.float_value; });
}

int tve_app_get_data_4f(const char* name, float* xyzw) {
  return get_data(name, xyzw,
                  [&](const tveAppData& entry) { put(xyzw, xyzw + 1, xyzw + 2, xyzw + 3, entry.four_floats); });
}

int tve_app_get_data_int(const char* name, int* value) {
  return get_data(name, value, [&](const tveAppData& entry) { *value = entry.int_value; });
}

int tve_app_get_data_str(const char* name, char* text, size_t max_length) {
  return get_data(name, text, [&](const tveAppData& entry) { std::strncpy(text, entry.text.c_str(), max_length); });
}
