#include "sdk/demos/scripted_demo.h"

#include <string>
#include <utility>
#include <vector>

#include "core/render/render_target.h"
#include "core/render/renderer.h"
#include "core/runtime/log.h"
#include "core/runtime/text.h"
#include "engine/core/app_engine.h"
#include "engine/core/xml_elements.h"
#include "engine/host_api/app.h"
#include "sdk/runtime/console.h"
#include "sdk/runtime/globals.h"
#include "sdk/runtime/gpu_monitoring.h"
#include "sdk/runtime/render_loop.h"
#include "sdk/runtime/window3d.h"

namespace {

constexpr const char* kPanelFunction = "demo_osi_imgui";

void publish_settings() {
  const QZ_DemoParams& params = QZ.demo_params;
  tve_app_set_data_str("run_mode", QZ.benchmark.enabled ? "benchmark" : "demo");
  // As the desktop program gives it: the time that the benchmark counts frames for, and 0 outside one.
  const std::int64_t duration_ms = qz_benchmark_timed_period_ms();
  tve_app_set_benchmark_duration(std::in_range<int>(duration_ms) ? static_cast<int>(duration_ms) : 0);
  tve_app_set_data_int("benchmark_preset", QZ.benchmark.enabled && QZ.benchmark.preset_mode);
  if (!QZ.app_codename.empty()) tve_app_set_data_str("app_codename", QZ.app_codename.c_str());
  tve_app_set_data_str("webcam_resolution", QZ.webcam_resolution.empty() ? "p720" : QZ.webcam_resolution.c_str());
  tve_app_set_data_int("webcam_index", QZ.webcam_index);
  tve_app_set_data_int("shader_fp64", QZ.shader_fp64);
  tve_app_set_data_int("cull_backfaces", params.cull_backfaces);
  tve_app_set_data_int("tessellation_level", params.tessellation_level);
  tve_app_set_data_int("lumora_num_instances", static_cast<int>(params.lumora_num_instances));
  tve_app_set_data_int("quelvix_num_particles", params.quelvix_num_particles);
  tve_app_set_data_int("path_tracing_samples", params.path_tracing_samples);
  tve_app_set_data_int("path_tracing_bounces", params.path_tracing_bounces);
  tve_app_set_data_str("path_tracing_preset", params.path_tracing_preset.c_str());
}

/// `target` is the one that is scanned, or null.
void publish_artifact_scanner(const tvc::GpuRenderTarget* target) {
  tve_app_set_data_int("artifact_scanner", target != nullptr);
  tve_app_set_data_int("artifact_scanner_rtid", target ? target->getid() : 0);
}

/// Writes a line of the failure to the log, and to standard error after the program's name.
void tell(const std::string& text) {
  qz_trace(text.c_str());
  tvc::LogMgr::get()->get_default_log()->tell_console(text);
}

void tell_missing_files() {
  for (size_t i = 0; i < TVE->log_messages_missing_file_get_num(); ++i) tell(TVE->log_messages_missing_file_get(i));
}

bool fail(const char* reason) {
  // These lines end the run: the monitor's come before them.
  gpumon_allow_printing(false);
  const std::string first = TVE->log_messages_first_line();
  // The messages that follow the failure, without the line that the first one has given.
  std::vector<std::string> messages;
  const auto keep = [&first, &messages](const char* message) {
    std::string_view text(message);
    std::string_view rest = text;
    if (!first.empty() && tvc::utils::take_until(rest, '\n') == first) text = rest;
    if (!text.empty()) messages.emplace_back(text);
  };
  for (size_t i = 0; i < TVE->log_messages_missing_file_get_num(); ++i) keep(TVE->log_messages_missing_file_get(i));
  for (size_t i = 0; i < TVE->log_messages_gpu_program_get_num(); ++i) keep(TVE->log_messages_gpu_program_get(i));
  for (size_t i = 0; i < TVE->log_messages_script_lua_get_num(); ++i) keep(TVE->log_messages_script_lua_get(i));
  for (size_t i = 0; i < TVE->log_messages_script_python_get_num(); ++i) keep(TVE->log_messages_script_python_get(i));

  // These lines tell the failure, and the log has the engine's errors that led to it; but what the scene format does
  // not know, such as a mistyped attribute, comes first, as it is often the cause.
  tvc::Log& log = *tvc::LogMgr::get()->get_default_log();
  log.release_errors_except([](std::string_view text) { return !tve::names_unknown_scene_content(text); });
  // The first reason ends the line as it stands, since it may end with punctuation of its own.
  const std::string pointer = log.has_every_line_in_file() ? " (see " + QZ.log_file_path + ")" : "";
  tell(tvc::utils::format("Starting [%s] failed: %s%s%s%s", QZ.demo_filename.c_str(), reason,
                          first.empty() ? "." : ": ", first.c_str(), pointer.c_str()));
  for (const std::string& message : messages) tell(message);
  return false;
}

}  // namespace

