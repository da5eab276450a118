#include "sdk/runtime/qz.h"

#include <utility>

#include "core/runtime/desktop.h"
#include "core/runtime/files.h"
#include "core/runtime/text.h"
#include "engine/host_api/update_check.h"
#include "sdk/runtime/assets.h"
#include "sdk/runtime/compute_reports.h"
#include "sdk/runtime/console.h"
#include "sdk/runtime/globals.h"
#include "sdk/runtime/gpu_monitoring.h"
#include "sdk/runtime/gpu_report.h"
#include "sdk/runtime/opengl_report.h"
#include "sdk/runtime/parameters.h"
#include "sdk/runtime/registry.h"
#include "sdk/runtime/startup.h"
#include "sdk/runtime/vulkan_report.h"
#include "sdk/runtime/window3d.h"

namespace qz {
namespace {

struct Report {
  const bool* wanted;
  void (*print)();
};

void print_version() {
  qz_printfln("%d.%d.%d.%d", QZ.app_version_major, QZ.app_version_minor, QZ.app_version_patch, QZ.app_version_build);
}

constexpr Report kReports[] = {
    {&QZ.app_print_version, print_version},
    {&QZ.vulkan_print_report, [] { qz_println(qz_vk_build_report(QZ.report_gpu_index).c_str()); }},
    {&QZ.opengl_print_report, [] { qz_gl_print_report(); }},
    {&QZ.physx_print_report, [] { qz_physx_print_report(); }},
    {&QZ.opencl_print_report, [] { qz_opencl_print_report(); }},
    {&QZ.cuda_print_report, [] { qz_cuda_print_report(QZ.report_gpu_index); }},
    {&QZ.print_demolist, qz_demolist_print},
};

/// Answers whether any was asked for.
bool print_reports() {
  bool printed = false;
  for (const Report& report : kReports) {
    if (!*report.wanted) continue;
    if (std::exchange(printed, true)) qz_println(nullptr);
    report.print();
  }
  return printed;
}

}  // namespace

int init(app_init_params* params) {
  if (params && params->command_line) QZ.command_line = params->command_line;
  if (!qz_init()) return 0;
  const bool printed = print_reports();
  if (params) QZ.gpumon_console_mode = params->gpumon_console_mode;
  if (gpumon_is_plugin_loaded()) {
    // Interrupts need no handler of their own here: the default one ends the monitoring as well.
    if (QZ.gpumon_console_mode) QZ.console_handler_installed = true;
    gpumon_start_monitoring_thread();
  }
  // Without the plug-in, this says so.
  if (QZ.gpumon_print_info) {
    if (printed) qz_println(nullptr);
    qz_gpumon_print_info(QZ.report_gpu_index);
  }
  return 1;
}

int terminate() {
  gpumon_stop_monitoring_thread();
  const bool all_written = !QZ.file_unwritten.exchange(false);
  return qz_terminate() && all_written;
}

void add_demo(demo_info* info) {
  if (!info) return;
  qz_demolist_add(*info);
  info->reset();
}

void prepare_display() { qz_prepare_display(); }
int zip_assets_init(const char* path) { return qz_zip_assets_init(path); }
void zip_assets_terminate() { qz_zip_assets_terminate(); }
int data_dylib_init(const char* path) { return qz_data_dylib_init(path); }
int data_dylib_free() { return qz_data_dylib_free(); }

int app_set_param_bool(const char* key, bool value) { return qz_app_set_param_bool(key, value); }
int app_set_param_1i(const char* key, int value) { return qz_app_set_param_1i(key, value); }
int app_set_param_4i(const char* key, int a, int b, int c, int d) { return qz_app_set_param_4i(key, a, b, c, d); }
int app_set_param_1f(const char* key, float value) { return qz_app_set_param_1f(key, value); }
int app_set_param_4f(const char* key, float x, float y, float z, float w) {
  return qz_app_set_param_4f(key, x, y, z, w);
}
int app_set_param_str(const char* key, const char* value) { return qz_app_set_param_str(key, value); }

int demo_set_param_1i(const char* key, int value) { return app_set_param_1i(key, value); }
int demo_set_param_4i(const char* key, int a, int b, int c, int d) { return app_set_param_4i(key, a, b, c, d); }
int demo_set_param_1f(const char* key, float value) { return app_set_param_1f(key, value); }
int demo_set_param_4f(const char* key, float x, float y, float z, float w) { return app_set_param_4f(key, x, y, z, w); }
int demo_set_param_str(const char* key, const char* value) { return app_set_param_str(key, value); }

int trace(const char* text) { return qz_trace(text); }

int tracef(const char* format, ...) {
  va_list values;
  va_start(values, format);
  const int result = qz_vtracef(format, values);
  va_end(values);
  return result;
}

int println(const char* text) { return qz_println(text); }

int printfln(const char* format, ...) {
  va_list values;
  va_start(values, format);
  const int result = qz_vprintfln(format, values);
  va_end(values);
  return result;
}

int errorfln(const char* format, ...) {
  va_list values;
  va_start(values, format);
  const int result = qz_verrorfln(format, values);
  va_end(values);
  return result;
}

int check_for_new_version(const char* host, unsigned short port, const char* path, const char* user_agent,
                          int* current_version, int* latest_version, unsigned long wait_ms, int connect_timeout_s) {
  return tve_utils_check_for_new_version_func_v2(host, port, path, user_agent, current_version, latest_version, wait_ms,
                                                 connect_timeout_s, false);
}

int open_url(const char* url) { return tvc::utils::open_url(url); }

const char* get_app_dir() { return qz_get_app_dir(); }
int check_file(const char* path) { return !tvc::utils::is_empty(path) && tvc::utils::file_check(path); }

}  // namespace qz
