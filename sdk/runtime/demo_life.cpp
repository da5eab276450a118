#include "sdk/runtime/demo_life.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <thread>

#include "core/math/random.h"
#include "core/render/context_requests.h"
#include "core/render/renderer.h"
#include "core/runtime/log.h"
#include "core/runtime/process.h"
#include "core/runtime/text.h"
#include "core/runtime/thread_heap.h"
#include "engine/core/app_engine.h"
#include "sdk/runtime/console.h"
#include "sdk/runtime/demo_run.h"
#include "sdk/runtime/globals.h"
#include "sdk/runtime/gpu_monitoring.h"
#include "sdk/runtime/plugins.h"
#include "sdk/runtime/registry.h"
#include "sdk/runtime/render_loop.h"
#include "sdk/runtime/scene_loading.h"
#include "sdk/runtime/score_files.h"
#include "sdk/runtime/window3d.h"

namespace {

/// The same for every run, so that all draw the same.
constexpr unsigned kRandomSeed = 12345;

std::unique_ptr<QZ_DemoRun> make_demo(const QZ_DemoCreateParams& request, const QZ_DemoInfo* entry) {
  if (request.type == qz::kScriptedDemo && !request.filename.empty()) return qz_scripted_demo_new();
  if (!entry && request.filename.empty()) {
    qz_error("unknown demo, allocation failed!");
    return nullptr;
  }
  if (!entry || request.type != qz::kBuiltInDemo) {
    qz_trace("ERROR - unknown demo type.");
    return nullptr;
  }
  std::unique_ptr<QZ_DemoRun> demo = qz_demo_new(entry->code);
  if (!demo) qz_error("Unknown demo!");
  return demo;
}

bool asks_for_opengl(const QZ_DemoRun& demo) {
  if (!demo.istve()) return tvc::utils::view(qz_demolist_get_renderer_type(demo.name.c_str())) != "Vulkan";
  const tve::WindowAttributes* window = TVE->core3d_get_window3d_node(0);
  return !window || window->renderer_type != "Vulkan2";
}

/// One number of the OpenGL version that the caller gave and one of the demo's own make a version that may not exist.
/// Then the caller's minor number is not used, as it is not when the caller gives a whole version that does not
/// exist, and the demo asks for its own; in place of the demo's minor number that goes with the caller's major one, 0
/// is asked for.
void settle_opengl_version(QZ_DemoRun& demo) {
  QZ_DemoCreateParams& asked = demo.create_params;
  const int major = asked.gl_version_major, minor = asked.gl_version_minor;
  if (tvc::opengl_version_exists(major, minor) || !asks_for_opengl(demo)) return;
  const std::string missing = tvc::opengl_missing_version_text(major, minor);
  const std::string own = demo.istve() ? "the scene's window" : demo.name;
  if (QZ.demo_opengl_version_minor >= 0 && minor == QZ.demo_opengl_version_minor) {
    qz_errorfln("Bad value for the option --opengl-ver-minor: '%d' is not used (%s; %d is the major version of %s)",
                minor, missing.c_str(), major, own.c_str());
    QZ.demo_opengl_version_minor = -1;
    demo.demo_init_create_params();
    if (!tvc::opengl_version_exists(asked.gl_version_major, asked.gl_version_minor)) asked.gl_version_minor = 0;
  } else if (QZ.demo_opengl_version_major > 0 && major == QZ.demo_opengl_version_major) {
    qz_errorfln("The minor version %d of %s is not used with --opengl-ver-major %d (%s): %d.0 is asked for.", minor,
                own.c_str(), major, missing.c_str(), major);
    asked.gl_version_minor = 0;
  }
}

void adopt_entry(QZ_DemoRun& demo, const QZ_DemoInfo& entry) {
  QZ.benchmark.demoid = demo.benchmark_id = entry.id;
  demo.screen_name = entry.display_name;
  demo.description = entry.description;
  demo.set_osi_enabled(entry.osi_enabled);
  demo.benchmark_allowed = entry.benchmark_allowed;
  demo.info_url = entry.info_url;
  demo.scores_server_name = entry.scores_server_name;
  demo.scores_url = entry.scores_url;
  demo.scores_submit_url = entry.scores_submit_url;
  demo.spare_flag = entry.spare_flag;
  demo.demo_info.copy(&entry);
  entry.apply_params();
  entry.apply_score_server();
}

void apply_vsync(QZ_DemoRun& demo) {
  int swap_interval = 0;
  demo.renderer->render_window_get_vsync(demo.render_window, &swap_interval);
  demo.vsync = swap_interval >= 1;
  if (!QZ.vsync_set || demo.vsync == QZ.vsync) return;
  demo.renderer->render_window_vsync(demo.render_window, QZ.vsync);
  demo.vsync = QZ.vsync;
}

/// Answers whether the demo was initialised.
bool qz_render_thread(QZ_DemoRun& demo) {
  tvc::utils::grow_thread_heap(tvc::utils::kRenderThreadHeap);
  const bool initialized = demo.init();
  if (initialized) {
    apply_vsync(demo);
    qz_demo_run_render_loop(demo);
    demo.ending = true;
    // Before the demo's end, whose scripts and the commands that they leave the run may wait for.
    qz_benchmark_process_score();
  } else {
    demo.ending = true;
    // The lines that say why the demo did not start stay the last, through its clean-up.
    gpumon_allow_printing(false);
    // A scene's failure tells its own errors; a built-in demo's leaves those of the start-up to tell.
    if (!demo.istve()) tvc::LogMgr::get()->get_default_log()->release_errors();
  }
  demo.terminate();
  demo.window->post_quit_message();
  return initialized;
}

QZ_Window3DCreateParams describe_window(const char* code) {
  const QZ_Window3DCreateParams defaults;
  if (QZ.demo_width == -1) QZ.demo_width = defaults.width;
  if (QZ.demo_height == -1) QZ.demo_height = defaults.height;

  QZ_Window3DCreateParams request{
      .width = QZ.demo_width,
      .height = QZ.demo_height,
      .fullscreen = QZ.demo_fullscreen,
      .has_title_bar = QZ.demo_has_title_bar,
      .gl_core_profile = !QZ.opengl_core_profile_set || QZ.opengl_core_profile,
      .gpu_index = static_cast<std::uint64_t>(QZ.gpu_index),
      .msaa = QZ.msaa_text.empty() ? defaults.msaa : QZ.msaa_text,
      .offscreen = QZ.offscreen,
  };
  if (tvc::utils::view(qz_demolist_get_renderer_type(code)) == "Vulkan") {
    request.renderer_plugin_file = qz_vulkan_renderer_file();
  }
  if (request.renderer_plugin_file.empty()) {
    request.gl_version_major = QZ.demo_opengl_version_major >= 0 ? QZ.demo_opengl_version_major : 2;
    request.gl_version_minor = QZ.demo_opengl_version_minor >= 0 ? QZ.demo_opengl_version_minor : 1;
  }
  return request;
}

}  // namespace

