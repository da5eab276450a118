#include "sdk/demos/scanner/scanner.h"

#include "core/interfaces/artifact_scanner.h"
#include "core/kernel/kernel.h"
#include "sdk/demos/demo.h"
#include "sdk/demos/scanner/scan_view.h"
#include "sdk/runtime/globals.h"

Scanner::Scanner(QZ_Demo& demo) : demo_(demo), target_(demo) {}
Scanner::~Scanner() = default;

bool Scanner::artifact_scanner_init() {
  if (plugin_) return true;
  if (artifact_scanner_load_plugin() && artifact_scanner_init_render_target()) {
    view_ = demo_.isvk() ? make_scan_view_vk(demo_, *target()) : make_scan_view_gl(demo_, *target());
  }
  if (!view_) artifact_scanner_kill();
  return view_ != nullptr;
}

bool Scanner::artifact_scanner_load_plugin() {
  plugin_ = static_cast<ArtifactScannerInterface*>(tvc::utils::load_plugin("plugin_tvc_as"));
  return plugin_ && plugin_->initialize() && plugin_->start();
}

bool Scanner::artifact_scanner_init_render_target() {
  if (!target_.create()) return false;
  plugin_->set_render_target(target());
  return true;
}

void Scanner::artifact_scanner_kill() {
  if (plugin_) {
    plugin_->stop_threaded();
    plugin_->set_render_target(nullptr);
    plugin_->cleanup(demo_.renderer);
    // With the last reference, the plug-in manager stops and terminates it.
    tvc::Kernel::get()->unload_plugin(plugin_);
    plugin_ = nullptr;
  }
  view_.reset();
  target_.kill();
}

bool Scanner::artifact_scanner_is_enabled() const { return plugin_ && QZ.artifact_scanner; }

void Scanner::artifact_scanner_begin() { target_.begin(/*clear_alpha=*/1); }

void Scanner::artifact_scanner_end() { target_.end(); }

bool Scanner::artifact_scanner_run() {
  if (demo_.frames < kFirstScannedFrame) return false;
  if (float(demo_.elapsed_time - last_scan_time_) <= QZ.artifact_scanner_interval) return false;
  last_scan_time_ = demo_.elapsed_time;
  if (!plugin_->run_threaded(demo_.renderer, /*every_second_pixel=*/true)) return false;
  if (const int found = plugin_->get_number_of_artifacts(); found > 0) {
    total_artifacts_ += found;
    artifact_x_ = plugin_->get_first_artifact_position_x();
    artifact_y_ = plugin_->get_first_artifact_position_y();
  }
  return true;
}

void Scanner::artifact_scanner_render() { view_->draw(artifact_x_, artifact_y_); }
