#include "sdk/runtime/scripted_run.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "core/runtime/log.h"
#include "core/runtime/process.h"
#include "engine/core/app_engine.h"
#include "engine/core/scene_node_window.h"
#include "engine/core/script_watch.h"
#include "engine/host_api/app.h"
#include "sdk/runtime/console.h"
#include "sdk/runtime/demo_life.h"
#include "sdk/runtime/demo_run.h"
#include "sdk/runtime/globals.h"
#include "sdk/runtime/msaa.h"
#include "sdk/runtime/plugins.h"
#include "sdk/runtime/score_files.h"
#include "sdk/runtime/vulkan_report.h"
#include "sdk/runtime/window3d.h"

namespace {

constexpr const char* kRayTracingDemo = "lensball-vk";

bool refuse_without_ray_tracing() {
  if (QZ.demo_code != kRayTracingDemo || qz_vk_is_raytracing_supported(QZ.gpu_index)) return false;
  const char* name = qz_vk_gpu_get_name(QZ.gpu_index);
  qz_println(nullptr);
  qz_errorfln("[%s] - Vulkan ray tracing not supported by GPU %d%s", kRayTracingDemo, QZ.gpu_index.load(),
              name ? tvc::utils::format(" (%s)", name).c_str() : "");
  qz_println(nullptr);
  qz_errorfln("Starting [%s] graphics test failed", kRayTracingDemo);
  return true;
}

void qz_tve_core3d_start() {
  if (!QZ.tve_core3d_started) QZ.tve_core3d_started = TVE->core3d_start();
}

void qz_tve_core3d_stop() {
  if (!QZ.tve_core3d_started) return;
  TVE->core3d_cleanup_server_scene_graph();
  TVE->core3d_stop();
  // These outlive the scene, and would speak for the next one.
  tve_app_set_stop_demo_state(false);
  tve_app_set_data_str("qz_scene_status", "");
  QZ.tve_core3d_started = false;
}

void settle_msaa(const std::string& asked_by_scene) {
  if (QZ.artifact_scanner) {
    QZ.msaa_text = "Off";
  } else if (!QZ.demo_msaa_change_allowed || QZ.msaa_text.empty()) {
    QZ.msaa_text = asked_by_scene.empty() ? "Off" : asked_by_scene;
  }
  QZ.demo_msaa_samples = qz_msaa_samples(QZ.msaa_text);
  tve_app_set_data_int("msaa_samples", QZ.demo_msaa_samples);
}

/// The run plays the scene's first window alone: the user hears of each other one, and of the scripts that go with
/// it, which run on no window.
void name_windows_not_played() {
  const tve::SceneNodeWindow* first = TVE->core3d_get_window3d_node(0);
  for (int i = 1; i < TVE->core3d_get_num_window3d(); ++i) {
    const tve::SceneNodeWindow* window = TVE->core3d_get_window3d_node(i);
    const int layer = window->get_layer_id();
    const int scripts = TVE->core3d_get_num_scripts_on_layer(layer);
    const std::string its_scripts =
        layer == first->get_layer_id() || scripts == 0
            ? ""
            : tvc::utils::format(", nor the %d script%s of its layer %d", scripts, scripts == 1 ? "" : "s", layer);
    qz_errorfln(
        "The scene's window %s (\"%s\") is not played%s: %s plays a scene's first window only, tarvon plays "
        "them all.",
        window->get_name(), window->caption.c_str(), its_scripts.c_str(), program_invocation_short_name);
  }
}

/// A renderer that the scene's format knows and this program does not have is replaced by OpenGL, and said once.
void name_renderer_not_played() {
  const tve::SceneNodeWindow* first = TVE->core3d_get_window3d_node(0);
  if (!first || (first->renderer_type != "Vulkan" && first->renderer_type != "Direct3D12")) return;
  qz_errorfln("The scene's window %s asks for renderer_type=\"%s\", which %s does not have: it runs OpenGL%s.",
              first->get_name(), first->renderer_type.c_str(), program_invocation_short_name,
              first->renderer_type == "Vulkan" ? " (renderer_type=\"Vulkan2\" runs Vulkan)" : "");
}

QZ_Window3DCreateParams describe_window() {
  const tve::WindowAttributes* first = TVE->core3d_get_window3d_node(0);
  const tve::WindowAttributes scene = first ? *first : tve::WindowAttributes();
  if (QZ.demo_width == -1) QZ.demo_width = scene.width;
  if (QZ.demo_height == -1) QZ.demo_height = scene.height;
  settle_msaa(scene.msaa);
  return {
      .width = QZ.demo_width,
      .height = QZ.demo_height,
      .fullscreen = QZ.demo_fullscreen,
      .gl_core_profile = scene.gl_core_profile,
      .gl_version_major = scene.gl_version_major,
      .gl_version_minor = scene.gl_version_minor,
      .gpu_index = QZ.gpu_index == -1 ? scene.gpu_index : QZ.gpu_index.load(),
      .renderer_plugin_file = scene.renderer_type == "Vulkan2" ? qz_vulkan_renderer_file() : "",
      .msaa = QZ.msaa_text,
      .offscreen = QZ.offscreen,
      .vulkan_lists = {scene.vulkan_instance_layers, scene.vulkan_instance_extensions, scene.vulkan_device_layers,
                       scene.vulkan_device_extensions},
      .renderer_options = scene.renderer_options,
  };
}

/// Taken by whichever end of a run comes first, the usual one or the last step, and never given back by the last.
std::mutex end_mutex;
bool ending = false;

/// The end of a run whose scene script is stuck where no interruption reaches: taken on the thread that watches the
/// scripts, while the render thread never comes back. What the run's end writes is written from here, and the program
/// fails at once. Nothing is printed on standard output, which the script may be stuck in.
void last_step() {
  const std::scoped_lock lock(end_mutex);
  if (ending) return;
  qz_benchmark_process_score();
  // The end kills the commands that the stuck script waits for, and what the script then logs would follow this.
  const std::string last = QZ.app_name + " ends at once, without the script that does not return.";
  TVE->trace_last(QZ.enable_logfile ? last.c_str() : "");
  TVE->cleanup_traces();
  if (ftrylockfile(stderr) == 0) {
    std::fputs("A scene script is stuck where no interruption reaches: the run ends at once.\n", stderr);
    funlockfile(stderr);
  }
  tvc::utils::end_process_past_a_stuck_thread(EXIT_FAILURE);
}

bool run_in_window(QZ_DemoRun& demo, QZ_Window3D& window) {
  {
    const std::scoped_lock lock(end_mutex);
    ending = false;
  }
  tve::ScriptWatch::set_last_step(last_step);
  const bool ran = qz_demo_run_in_window(demo, window);
  {
    const std::scoped_lock lock(end_mutex);
    ending = true;
  }
  tve::ScriptWatch::set_last_step({});
  return ran;
}

}  // namespace

int qz_tve_demo_run(const char* scene_path) {
  if (refuse_without_ray_tracing()) return 0;
  qz_tve_core3d_start();
  QZ_DemoRun* demo = qz_demo_create({.width = QZ.demo_width,
                                     .height = QZ.demo_height,
                                     .code = QZ.demo_code,
                                     .type = qz::kScriptedDemo,
                                     .filename = scene_path});
  if (demo) name_windows_not_played();
  if (demo) name_renderer_not_played();
  QZ_Window3D* window = demo ? qz_window3d_create(describe_window()) : nullptr;
  const bool ran = window && run_in_window(*demo, *window);
  qz_demo_kill(demo);
  qz_window3d_kill(window);
  qz_tve_core3d_stop();
  // Of a demo that ended before its first frame; after a failure that its lines told, the log has them.
  if (ran) tvc::LogMgr::get()->get_default_log()->release_errors();
  if (ran) qz_benchmark_process_score();
  return ran;
}