void QZ_Demo_Tarvon::demo_init_create_params() {
  if (!TVE) return;
  create_params.gl_version_major = QZ.demo_opengl_version_major > 0
                                       ? QZ.demo_opengl_version_major
                                       : TVE->core3d_get_window3d_gl_version_major_by_index(0);
  create_params.gl_version_minor = QZ.demo_opengl_version_minor >= 0
                                       ? QZ.demo_opengl_version_minor
                                       : TVE->core3d_get_window3d_gl_version_minor_by_index(0);
  create_params.core_profile =
      QZ.opengl_core_profile_set ? QZ.opengl_core_profile : TVE->core3d_get_window3d_gl_core_profile_by_index(0);
  create_params.vk_max_concurrent_frames = QZ.demo_vulkan_max_concurrent_frames >= 0
                                               ? QZ.demo_vulkan_max_concurrent_frames
                                               : TVE->core3d_get_window3d_vk_get_max_concurrent_frames(0);
  create_params.msaa_change_allowed = QZ.demo_msaa_change_allowed;
}

bool QZ_Demo_Tarvon::demo_init() {
  const int engine_window = window->get_tveid();
  if (engine_window == 0) return false;
  TVE->core3d_abort_compile_at_first_error(true);
  if (TVE->core3d_compile_scene_window(engine_window) != 1) return fail("the scene does not compile");
  TVE->core3d_update_window3d_scene_data(engine_window);
  publish_settings();
  publish_artifact_scanner(scanner.target());
  if (isvk()) {  // What a Vulkan scene clears to until its scripts set a colour of their own.
    const tvc::vec4& color = QZ.demo_params.clear_color;
    renderer->clear_color_depth_stencil_buffers(color.x, color.y, color.z, 1, 1, 0);
  }
  qz_ask_scripts_to_stop_at_time_limit(QZ.benchmark.enabled ? static_cast<std::int64_t>(QZ.benchmark.warmup_s * 1000)
                                                            : 0);
  if (TVE->core3d_run_scripts_init(engine_window) != 1) return fail("an INIT script has an error");
  // What the limit has stopped is not run on.
  if (TVE->core3d_window3d_scripts_interrupted(engine_window)) render_loop_quit(true);
  // A script goes on without what it could not make, such as a program whose module is missing, and draws nothing
  // with it.
  tell_missing_files();

  if (screen_name.empty()) set_screen_name(TVE->core3d_get_window3d_title_by_index(0));
  imgui_content = TVE->lua_call_func(kPanelFunction, /*check_only=*/true);
  osi_imgui_missing = !imgui_content;
  hud.osi_imgui_init_custom_colors();
  return true;
}

bool QZ_Demo_Tarvon::demo_render_preframe(double dt) {
  return note_frame(TVE->core3d_render_preframe(window->get_tveid(), dt));
}

bool QZ_Demo_Tarvon::demo_render_frame(double dt) {
  return note_frame(
      TVE->core3d_render_frame_v3(window->get_tveid(), dt, /*swap=*/false, /*window_frame=*/false, /*vr=*/false));
}

/// A frame fails while the engine quits at the first error, which is the first frame: the engine has kept the reason
/// for the host to tell. Later failures the engine tells itself, once each. The run goes on either way, and the
/// engine's errors that waited for it to run reach the console.
bool QZ_Demo_Tarvon::note_frame(bool succeeded) {
  if (!frame_noted_) {
    frame_noted_ = true;
    tvc::LogMgr::get()->get_default_log()->release_errors();
  }
  if (succeeded || frame_failure_told_) return succeeded;
  frame_failure_told_ = true;
  const std::string first = TVE->log_messages_first_line();
  tvc::tracef_error("A frame failed%s%s", first.empty() ? "." : ": ", first.c_str());
  TVE->log_messages_clear_all();
  return false;
}

void QZ_Demo_Tarvon::demo_osi_imgui() {
  if (imgui_content) TVE->lua_call_func(kPanelFunction, /*check_only=*/false);
}
