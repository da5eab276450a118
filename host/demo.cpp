#include "host/demo.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/runtime/files.h"
#include "core/runtime/keys.h"
#include "core/runtime/log.h"
#include "core/runtime/text.h"
#include "engine/host_api/app.h"
#include "engine/host_api/desktop.h"
#include "host/error_scene.xml.h"
#include "host/messages.h"

namespace host {
namespace {

namespace x11 = tvc::x11;

}  // namespace

std::unique_ptr<TVEAPP_Demo> TVEAPP_Demo::play(Host& host, std::optional<DemoFile> file,
                                               const NewSceneWindow& request) {
  std::unique_ptr<TVEAPP_Demo> demo(new TVEAPP_Demo(host, std::move(file)));
  const bool playing = demo->open_display() && demo->start() && (demo->load_scene() || demo->load_error_scene()) &&
                       demo->create_windows(request);
  return playing ? std::move(demo) : nullptr;
}

TVEAPP_Demo::TVEAPP_Demo(Host& host, std::optional<DemoFile> file)
    : host_(host), engine_(host.engine), file_(std::move(file)) {}

TVEAPP_Demo::~TVEAPP_Demo() {
  // Windows share objects, so none may go while another still draws.
  for (const auto& window : windows_) window->request_quit();
  for (const auto& window : windows_) window->wait_for_last_frame();
  while (!windows_.empty()) windows_.pop_back();
  stop();
}

bool TVEAPP_Demo::start() {
  engine_.core3d_set_renderer_options(host_.settings.renderer_options.c_str());
  if (!engine_.core3d_start()) {
    host_report_failure(tvc::utils::format("%s - Unable to start the demo.", about::kDemoName));
    return false;
  }
  engine_.load_plugins_image_codec();
  engine_.load_plugins_3d_loader();
  set_demo_files();

  // What the previous demo has left behind.
  engine_.log_messages_clear_all();
  engine_.load_new_scene_reset_data();
  tve_app_set_benchmark_score(0, 0, 0, 0);
  tve_app_set_benchmark_completed_state(false);
  tve_app_set_stop_demo_state(false);
  engine_.tracef_debug("%s - TVEAPP_Demo::start() ok.", about::kDemoName);
  return true;
}

void TVEAPP_Demo::stop() {
  engine_.tracef_debug("demo %s - stop()", about::kDemoName);
  engine_.core3d_cleanup_server_scene_graph();
  engine_.core3d_stop();
  engine_.core3d_set_main_scene_zip_buffer(nullptr, 0);
  engine_.unload_plugins_image_codec();
  engine_.unload_plugins_3d_loader();
  engine_.plugins_unload_all();
}

void TVEAPP_Demo::set_demo_files() {
  engine_.set_demo_dir((file_ ? tvc::utils::extract_dir_from_filename(file_->path) : host_.app_directory).c_str());
  // The archive whose directory was read to find the scene serves the demo's files, without another open.
  if (file_ && file_->is_archive && file_->archive) {
    engine_.core3d_set_main_scene_zip_archive(file_->path.c_str(), std::move(file_->archive));
  } else {
    engine_.core3d_set_main_scene_zip_filename(file_ && file_->is_archive ? file_->path.c_str() : nullptr);
  }
  if (file_ && file_->container) {
    engine_.core3d_set_main_scene_zip_buffer(file_->container->data(), file_->container->size());
  }
}

bool TVEAPP_Demo::load_scene() {
  if (!file_) return false;
  if (!file_->is_xml) return import_binary_scene();
  const std::string text(tvc::as_text(file_->scene));
  if (engine_.core3d_load_xml_scene_graph_from_memory(text.c_str(), text.size(), 0, 0)) return true;
  host_report_failure("Unable to load the XML demo " + file_->path + host_log_pointer(host_.log_file_path));
  return false;
}

bool TVEAPP_Demo::import_binary_scene() {
  const std::string keys_path = host_.app_directory + "keys.conf";
  std::string problem;
  const auto first = tvc::read_key(tvc::Key::kBinaryScene1, keys_path, &problem);
  const auto second = first ? tvc::read_key(tvc::Key::kBinaryScene2, keys_path, &problem) : std::nullopt;
  if (second) {
    if (!engine_.core3d_import_binary_scene_buffer(file_->scene.data(), file_->scene.size(), first->data(),
                                                   first->size(), second->data(), second->size())) {
      // A scene taken out of an archive was imported from memory.
      problem = file_->is_archive ? "Unable to import the binary scene buffer."
                                  : "Unable to import the binary scene file (" + file_->path + ").";
    } else if (engine_.core3d_get_num_window3d() == 0) {
      problem = "The binary scene " + file_->path + " has no window.";
    }
  }
  if (!problem.empty()) host_report_failure(problem);
  return problem.empty();
}

bool TVEAPP_Demo::load_error_scene() {
  host_.showed_errors = true;
  tvc::LogMgr::get()->get_default_log()->drop_errors();
  if (file_) {
    stop();  // drops the nodes that were loaded before the failure
    file_.reset();
    if (!start()) return false;
  }
  const std::string_view text = embedded::error_scene_xml;
  return engine_.core3d_load_xml_scene_graph_from_memory(text.data(), text.size(), 0, 0);
}

bool TVEAPP_Demo::open_display() {
  if (!host_.x_display) host_.x_display = x11::open_display(host_.settings.x_display_name);
  if (!host_.x_display) {
    host_report_failure(unreachable_display(host_.settings.x_display_name));
    return false;
  }
  tve_utils_x11_set_global_display(host_.x_display.get());
  const x11::ScreenSize screen = x11::screen_size(host_.x_display.get());
  engine_.tracef("Display size: width=%d, height=%d", screen.width, screen.height);
  engine_.tracef("Display size in mm: width=%d, height=%d", screen.width_mm, screen.height_mm);
  return true;
}

bool TVEAPP_Demo::create_windows(const NewSceneWindow& request) {
  render_threads_ = engine_.core3d_get_window3d_separate_render_thread(0);
  const int declared = engine_.core3d_get_num_window3d();
  const int count = render_threads_ ? declared : 1;
  if (count < declared) engine_.tracef_warning("Without render threads only the scene's first window is opened.");

  host_.windows_before_first_frame = count;
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<HostWindow> created = HostWindow::create(host_, attributes_of(i, request), i, !file_);
    if (!created) return false;
    HostWindow& window = *windows_.emplace_back(std::move(created));
    if (!(render_threads_ ? window.start_render_thread(count > 1) : window.start())) return false;
    // An INIT that the time limit has stopped ends the whole run without a score, whichever window it is of.
    if (window.benchmark_done()) {
      windows_.front()->end_before_frames();
      break;
    }
  }
  for (const auto& window : windows_) window->allow_rendering();
  return true;
}

