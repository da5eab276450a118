#include "sdk/runtime/submission/form.h"

#include <algorithm>
#include <cinttypes>
#include <concepts>

#include "core/interfaces/gpu_monitor.h"
#include "core/runtime/digest.h"
#include "core/runtime/encoding.h"
#include "core/runtime/system.h"
#include "core/runtime/text.h"
#include "sdk/runtime/globals.h"
#include "sdk/runtime/presets.h"
#include "sdk/runtime/submission/record.h"

namespace {

using namespace tvc::utils;

// What the server accepts.
constexpr size_t kLongestForm = 16383, kLongestItem = 255;
struct TextLimit {
  size_t read, written;
};
constexpr TextLimit kLongText{127, 254}, kAppName{63, 254}, kPassword{31, 126}, kApiName{31, 62}, kMisc{63, 249},
    kComment{127, 239};

constexpr int kOsTypeLinux = 2;
constexpr std::uint64_t kAmdVendorId = 0x1002;
/// The server numbers these from 1.
constexpr std::string_view kPathTracingPresets[] = {"baby", "normal", "hard", "brutal", "nightmare"};

bool is_sent_as_it_is(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || contains("()[]@/.:|_-", {&c, 1});
}

/// Each byte combined with the next of the key, as two upper-case hexadecimal digits.
std::string scramble(std::string_view text, tvc::ByteView key) {
  std::string digits;
  for (size_t i = 0; i < text.size(); ++i) digits += format("%02X", std::uint8_t(text[i]) ^ key[i % key.size()]);
  return digits;
}

class Form {
 public:
  void add(const std::string& key, const std::string& value) {
    const std::string item = (text_.empty() ? "" : "&") + (key + '=' + value).substr(0, kLongestItem);
    if (text_.size() + item.size() <= kLongestForm) text_ += item;
  }
  void add_number(const std::string& key, std::integral auto value) { add(key, std::to_string(value)); }
  void add_reading(const std::string& key, float value) { add(key, format("%.0f", value)); }
  void add_text(const std::string& key, std::string_view text, TextLimit limit = kLongText) {
    add(key, filter_submit_data2(text, limit.read, limit.written));
  }
  void add_text_if_given(const std::string& key, std::string_view text, TextLimit limit = kLongText) {
    if (!text.empty()) add_text(key, text, limit);
  }

  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

void add_system(Form& form) {
  tvc::GpuMonitor* monitor = QZ.gpumon_plugin;
  if (monitor) {
    if (const char* cpu = monitor->get_cpu_name()) form.add_text("cpu_name", cpu);
    if (const auto memory_kb = monitor->get_cpu_mem_kb()) form.add_number("cpu_mem_size_mb", memory_kb / 1024);
  }
  if (const char* system = monitor ? monitor->get_os_name() : get_os_name()) {
    form.add_text("os_name", system);
    form.add_number("os_type", kOsTypeLinux);
  }
}

void add_user(Form& form, const gpuDbData2& record) {
  const std::string name = filter_submit_data2(record.screen_name, kLongText.read, kLongText.written);
  if (!record.screen_name.empty() && !equals_ignoring_case(name, "anonymous")) form.add("screen_name", name);
  form.add_text_if_given("submit_password", record.submit_password, kPassword);
}

void add_gpu(Form& form, const std::string& prefix, const QZ_BenchmarkGPUDataEntry& gpu) {
  form.add_text(prefix + "name", gpu.gpu_name);
  form.add_number(prefix + "vendor_id", gpu.vendor_id);
  form.add_number(prefix + "device_id", gpu.device_id);
  form.add_number(prefix + "subvendor_id", gpu.subvendor_id);
  form.add_number(prefix + "subdevice_id", gpu.subdevice_id);
  form.add_number(prefix + "rev_id", gpu.rev_id);
  form.add_reading(prefix + "core_temp_max", gpu.core_temp_max);
  form.add_reading(prefix + "core_usage_max", gpu.core_usage_max);
  form.add_reading(prefix + "core_clock_max", gpu.core_clock_max);
  form.add_reading(prefix + "core_clock_min", gpu.core_clock_min);
  if (gpu.vendor_id == kAmdVendorId) form.add_number(prefix + "amd_overdrive", gpu.amd_overdrive);
  if (gpu.power_max > 0) form.add_reading(prefix + "power_max", gpu.power_max);
  if (gpu.power_max_percent > 0) form.add_reading(prefix + "power_max_percent", gpu.power_max_percent);
  if (gpu.amd_hotspot_temp_max > 0) form.add_reading(prefix + "amd_hotspot_temp_max", gpu.amd_hotspot_temp_max);
  form.add_text_if_given(prefix + "graphics_driver", gpu.graphics_driver);
}

void add_gpus(Form& form) {
  const auto& gpus = QZ.gpu_stats.entries;
  if (!gpus.empty()) form.add_number("num_gpus", gpus.size());
  for (size_t i = 0; i < gpus.size(); ++i) add_gpu(form, format("gpu%zu_", i), gpus[i]);
}

void add_run(Form& form, tvc::ByteView key) {
  const QZ_BenchmarkData& run = QZ.benchmark;
  form.add_text_if_given("api3d", run.api_name, kApiName);
  form.add_text_if_given("api3d_renderer", run.renderer);
  form.add_text_if_given("api3d_version", run.api_version);
  form.add_number("sps", 0);

  // The 0 is a reserved field.
  const std::string values =
      format("%" PRIu64 "_%" PRIu64 "_%d_%d_%d_%d_0_%" PRId64 "_%d", run.score, run.frames, run.avg_fps_int,
             run.preset_width, run.preset_height, run.fullscreen, run.preset_duration_ms, !run.preset_mode);
  form.add("bs2", scramble(values, key));
  form.add_number("cs", checksum_v1(tvc::as_bytes(values)));
}

/// The number by which the server tells the runs of one benchmark apart; 0 for none.
int value_of(BenchmarkSetting setting) {
  const QZ_DemoParams& params = QZ.demo_params;
  switch (setting) {
    case BenchmarkSetting::kShaderPrecision:
      return QZ.shader_fp64;
    case BenchmarkSetting::kTessellation:
      return params.tessellation_level;
    case BenchmarkSetting::kParticles:
      return params.quelvix_num_particles;
    case BenchmarkSetting::kInstances:
      return int(params.lumora_num_instances);
    case BenchmarkSetting::kPathTracing: {
      const auto found = std::ranges::find(kPathTracingPresets, params.path_tracing_preset);
      return found == std::end(kPathTracingPresets) ? 0 : int(found - kPathTracingPresets) + 1;
    }
    case BenchmarkSetting::kNone:
      break;
  }
  return 0;
}

void add_setting(Form& form) {
  const BenchmarkSetting setting = benchmark_setting_of(QZ.benchmark.demoid);
  if (const int value = value_of(setting); value > 0) {
    form.add_number("benchmark_c1", value);
    form.add_number("benchmark_c2", 0);
  }
  if (setting != BenchmarkSetting::kPathTracing) return;
  const QZ_DemoParams& params = QZ.demo_params;
  const bool is_preset = params.path_tracing_preset != "custom";
  form.add_text("misc", format("%d_%d_%d", is_preset, params.path_tracing_samples, params.path_tracing_bounces), kMisc);
}

}  // namespace

std::string filter_submit_data2(std::string_view text, size_t max_read, size_t max_written) {
  if (text.empty()) return "NULL";
  std::string value;
  for (const char& c : text.substr(0, max_read)) {
    std::string_view piece;
    if (is_sent_as_it_is(c)) piece = {&c, 1};
    if (c == ' ' && !value.empty()) piece = "%20";
    if (value.size() + piece.size() > max_written) break;
    value += piece;
  }
  return value;
}

std::string gpudb_forge_submit_data(const gpuDbData2& record, tvc::ByteView values_key) {
  Form form;
  form.add_text("app_name", QZ.app_submit_score_app_name, kAppName);
  form.add_number("app_version", QZ.app_version_num);
  form.add_number("benchmark_id", QZ.benchmark.demoid);
  add_system(form);
  add_user(form, record);
  add_gpus(form);
  add_run(form, values_key);
  add_setting(form);
  form.add_text_if_given("comments", record.user_comment, kComment);
  return form.text();
}

std::string gpudb_envelope(std::string_view form, tvc::ByteView envelope_key) {
  const std::string data = scramble(form, envelope_key);
  return "d=" + data + "&h=" + scramble(to_hex(md5_from_buffer(tvc::as_bytes(data))), envelope_key);
}
