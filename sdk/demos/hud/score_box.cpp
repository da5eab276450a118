#include "sdk/demos/hud/score_box.h"

#include <cinttypes>

#include "core/ui/facade.h"
#include "sdk/demos/demo.h"
#include "sdk/demos/hud/gpu_panels.h"
#include "sdk/demos/hud/widgets.h"
#include "sdk/runtime/console.h"
#include "sdk/runtime/globals.h"
#include "sdk/runtime/presets.h"

namespace imgui = tvc::imgui;
using namespace hud;

namespace {

constexpr int kWidth = 540, kHeight = 440, kHeightWithForm = 520;
constexpr size_t kLongestRendererModel = 42;

/// Whether the numbers of a run agree well enough to be compared with other people's. Logs why not.
bool is_plausible(const QZ_BenchmarkData& run, std::int64_t duration_ms) {
  constexpr double kOneFrameAMinute = 0.016, kLongestOverrun = 1.5, kScoreTolerance = 0.4;
  const double planned_s = 0.001 * duration_ms;
  if (run.avg_fps < kOneFrameAMinute) {
    qz_tracef("score submit disabled - utltra slow renderer detected - avg FPS: %f", run.avg_fps);
    return false;
  }
  if (run.elapsed_s > planned_s * kLongestOverrun) {
    qz_tracef("score submit disabled - utltra slow renderer detected - benchmark real duration: %f sec", run.elapsed_s);
    return false;
  }
  const double expected = run.avg_fps_int * planned_s;
  if (expected > run.score * (1 + kScoreTolerance) || expected < run.score * (1 - kScoreTolerance)) {
    qz_tracef("submit disabled - incoherent score detected - score (%d) and average framerate (%d) do not match",
              int(run.score), run.avg_fps_int);
    return false;
  }
  return !run.preset_mode || qz_check_preset_resolution();
}

Line score_line(const QZ_BenchmarkData& run) {
  if (QZ.duration_ms > 0) {
    if (run.avg_fps_int > 2) return Line("SCORE: %" PRIu64 " points (%d FPS)", run.score, run.avg_fps_int);
    return Line("SCORE: %" PRIu64 " points (%.f FPS)", run.score, run.avg_fps);
  }
  if (QZ.max_frames) {
    return Line("FRAMES: %" PRIu64 ", TIME: %.3f sec (%d FPS)", QZ.max_frames, run.elapsed_s, run.avg_fps_int);
  }
  return Line("TIME: %g sec, FRAMES: %" PRIu64 " (%d FPS)", QZ.max_time, run.score, run.avg_fps_int);
}

void draw_setting(BenchmarkSetting setting) {
  const QZ_DemoParams& params = QZ.demo_params;
  switch (setting) {
    case BenchmarkSetting::kShaderPrecision:
      return imgui::text(QZ.shader_fp64 ? "FP64 shaders: ON" : "FP64 shaders: OFF");
    case BenchmarkSetting::kTessellation:
      return imgui::text(Line("Tessellation level: %dX", params.tessellation_level));
    case BenchmarkSetting::kParticles:
      return imgui::text(Line("Particles: %d", params.quelvix_num_particles));
    case BenchmarkSetting::kInstances:
      return imgui::text(Line("Instances: %" PRId64, params.lumora_num_instances));
    case BenchmarkSetting::kPathTracing:
      return imgui::text(Line("Path tracing: %s (%ds / %db)", params.path_tracing_preset.c_str(),
                              params.path_tracing_samples, params.path_tracing_bounces));
    case BenchmarkSetting::kNone:
      gap();
      gap();
  }
}

void heading(const HudFonts& fonts, const char* text) {
  const Font font(fonts.font_heading);
  imgui::text(text);
}

}  // namespace

bool ScoreBox::submission_allowed() {
  if (!submission_allowed_) {
    submission_allowed_ =
        QZ.benchmark.submit_score && demo_.submit_score_allowed && is_plausible(QZ.benchmark, QZ.duration_ms);
  }
  return *submission_allowed_;
}

void ScoreBox::draw() {
  QZ_BenchmarkData& run = QZ.benchmark;
  if (!run.enabled || !run.done || !run.display_score) return;
  imgui::push_style_color(imgui::kColorWindowBg, demo_.hud.colors.score_box_bg);
  set_text_color(demo_.hud.colors.text2);
  const Line title("%s - SCORE##benchmark-score", application_title().c_str());
  const int height = submission_allowed() ? kHeightWithForm : kHeight;
  if (begin_dialog(title, demo_.width, demo_.height, scaled(kWidth), scaled(height), &run.display_score)) {
    {
      const Font font(demo_.hud.fonts.font_score_title);
      imgui::text(demo_.get_screen_name());
    }
    draw_result();
    draw_gpu_statistics(demo_.hud, scaled(kWidth - 20));
    if (submission_allowed()) {
      const Font font(demo_.hud.fonts.font_small);
      form.draw(panel_color());
    }
  }
  imgui::end();
  imgui::pop_style_color();
}

tvc::vec4 ScoreBox::panel_color() const { return {demo_.hud.colors.score_box_bg.get_vec3() * 0.75f, 0.7f}; }

void ScoreBox::draw_result() const {
  const QZ_BenchmarkData& run = QZ.benchmark;
  imgui::push_style_color(imgui::kColorChildBg, panel_color());
  imgui::begin_child("##score_child", scaled(520), scaled(200), true, 0);
  heading(demo_.hud.fonts, score_line(run));
  imgui::text(run.preset_mode ? Line("Preset: P%d", run.preset_height) : Line("Custom settings"));
  draw_setting(benchmark_setting_of(run.demoid));
  heading(demo_.hud.fonts, shortened(demo_.renderer_model, kLongestRendererModel));
  imgui::text(Line("%s %s", demo_.api_name.c_str(), demo_.api_version.c_str()));
  imgui::text(Line("Resolution: %d x %d (%s)", run.preset_width, run.preset_height,
                   run.fullscreen ? "fullscreen" : "windowed"));
  imgui::text(Line("MSAA: %s", run.preset_msaa_text.c_str()));
  imgui::text(Line("Duration: %" PRId64 " msec", run.preset_duration_ms));
  imgui::end_child();
  imgui::pop_style_color();
}
