#include "plugins/gpumon/raspberry_pi.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/runtime/files.h"
#include "core/runtime/system_text.h"
#include "plugins/gpumon/sources.h"

namespace tvc::gpumon {
namespace {

using std::string_view;
using std::uint64_t;
using QueueNames = std::array<string_view, 5>;

constexpr const char* kPi5Statistics = "/sys/devices/platform/axi/1002000000.v3d/gpu_stats";
constexpr const char* kPi4Statistics = "/sys/devices/platform/v3dbus/fec00000.v3d/gpu_stats";
constexpr QueueNames kStatisticsQueues = {"bin", "render", "tfu", "csd", "cache_c"};
constexpr QueueNames kDebugQueues = {"v3d_bin", "v3d_ren", "v3d_tfu", "v3d_csd", "v3d_cac"};
constexpr size_t kSignificantCharacters = 7;

std::optional<std::string> read_either(const char* first, const char* second) {
  auto text = utils::file_text_read(system_path(first));
  return text ? text : utils::file_text_read(system_path(second));
}

std::optional<uint64_t> counter(string_view text) { return utils::leading_number<uint64_t>(text); }

/// One reading of the engine's counters, held against the one before.
class Load {
 public:
  Load(GPU& gpu, const QueueNames& queues) : state_(gpu.rpi_usage_state), queues_(queues) {}

  uint64_t time() const { return state_[0]; }
  void set_time(uint64_t now) { step_ = now - std::exchange(state_[0], now); }

  void set_busy_time(string_view name, uint64_t busy) {
    const auto queue = std::ranges::find(queues_, name.substr(0, kSignificantCharacters));
    if (queue == queues_.end()) return;
    const uint64_t before = std::exchange(state_[1 + (queue - queues_.begin())], busy);
    if (before == 0 || step_ == 0 || busy < before) return;
    busiest_ = std::max(busiest_, static_cast<float>(busy - before) / static_cast<float>(step_));
  }

  float percent() const { return 100 * busiest_; }

 private:
  uint64_t* state_;
  const QueueNames& queues_;
  uint64_t step_ = 0;
  float busiest_ = 0;
};

}  // namespace

std::optional<float> linux_arm64_rpi_read_gpu_usage_v1(GPU& gpu) {
  const auto text = read_either("/sys/kernel/debug/dri/0/gpu_usage", "/sys/kernel/debug/dri/1/gpu_usage");
  if (!text) return std::nullopt;
  Load load(gpu, kDebugQueues);
  for (string_view rest = *text; !rest.empty();) {
    string_view line = utils::take_until(rest, '\n');  // "timestamp;time;" or "queue;jobs;busy;active;"
    const string_view name = utils::take_until(line, ';');
    const auto first = counter(utils::take_until(line, ';'));
    const auto busy = counter(utils::take_until(line, ';'));
    if (first && name == "timestamp") load.set_time(*first);
    if (first && busy && counter(line)) load.set_busy_time(name, *busy);
  }
  return load.percent();
}

std::optional<float> linux_arm64_rpi_read_gpu_usage_v2(GPU& gpu) {
  const auto text = read_either(kPi5Statistics, kPi4Statistics);
  if (!text) return std::nullopt;
  Load load(gpu, kStatisticsQueues);
  for (string_view rest = *text; !rest.empty();) {
    string_view line = utils::take_until(rest, '\n');  // "queue time jobs busy"
    const string_view name = utils::take_word(line);
    const auto time = counter(utils::take_word(line));
    const auto jobs = counter(utils::take_word(line));
    const auto busy = counter(line);
    if (!time || !jobs || !busy) continue;
    if (*time > load.time()) load.set_time(*time);
    load.set_busy_time(name, *busy);
  }
  return load.percent();
}

std::optional<float> linux_arm64_rpi_read_gpu_core_temp() {
  return utils::leading_number<float>(utils::first_line_of_command("vcgencmd measure_temp | cut -c6-").value_or(""));
}

std::optional<float> linux_arm64_rpi_read_gpu_core_clock() {
  if (!utils::file_check(system_path(kPi5Statistics))) return std::nullopt;
  const std::string line =
      utils::first_line_of_file(system_path("/sys/kernel/debug/dri/1002000000.v3d/measure_clock")).value_or("");
  string_view rest = line;  // "cycles: 960000000 (960.0 MHz)"
  return utils::take_until(rest, '(').starts_with("cycles:") ? utils::leading_number<float>(rest) : std::nullopt;
}

void linux_arm64_rpi_refresh(GPU& gpu) {
  take(gpu.core_clock, linux_arm64_rpi_read_gpu_core_clock());
  if (take(gpu.core_usage, linux_arm64_rpi_read_gpu_usage_v2(gpu))) {
    gpu.rpi_usage_method = 2;
  } else if (take(gpu.core_usage, linux_arm64_rpi_read_gpu_usage_v1(gpu))) {
    gpu.rpi_usage_method = 1;
  }
  take(gpu.temperatures[GPU::kCore], linux_arm64_rpi_read_gpu_core_temp());
}

}  // namespace tvc::gpumon
