#include "sdk/runtime/startup.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "core/runtime/files.h"
#include "core/runtime/log.h"
#include "core/runtime/system.h"
#include "core/runtime/x11.h"
#include "engine/core/app_engine.h"
#include "sdk/runtime/assets.h"
#include "sdk/runtime/console.h"
#include "sdk/runtime/globals.h"
#include "sdk/runtime/plugins.h"
#include "sdk/runtime/registry.h"
#include "sdk/runtime/shared_block.h"
#include "sdk/runtime/window3d.h"

namespace {

namespace utils = tvc::utils;

void note_display_server() {
  const char* name = std::getenv("XDG_SESSION_TYPE");
  if (!name) return;
  QZ.linux_display_server_name = name;
  const bool x11 = QZ.linux_display_server_name.starts_with("x11");
  const bool wayland = QZ.linux_display_server_name.starts_with("wayland");
  if (!x11 && !wayland) return;
  QZ.linux_display_server_x11 = x11;
  QZ.linux_display_server_wayland = wayland;
}

void find_app_dir() {
  if (!QZ.app_shipment_mode && !QZ.app_dir_dev_mode.empty()) utils::set_app_directory(QZ.app_dir_dev_mode.c_str());
  QZ.app_dir = utils::get_app_directory();
}

void qz_tve_logfile_init() {
  if (!QZ.enable_logfile) return;
  QZ.log_file_path = QZ.app_dir + QZ.app_log_file_name + QZ.app_logfile_suffix + QZ.app_log_file_extension;
  TVE->init_traces(QZ.log_file_path.c_str(), QZ.log_level, QZ.enable_traces);
  TVE->send_traces_to_terminal(QZ.traces_send_to_console_output);
  TVE->traces_set_header_type(QZ.log_header_type);
}

void introduce_application() {
  const char* name = QZ.app_name.c_str();
  qz_tracef("%s %d.%d.%d.%d (build: %s)", name, QZ.app_version_major, QZ.app_version_minor, QZ.app_version_patch,
            QZ.app_version_build, TVE->getBuildDate());
  qz_trace(QZ.app_copyright.c_str());
  qz_tracef("homepage: %s", QZ.app_url.c_str());
  qz_tracef("%s (Tarvon engine) initialization...", name);
  qz_tracef("command line: %s", QZ.command_line.c_str());
  qz_tracef("%s home directory: %s", name, QZ.app_dir.c_str());

  TVE->set_command_line(QZ.command_line.c_str());
  TVE->setVersion(QZ.app_version_major, QZ.app_version_minor, QZ.app_version_patch, QZ.app_version_build);
  TVE->set_app_name(name);
  TVE->set_xml_root_node_name("vantorel");
  TVE->set_scripting_module_lib_prefix("tv_");
}

const char* hardware_platform() {
  switch (utils::get_platform_type()) {
    case utils::kPlatformRaspberryPi:
      return "Raspberry Pi";
    case utils::kPlatformSprocketBoard:
      return "Sprocket Board";
    default:
      return "PC";
  }
}

void describe_platform() {
  QZ.hw_platform_type = hardware_platform();
  QZ.platform_name = utils::format("%s %s %d-bit", utils::get_platform_name(), utils::get_linux_release(),
                                   utils::get_platform_bitness());
  TVE->set_hw_platform(QZ.hw_platform_type.c_str());
  TVE->set_platform_name(QZ.platform_name.c_str());

  qz_tracef("%s information:", utils::get_platform_name());
  qz_tracef("- sysname: %s", utils::get_linux_sysname());
  qz_tracef("- release: %s", utils::get_linux_release());
  qz_tracef("- version: %s", utils::get_linux_version());
  qz_tracef("- machine: %s", utils::get_linux_machine());
  qz_tracef("HW platform type: %s", QZ.hw_platform_type.c_str());
  qz_tracef("SW platform type: %s", QZ.platform_name.c_str());
  if (getuid() == 0) qz_tracef("%s is launched with admin (root) rights.", QZ.app_name.c_str());
}

void qz_tve_init() {
  static tve::AppEngine engine;
  if (TVE) return;
  TVE = &engine;
  // What the engine decides on its own, such as a texture it cannot find, reaches the console with the run's lines.
  // Until the demo is seen to run: should it fail, the lines of its failure tell why.
  if (QZ.enable_traces) {
    tvc::Log& log = *tvc::LogMgr::get()->get_default_log();
    log.echo_errors(std::string(program_invocation_short_name) + ": ");
    log.hold_errors();
  }
  qz_tve_logfile_init();
  introduce_application();
  TVE->init();
  describe_platform();

  TVE->log_messages_init((QZ.app_dir + "_scene_init_log" + QZ.app_logfile_suffix + ".txt").c_str(), QZ.enable_logfile);
  TVE->set_app_directory(QZ.app_dir.c_str());
  TVE->set_scripting_libs_directory((QZ.app_dir + "libs/").c_str());
  TVE->set_demo_dir(QZ.app_dir.c_str());
  TVE->set_lua_scripts_share_state(false);
  TVE->load_core_image_plugins();

  qz_tvc_init_plugins_data();
  qz_tvc_load_all_plugins();
  qz_tracef("%s (Tarvon engine) started ok.", QZ.app_name.c_str());
}

void qz_tve_terminate() {
  if (!TVE) return;
  qz_tracef("%s (Tarvon engine) is shutting down...", QZ.app_name.c_str());
  TVE->trace_uninstall_callback();
  qz_tvc_unload_all_plugins();
  // Those that the scenes' scripts loaded are stopped, terminated and destroyed once, as the SDK's own just were.
  TVE->unload_all_plugins();
  TVE->cleanup();
  qz_tracef("%s (Tarvon engine) shutdown ok.", QZ.app_name.c_str());
  TVE->cleanup_traces();
  TVE = nullptr;
}

}  // namespace

int qz_init() {
  note_display_server();
  find_app_dir();
  qz_demolist_init();
  tvc::x11::init();
  qz_tve_init();
  qz_shmem_init();
  return 1;
}

int qz_terminate() {
  qz_drop_prepared_display();
  qz_zip_assets_terminate();
  qz_shmem_terminate();
  qz_tve_terminate();
  qz_demolist_kill();
  return 1;
}

const char* qz_get_app_dir() {
  if (QZ.app_dir.empty()) find_app_dir();
  return QZ.app_dir.c_str();
}
