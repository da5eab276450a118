// The facade's functions that choose, check and run a demo.

#include "core/runtime/desktop.h"
#include "core/runtime/digest.h"
#include "core/runtime/encoding.h"
#include "core/runtime/files.h"
#include "core/runtime/stop_signals.h"
#include "sdk/runtime/console.h"
#include "sdk/runtime/demo_life.h"
#include "sdk/runtime/field_text.h"
#include "sdk/runtime/globals.h"
#include "sdk/runtime/qz.h"
#include "sdk/runtime/registry.h"
#include "sdk/runtime/scripted_run.h"
#include "sdk/runtime/shared_block.h"
#include "sdk/runtime/startup.h"

namespace {

bool is_preset_run() { return QZ.benchmark.enabled && QZ.benchmark.preset_mode; }

bool refuse_oversized_preset() {
  int desktop_width = 0, desktop_height = 0;
  // Without a display it is for the window to say what is wrong.
  if (!is_preset_run() || !tvc::utils::get_desktop_resolution(&desktop_width, &desktop_height)) return false;
  const int width = QZ.benchmark.preset_width, height = QZ.benchmark.preset_height;
  if (width <= desktop_width && height <= desktop_height) return false;
  qz_errorfln("Preset:%d - benchmark resolution (%dx%d) is larger than desktop size (%dx%d).", height, width, height,
              desktop_width, desktop_height);
  qz_error("Benchmark initialization stopped.");
  return true;
}

bool refuse_second_instance(const std::string& code) {
  if (!is_preset_run() || !qz_shmem_demo_is_running(code.c_str())) return false;
  qz_errorfln("Benchmark PRESET - demo %s is already running...", code.c_str());
  qz_errorfln("In benchmark mode, only one instance of %s is allowed.", QZ.app_name.c_str());
  return true;
}

void mark_as_running(const std::string& code, bool running) {
  qz_shmem_demo_set_running_state(code.c_str(), running);
  if (QZ.benchmark.enabled) qz_shmem_demo_set_benchmark_state(code.c_str(), running);
}

void apply_request(const qz::demo_params& request) {
  if (*request.code) QZ.demo_code = qz_field_text(request.code);
  if (*request.filename) QZ.demo_filename = qz_get_app_dir() + qz_field_text(request.filename);
  QZ.demo_width = request.width;
  QZ.demo_height = request.height;
  QZ.demo_fullscreen = request.fullscreen;
  QZ.msaa_text = qz_field_text(request.msaa_text);
  QZ.gpu_index = request.gpu_index;
}

/// Runs a built-in demo whether or not the host has registered it.
int run_part_of_combination(const char* code, const char* display_name) {
  if (!qz_demolist_get(code)) {
    QZ.demo_registry.push_back(std::make_unique<QZ_DemoInfo>(QZ_DemoInfo{.code = code, .display_name = display_name}));
  }
  QZ.demo_code = code;
  return qz_tvc_demo_run(code);
}

int run_chosen_demo() {
  if (QZ.benchmark.combined_mode == 1 && QZ.benchmark.enabled) {
    // A run that was asked to stop ends with the part that it stopped.
    return run_part_of_combination("gl_base", "Information (GL)") &&
           (tvc::stop_signals::requested() || run_part_of_combination("triangle-gl", "Triangle (GL)"));
  }
  // The demo's parameters may change the global texts during the run.
  const std::string filename = QZ.demo_filename, code = QZ.demo_code;
  return filename.empty() ? qz_tvc_demo_run(code.c_str()) : qz_tve_demo_run(filename.c_str());
}

bool has_digest(const std::string& path, const std::string& expected, tvc::Bytes (*digest)(tvc::ByteView)) {
  if (expected.empty()) return true;
  const std::optional<tvc::Bytes> contents = tvc::utils::file_content_read(path);
  return contents && tvc::utils::to_hex(digest(*contents)) == expected;
}

/// What is wrong with the file of a scripted demo, or null.
const char* fault_of_file(const QZ_DemoInfo& entry) {
  const std::string path = qz_get_app_dir() + entry.filename;
  if (!tvc::utils::file_check(path)) return "not found";
  if (!has_digest(path, entry.md5_digest, tvc::utils::md5_from_buffer)) return "has an invalid MD5 hash code";
  if (!has_digest(path, entry.sha256_digest, tvc::utils::sha256_from_buffer)) return "has an invalid SHA256 hash code";
  return nullptr;
}

}  // namespace

int qz::run_demo(demo_params* params, const char* /*reserved*/) {
  if (!TVE || refuse_oversized_preset()) return 0;
  if (params) apply_request(*params);
  if (QZ.benchmark.combined_mode != 1 && QZ.demo_filename.empty() && QZ.demo_code.empty()) return 0;

  const QZ_DemoInfo* entry =
      QZ.demo_filename.empty() ? qz_demolist_get(QZ.demo_code.c_str()) : qz_demolist_get2(QZ.demo_filename.c_str());
  if (entry) {
    entry->apply_score_server();
    if (refuse_second_instance(entry->code)) return 0;
    mark_as_running(entry->code, true);
  }
  const int ran = run_chosen_demo();
  if (!ran || QZ.console_handler_installed) QZ.app_quit_requested = true;
  if (entry) mark_as_running(entry->code, false);
  return ran;
}

int qz::demo_check_file_validity(const char* code) {
  const QZ_DemoInfo* entry = qz_demolist_get(code);
  if (!entry) return 0;
  const char* fault = entry->type == kBuiltInDemo ? nullptr : fault_of_file(*entry);
  if (fault) qz_errorfln("%s: demo file %s.", code, fault);
  return !fault;
}
