#include "host/score.h"

#include <cinttypes>
#include <cstdint>

#include "core/runtime/files.h"
#include "host/about.h"
#include "host/messages.h"

namespace host {
namespace {

using tvc::utils::format;

constexpr std::string_view kCsvHeader =
    "DemoName,Platform,Renderer,ApiVersion,Width,Height,Fullscreen,AntiAliasing,Duration,Score,AvgFPS,MinFPS,MaxFPS\n";

std::string csv_field(std::string_view text) {
  std::string field = "\"";
  for (const char c : text) field.append(c == '"' ? 2 : 1, c);
  return field + '"';
}

const char* mode_of(const Score& score) { return score.fullscreen ? "fullscreen" : "windowed"; }

/// A script may have given any number as its frame rate.
long whole_fps(const Score& score) { return static_cast<long>(score.fps.average); }

std::int64_t whole_ms(const Score& score) { return static_cast<std::int64_t>(score.duration_ms); }

}  // namespace

std::string score_line(const Score& score) {
  return format("[Benchmark_Score] - test: %s - Score: %d points, %ldFPS (%dx%d %s, duration:%" PRId64 " ms).",
                score.demo_name.c_str(), score.points, whole_fps(score), score.width, score.height, mode_of(score),
                whole_ms(score));
}

std::string score_text(const Score& score) {
  return format(
      "%s %d.%d.%d\r\n%s\r\n\r\nModule: %s\r\nScore: %d points (FPS: %ld)\r\n\r\n"
      "Settings:\r\n- %dx%d %s\r\n- duration: %" PRId64 " ms\r\n\r\nRenderer:\r\n- %s\r\n- OpenGL: %s",
      about::kName, about::kMajor, about::kMinor, about::kPatch, about::kNotice, score.demo_name.c_str(), score.points,
      whole_fps(score), score.width, score.height, mode_of(score), whole_ms(score), score.renderer.c_str(),
      score.api_version.c_str());
}

int host_write_scores_csv(const std::string& directory, const Score& score, const HostSettings& settings,
                          const std::string& platform) {
  const std::string row =
      format("%s,%s,%s,%s,%d,%d,\"%s\",%s,%s,%d,%.3f,%.3f,%.3f\n", csv_field(score.demo_name).c_str(),
             csv_field(platform).c_str(), csv_field(score.renderer).c_str(), csv_field(score.api_version).c_str(),
             score.width, score.height, score.fullscreen ? "YES" : "NO", csv_field(settings.msaa).c_str(),
             tvc::utils::fair_figure(score.duration_ms).c_str(), score.points, score.fps.average, score.fps.min,
             score.fps.max);
  const std::string path = directory + "_tarvon_scores.csv";
  std::string failure;
  if (tvc::utils::file_append(path, kCsvHeader, row, &failure)) return 1;
  host_report_failure("Unable to write the score to " + path + ": " + failure);
  return 0;
}

}  // namespace host