QZ_DemoRun* qz_demo_create(const QZ_DemoCreateParams& request) {
  const QZ_DemoInfo* entry = qz_demolist_get(request.code.c_str());
  std::unique_ptr<QZ_DemoRun> demo = make_demo(request, entry);
  if (!demo) return nullptr;

  if (entry) adopt_entry(*demo, *entry);
  demo->name = request.code;
  demo->builtin = entry != nullptr;
  demo->submit_score_allowed = entry && entry->submit_score_allowed && QZ.submit_score_enabled;
  demo->create_params.copy(&request);
  if (demo->istve() && !qz_tve_demo_load_scene(request)) return nullptr;
  demo->demo_init_create_params();
  settle_opengl_version(*demo);
  return QZ.demos.emplace_back(std::move(demo)).get();
}

int qz_demo_kill(QZ_DemoRun* demo) {
  return std::erase_if(QZ.demos, [&](const auto& listed) { return listed.get() == demo; }) > 0;
}

void qz_end_past_a_stuck_render_thread() {
  qz_benchmark_process_score();
  const std::string text = tvc::utils::format(
      "The render thread has not come back within %d seconds of the stop, as from a driver that waits for what it "
      "could not start: the run ends at once.",
      kTimeToLeaveTheDriverMs / 1000);
  if (TVE) {
    TVE->trace_last(QZ.enable_logfile ? text.c_str() : "");
    TVE->cleanup_traces();
  }
  // Unless a thread is stuck in a write to it.
  if (ftrylockfile(stderr) == 0) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, text.c_str());
    funlockfile(stderr);
  }
  tvc::utils::end_process_past_a_stuck_thread(EXIT_FAILURE);
}

int qz_demo_run_in_window(QZ_DemoRun& demo, QZ_Window3D& window) {
  demo.window = &window;
  bool initialized = false;
  std::thread render_thread;
  try {
    render_thread = std::thread([&] { initialized = qz_render_thread(demo); });
  } catch (const std::system_error& failure) {
    // As under a limit of threads or processes, or without the address space for its stack.
    qz_errorfln("Unable to start the render thread: %s.", failure.code().message().c_str());
    return 0;
  }
  window.process_messages_loop(demo);
  render_thread.join();
  return initialized;
}

int qz_tvc_demo_run(const char* code) {
  QZ_Window3D* window = qz_window3d_create(describe_window(code));
  if (!window) return 0;
  QZ_DemoRun* demo = qz_demo_create({.core_profile = QZ.opengl_core_profile, .code = code});
  tvc::Math::random_init(kRandomSeed);
  const bool ran = demo && qz_demo_run_in_window(*demo, *window);
  qz_demo_kill(demo);
  qz_window3d_kill(window);
  if (ran) qz_benchmark_process_score();
  return ran;
}
