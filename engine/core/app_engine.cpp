// AppEngine: start and stop, versions, names and logs.

#include "engine/core/app_engine.h"
#include "core/ui/new_version.h"

#include <cstdarg>
#include <cstdio>

#include "core/kernel/kernel.h"
#include "core/runtime/log.h"
#include "engine/core/about.h"
#include "engine/core/app_engine_support.h"
#include "engine/core/demo_files.h"
#include "engine/core/required_version.h"
#include "engine/core/utils.h"
#include "engine/core/xml_scene.h"

namespace tve {
namespace {

using tvc::LogLevel;

constexpr size_t kMaxMessageLength = 4095;

tvc::Log& default_log() { return *tvc::LogMgr::get()->get_default_log(); }

std::string message(const char* format, va_list values) {
  return format ? tvc::utils::vformat(format, values).substr(0, kMaxMessageLength) : std::string();
}

int required_version(int (RequiredVersion::*field)() const) {
  const Core3D* core = Kernel::get()->get_core3d();
  return core ? (core->required_version().*field)() : -1;
}

}  // namespace

int AppEngine::init() {
  tvc::tracef_debug("tvc::Kernel is starting up...");
  if (!tvc::Kernel::get()->start()) {
    tvc::tracef_warning("tvc::Kernel starting up failed!");
    return 0;
  }
  tvc::tracef_debug("tvc::Kernel started up ok.");
  tvc::tracef_debug("tve3d codename: %s.", tvc::Kernel::get_codename());
  tvc::tracef_debug("tve::Kernel is initializing...");
  Kernel::get()->init();
  tvc::tracef_debug("tve::Kernel initialized ok.");
  tvc::tracef_debug("tvc::Kernel init done.");
  return 1;
}

int AppEngine::cleanup() {
  tvc::tracef_debug("tve::Kernel cleaning up...");
  core3d_stop();  // first: script threads and TERMINATE scripts may still print
  free_scripting_traces();
  log_messages_free();
  Kernel::get()->cleanup();
  tvc::tracef_debug("tve::Kernel cleaned up ok.");
  tvc::tracef_debug("tvc::Kernel shutting down...");
  tvc::Kernel::get()->stop();
  tvc::tracef_debug("tvc::Kernel shutdown ok.");
  return 1;
}

int AppEngine::core3d_start() { return Kernel::get()->start_core3d(); }

int AppEngine::core3d_stop() { return Kernel::get()->stop_core3d(); }

// --- Versions

void AppEngine::setVersion(int major, int minor, int patch, int build) {
  Kernel::get()->set_app_version(major, minor, patch, build);
}

int AppEngine::getVersionMajor() const { return G.get_tve_version(0); }

int AppEngine::getVersionMinor() const { return G.get_tve_version(1); }

int AppEngine::getVersionPatch() const { return G.get_tve_version(2); }

int AppEngine::getVersionBuild() const { return G.get_tve_version(3); }

void AppEngine::setBuildDate(const char* text) { Kernel::get()->set_app_buld_date(text); }

const char* AppEngine::getBuildDate() const { return Kernel::get()->get_app_buld_date(); }

int AppEngine::isRequiredVersionSupported() const {
  return with_core([&](Core3D& core) { return core.required_version().is_required_version_supported(); });
}

int AppEngine::getRequiredVersionMajor() const {
  return required_version(&RequiredVersion::get_engine_version_required_major);
}

int AppEngine::getRequiredVersionMinor() const {
  return required_version(&RequiredVersion::get_engine_version_required_minor);
}

int AppEngine::getRequiredVersionPatch() const {
  return required_version(&RequiredVersion::get_engine_version_required_patch);
}

int AppEngine::getRequiredVersionBuild() const {
  return required_version(&RequiredVersion::get_engine_version_required_build);
}

int AppEngine::readXmlSceneVersionRequired(const char* path) {
  return with_core([&](Core3D& core) { return read_xml_scene_version_required(core, path); });
}

int AppEngine::readXmlSceneVersionRequiredFromMemory(const char* text) {
  return with_core([&](Core3D& core) { return read_xml_scene_version_required_from_memory(core, text); });
}

// --- Names, directories and settings

void AppEngine::set_app_name(const char* name) { Kernel::get()->set_app_name(name); }

const char* AppEngine::get_app_name() const { return Kernel::get()->get_app_name(); }

void AppEngine::set_platform_name(const char* name) { Kernel::get()->set_platform_name(name); }

const char* AppEngine::get_platform_name() const { return Kernel::get()->get_platform_name(); }

void AppEngine::set_xml_root_node_name(const char* name) { Kernel::get()->set_xml_root_node_name(name); }

const char* AppEngine::get_xml_root_node_name() const { return Kernel::get()->get_xml_root_node_name(); }

int AppEngine::set_scripting_module_lib_prefix(const char* prefix) {
  Kernel::get()->set_kmod_scripting_module_lib_prefix(prefix);
  return 1;
}

void AppEngine::set_lua_scripts_share_state(bool share) { Kernel::get()->set_lua_scripts_share_state(share); }

int AppEngine::set_forced_buffer_object_usage(unsigned vbo, unsigned ibo) {
  return Kernel::get()->force_buffer_object_usage(Kernel::convert_buffer_object_usage(vbo),
                                                  Kernel::convert_buffer_object_usage(ibo));
}

const char* AppEngine::get_copyright_info() const { return about::kCopyrightNotice; }

void AppEngine::display_new_version_window(bool show, const char* title, const char* text, const char* link) {
  tvc::imgui::set_new_version_window_data(show, title, text, link);
  Kernel::get()->set_new_version_texts(title, text, link);
}

void AppEngine::set_command_line(const char* line) { Kernel::get()->set_command_line(line); }

int AppEngine::set_app_directory(const char* directory) { return Kernel::get()->set_app_directory(directory); }

const char* AppEngine::get_app_directory() const { return Kernel::get()->get_app_directory(); }

int AppEngine::set_scripting_libs_directory(const char* directory) {
  return Kernel::get()->set_scripting_libs_directory(directory);
}

const char* AppEngine::get_scripting_libs_directory() const { return Kernel::get()->get_scripting_libs_directory(); }

int AppEngine::set_demo_dir(const char* directory) {
  return with_core([&](Core3D& core) { return core.demo_files().set_scenegraph_directory(directory); });
}

void AppEngine::set_hw_platform(const char* name) { Kernel::get()->set_hw_platform(name); }

const char* AppEngine::get_hw_platform() const { return Kernel::get()->get_hw_platform(); }

void AppEngine::set_state_quit_demo_at_first_error(bool on) {
  with_core([&](Core3D& core) { core.set_state_quit_demo_at_first_error(on); });
}

int AppEngine::get_state_quit_demo_at_first_error() const {
  return with_core([&](Core3D& core) { return core.get_state_quit_demo_at_first_error(); });
}

int AppEngine::set_check_opengl_errors_state(int, bool on) {
  return with_core([&](Core3D& core) {
    core.set_check_opengl_errors_state(on);
    return 1;
  });
}

// --- The default log

int AppEngine::init_traces(const char* path, int level, bool enabled) {
  tvc::LogMgr::get()->start(path, enabled);
  trace_install_callback(nullptr, nullptr);
  const auto threshold = static_cast<LogLevel>(level);
  const bool known = threshold >= LogLevel::kError && threshold <= LogLevel::kDebug;
  default_log().set_trace_level_threshold(known ? threshold : LogLevel::kInfo);
  return 1;
}

void AppEngine::open_tracefile(const char* path, bool append) {
  if (path) default_log().open(path, append);
}

void AppEngine::close_tracefile() { default_log().close(); }

int AppEngine::traces_set_header_type(int type) {
  default_log().set_trace_header_mode(static_cast<tvc::LogHeader>(type));
  return 1;
}

void AppEngine::write_traces_to_file(bool on) { default_log().write_to_file(on); }

void AppEngine::send_traces_to_terminal(bool on) { default_log().send_to_terminal(on); }

void AppEngine::trace(const char* text) { Utils::trace_mt(text); }

void AppEngine::trace_last(const char* text) { default_log().trace_last(LogLevel::kInfo, text ? text : ""); }

void AppEngine::simple_tracef(const char* format, ...) {
  va_list values;
  va_start(values, format);
  default_log().simple_trace(message(format, values));
  va_end(values);
}

void AppEngine::tracef(const char* format, ...) {
  va_list values;
  va_start(values, format);
  default_log().trace(LogLevel::kInfo, message(format, values));
  va_end(values);
}

void AppEngine::tracef_warning(const char* format, ...) {
  va_list values;
  va_start(values, format);
  default_log().trace(LogLevel::kWarning, message(format, values));
  va_end(values);
}

void AppEngine::tracef_error(const char* format, ...) {
  va_list values;
  va_start(values, format);
  default_log().trace(LogLevel::kError, message(format, values));
  va_end(values);
}

void AppEngine::tracef_debug(const char* format, ...) {
  va_list values;
  va_start(values, format);
  default_log().trace(LogLevel::kDebug, message(format, values));
  va_end(values);
}

void AppEngine::trace_install_callback(void (*callback)(const char* line, void* user), void* user) {
  Utils::trace_install_callback(callback, user);
}

void AppEngine::trace_uninstall_callback() { Utils::trace_uninstall_callback(); }

const char* AppEngine::get_traces() const { return Utils::get_traces(); }

int AppEngine::clear_traces() { return Utils::clear_traces(); }

// --- What scripts print

int AppEngine::init_scripting_traces(const char* path, bool enabled) {
  // Without a path the log manager would hand out the default log, and every line would be there twice.
  if (G.scripting_log || !path) return 1;
  if (tvc::Log* log = tvc::LogMgr::get()->create_log(path, enabled)) {
    log->set_trace_level_threshold(LogLevel::kInfo);
    log->set_trace_header_mode(tvc::LogHeader::kTime);
    G.scripting_log = log;
  }
  return 1;
}

int AppEngine::free_scripting_traces() {
  if (tvc::Log* log = G.scripting_log.exchange(nullptr)) tvc::LogMgr::get()->kill_log(log);
  return 1;
}

void AppEngine::scripting_trace(const char* text) {
  tvc::Log* log = G.scripting_log;
  if (!log || !text) return;
  log->trace(LogLevel::kInfo, text);
  trace(text);
}

void AppEngine::scripting_tracef(const char* format, ...) {
  if (!G.scripting_log) return;
  va_list values;
  va_start(values, format);
  scripting_trace(message(format, values).c_str());
  va_end(values);
}

int AppEngine::add_scripting_trace(const char* text, bool newline) { return G.add_scripting_trace(text, newline); }

int AppEngine::clear_scripting_traces() { return G.clear_scripting_traces(); }

const char* AppEngine::get_scripting_traces() const { return G.get_scripting_traces(); }

}  // namespace tve
