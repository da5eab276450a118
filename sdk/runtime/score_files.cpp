#include "sdk/runtime/score_files.h"

#include <cstdio>
#include <initializer_list>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/runtime/files.h"
#include "core/runtime/text.h"
#include "core/runtime/timer.h"
#include "sdk/runtime/console.h"
#include "sdk/runtime/globals.h"

namespace {

using std::to_string;

struct Column {
  const char* name;
  std::string value;
};

std::string csv_field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == text.npos) return text;
  std::string quoted = "\"";
  for (const char c : text) quoted.append(c == '"' ? 2 : 1, c);
  return quoted + '"';
}

/// Whole seconds as they are, and a fraction with its decimals: a time limit is written as it was given.
std::string seconds_text(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", seconds);
  return text;
}

/// The files differ only in the columns between the description of the run and its frame rates.
void append_row(const char* file_name, std::initializer_list<Column> own_columns) {
  const QZ_BenchmarkData& run = QZ.benchmark;
  std::vector<Column> columns = {
      {"date", tvc::utils::date_to_str_v2(tvc::utils::DateFormat::kReadable)},
      {"demo", run.demo_name},
      {"platform", QZ.platform_name},
      {"vendor", run.vendor},
      {"renderer", run.renderer},
      {"api_version", run.api_full_version},
      {"width", to_string(run.preset_width)},
      {"height", to_string(run.preset_height)},
      {"fullscreen", run.fullscreen ? "YES" : "NO"},
      {"antialiasing", run.preset_msaa_text},
  };
  columns.insert(columns.end(), own_columns);
  columns.push_back({"avg_fps", run.fps_figures[1]});
  columns.push_back({"min_fps", run.fps_figures[0]});
  columns.push_back({"max_fps", run.fps_figures[2]});

  std::string header, row;
  for (const Column& column : columns) {
    const char end = &column == &columns.back() ? '\n' : ',';
    header.append(column.name) += end;
    row.append(csv_field(column.value)) += end;
  }

  const std::string path = QZ.app_dir + file_name;
  if (std::string failure; !tvc::utils::file_append(path, header, row, &failure)) {
    qz_report_unwritten("score file", path, failure);
  }
}

}  // namespace

int qz_benchmark_process_score() {
  if (!QZ.score_logfile_enabled) return 0;
  QZ_BenchmarkData& run = QZ.benchmark;
  // A call that comes while another writes waits for it: the last step of a stuck script ends the process after it.
  static std::mutex writing;
  const std::scoped_lock lock(writing);
  if (!run.done || std::exchange(run.recorded, true)) return 1;

  const Column temperature{"max_gpu_temp", to_string(static_cast<int>(run.max_gpu_temp))};
  if (run.max_time != 0) {
    append_row("_scores_maxtime.csv",
               {{"max_time", seconds_text(run.max_time)}, {"frames", to_string(run.frames)}, temperature});
  }
  if (run.max_frames != 0) {
    // Whole seconds, but for a run so short that they would be unfair: one of 489 ms is 0.489 s, not 0.
    append_row(
        "_scores_maxframes.csv",
        {{"max_frames", to_string(run.max_frames)}, {"duration", tvc::utils::fair_figure(run.elapsed_s)}, temperature});
  }
  if (run.enabled && run.preset_duration_ms > 0) {
    append_row("_scores.csv",
               {{"duration", to_string(run.preset_duration_ms)}, temperature, {"score", to_string(run.frames)}});
  }
  return 1;
}