tve::WindowAttributes TVEAPP_Demo::attributes_of(size_t index, const NewSceneWindow& request) {
  tve::WindowAttributes window = *engine_.core3d_get_window3d_node(index);
  const std::string rule(65, '=');
  engine_.trace(rule.c_str());
  engine_.tracef("SCENEGRAPH: %s", window.caption.empty() ? "_noname_" : window.caption.c_str());
  engine_.trace(rule.c_str());

  const tve::WindowAttributes scene = window;
  apply_settings(window, host_.settings, index == 0);
  const char* name = engine_.core3d_get_window3d_name_by_index(index);
  if (const auto mistake = settle_opengl_version(window, scene, host_.settings, tvc::utils::view(name))) {
    host_report_failure(*mistake);
  }
  if (index == 0) apply_new_scene(window, request);

  // Outside an X11 session the DPI is still told to scripts, but windows keep their size.
  const float dpi = x11::X11_GetMonitorDPI(host_.x_display.get()).value_or(0);
  float scale = apply_dpi_scale(window, host_.settings, host_.display_is_x11 ? static_cast<int>(dpi) : 0);
  if (host_.settings.dpi_scale == HostSettings::kNotGiven && dpi > x11::kStandardDpi) {
    engine_.tracef("current DPI: %.0f - DPI scaling: %.1f", dpi, dpi / x11::kStandardDpi);
    if (scale <= 0) scale = dpi / x11::kStandardDpi;
  }
  tve_utils_set_dpi_scale(scale);
  return window;
}

HostWindow* TVEAPP_Demo::host_find_window(unsigned long xwindow) const {
  const auto found = std::ranges::find(windows_, xwindow, &HostWindow::xwindow);
  return found == windows_.end() ? nullptr : found->get();
}

void TVEAPP_Demo::host_close_window(const HostWindow& window) {
  windows_.erase(std::ranges::find(windows_, &window, &std::unique_ptr<HostWindow>::get));
}

void TVEAPP_Demo::close_finished_windows() {
  for (size_t i = windows_.size() - 1; i > 0; --i) {
    if (windows_[i]->benchmark_done()) host_close_window(*windows_[i]);
  }
}

}  // namespace host
