// Tarvon Player: start-up and shutdown. The exit status is 1 when no demo could be shown or its score row could not
// be written, and otherwise 0.

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <span>
#include <string>
#include <utility>

#include "core/render/shader_check/shader_check.h"
#include "core/runtime/desktop.h"
#include "core/runtime/files.h"
#include "core/runtime/log.h"
#include "core/runtime/plugin.h"
#include "core/runtime/process.h"
#include "core/runtime/stop_signals.h"
#include "core/runtime/system.h"
#include "engine/core/about.h"
#include "engine/core/script_watch.h"
#include "engine/host_api/desktop.h"
#include "host/command_line.h"
#include "host/config_files.h"
#include "host/messages.h"
#include "host/player.h"
#include "host/plugins.h"

namespace host {
namespace {

namespace utils = tvc::utils;
using utils::format;

std::string_view display_server() { return utils::view(std::getenv("XDG_SESSION_TYPE")); }

void host_create_engine(tve::AppEngine& engine, const std::string& command_line) {
  engine.setVersion(about::kMajor, about::kMinor, about::kPatch, about::kBuild);
  engine.setBuildDate(__DATE__ "@" __TIME__);
  engine.set_app_name(about::kFamily);
  engine.set_xml_root_node_name("vantorel");
  engine.set_scripting_module_lib_prefix("tv_");
  engine.set_command_line(command_line.c_str());
}

void read_settings(Host& host, const std::string& switches) {
  HostSettings& settings = host.settings;
  host_load_config_files(host.app_directory, settings);
  host.display_is_x11 = display_server().starts_with("x11");
  // A Wayland compositor scales X windows by itself.
  if (display_server().starts_with("wayland")) settings.dpi_scale = 1;
  host_parse_options(switches, settings);
  host_clamp_lts(settings);
  if (settings.glinfo) settings.fullscreen = false;
}

void host_init_log_file(Host& host) {
  const HostSettings& settings = host.settings;
  // This platform names no temporary folder, which leaves the working directory.
  const std::string directory = settings.log_file_in_temp_folder ? "" : host.app_directory;
  const std::string date = settings.append_date_to_log_file ? "." + utils::date_to_str_v1() : "";
  host.log_file_path = directory + "_tarvon_log" + settings.logfile_suffix + date + ".txt";
  host.engine.init_traces(host.log_file_path.c_str(), settings.trace_level, settings.traces_enabled);
  host.engine.send_traces_to_terminal(settings.console_output);
  host.engine.traces_set_header_type(settings.traces_header_type);
}

void trace_banner(tve::AppEngine& engine) {
  engine.tracef("%s v%s", about::kName, about::version().c_str());
  engine.tracef("Build date: %s", engine.getBuildDate());
  engine.trace(about::kDescription);
  engine.trace(about::kNotice);
  if (*tve::about::kHomeUrl) engine.tracef("Homepage: %s", tve::about::kHomeUrl);
  if (*tve::about::kChatUrl) engine.tracef("Discord server: %s", tve::about::kChatUrl);
  engine.tracef("%s is starting up...", about::kName);
  if (getuid() == 0) engine.tracef("%s is launched with admin (root) rights.", about::kName);
}

const char* hw_platform() {
  if (utils::get_platform_type() == utils::kPlatformRaspberryPi) return "Raspberry Pi";
  return utils::get_platform_type() == utils::kPlatformSprocketBoard ? "Sprocket Board" : "PC";
}

void host_report_platform(Host& host, const std::string& command_line) {
  tve::AppEngine& engine = host.engine;
  engine.tracef("%s home directory: %s", about::kFamily, host.app_directory.c_str());
  engine.set_hw_platform(hw_platform());
  engine.tracef("HW platform type: %s", hw_platform());
  engine.tracef("%s information:", utils::get_platform_name());
  engine.tracef("- sysname: %s", utils::get_linux_sysname());
  engine.tracef("- release: %s", utils::get_linux_release());
  engine.tracef("- version: %s", utils::get_linux_version());
  engine.tracef("- machine: %s", utils::get_linux_machine());
  if (!display_server().empty()) engine.tracef("display server detected: %s", display_server().data());
  host.sw_platform =
      format("%s %s %d-bit", utils::get_platform_name(), utils::get_linux_release(), utils::get_platform_bitness());
  engine.set_platform_name(host.sw_platform.c_str());
  engine.tracef("SW platform type: %s", host.sw_platform.c_str());
  engine.tracef("Command line: %s", command_line.c_str());
}

/// False when OpenGL is known to be older than the settings require.
bool host_check_opengl_support(const HostSettings& settings) {
  const int required_major = settings.opengl_check_major;
  const int required_minor = std::max(settings.opengl_check_minor, 0);
  int major = 0, minor = 0;
  if (required_major <= 0 || !utils::check_opengl_support(&major, &minor)) return true;
  if (std::pair(major, minor) >= std::pair(required_major, required_minor)) return true;

  const std::string advice =
      major == 1 ? format(
                       "OpenGL 1.x means that graphics drivers are probably not installed.\n\r"
                       "Try to update your graphics drivers and restart this application (OpenGL %d.%d required).",
                       required_major, required_minor)
                 : format("This application requires at least OpenGL %d.%d.", required_major, required_minor);
  host_show_error(settings, format("OpenGL %d.%d detected.\n\r%s\n\rBye!", major, minor, advice.c_str()), "[Tarvon]");
  return false;
}

void host_set_app_directories(Host& host) {
  const std::string libraries = host.app_directory + "libs/";
  host.engine.set_app_directory(host.app_directory.c_str());
  host.engine.set_scripting_libs_directory(libraries.c_str());
  host.engine.tracef("App directory: %s", host.app_directory.c_str());
  host.engine.tracef("Scripting libs directory: %s", libraries.c_str());
}

void prepare_engine(Host& host) {
  tve::AppEngine& engine = host.engine;
  host_set_plugin_search_path(engine);
  host_set_python_paths(engine, host.settings);
  host_set_app_directories(host);
  // The GPU monitor runs on from one demo to the next.
  if (tvc::Plugin* monitor = engine.gpumon_get_plugin()) monitor->stop_enable(false);
  engine.set_forced_buffer_object_usage(host.settings.vbo_usage, host.settings.ibo_usage);
  engine.set_lua_scripts_share_state(false);
}

bool play(Host& host, const std::string& command_line) {
  if (!host.engine.init()) {
    host_report_failure("Unable to start the engine.");
    return false;
  }
  host_report_platform(host, command_line);
  if (!host_check_opengl_support(host.settings)) return false;
  prepare_engine(host);
  Player player(host);
  return player.host_select_demo() && player.host_main_loop() && !host.has_failed();
}

/// The row was written as the run finished; the box waits for the user. False when the row could not be written. A run
/// that a limit of frames ended has its score as one that a duration ended.
bool host_show_score_box(const Host& host) {
  const HostSettings& settings = host.settings;
  if (!host.score) return true;
  const bool recorded =
      !settings.benchmark_log_score ||
      (host.score_row ? *host.score_row
                      : host_write_scores_csv(host.app_directory, *host.score, settings, host.sw_platform) != 0);
  if (settings.benchmark_display_score_box) host_show_message(settings, score_text(*host.score));
  return recorded;
}

void host_shutdown(Host& host) {
  tve::AppEngine& engine = host.engine;
  engine.tracef("Stopping %s...", about::kName);
  engine.log_messages_free();
  engine.python_plugins_unload();
  engine.gpumon_kill_plugin();
  // The driver takes down all that it made for the screen, thread by thread, when the connection that it draws on
  // closes; the end of the process does that at once.
  if (utils::kProcessEndsAtOnce) {
    host.render_displays.leave_all_open();
  } else {
    host.render_displays.close_all();
  }
  if (host.x_display) {
    engine.tracef_debug("Closing  X display...");
    tve_utils_x11_set_global_display(nullptr);
    host.x_display.reset();
    engine.tracef_debug("X display closed.");
  }
  engine.stop_all_plugins();
  engine.cleanup();
  engine.tracef("Exit from %s.", about::kName);
  engine.cleanup_traces();
  host_write_conf_xml(host.app_directory, host.settings);
}

/// The end of a run whose window's script is stuck where no interruption reaches: taken on the thread that watches the
/// scripts, while the script's thread never comes back and the main thread waits for it. What the usual end writes is
/// written from here, and the run fails. Nothing is done once the usual end has begun.
void host_last_step(Host& host) {
  const std::unique_lock lock(host.end_mutex);
  if (host.ending) return;
  const HostSettings& settings = host.settings;
  // A finished run's row was written as it finished.
  if (!host.score && host.score_of_ended_frames) {
    if (const std::optional<Score> score = host.score_of_ended_frames()) {
      host.engine.trace(score_line(*score).c_str());
      if (settings.benchmark_log_score) host_write_scores_csv(host.app_directory, *score, settings, host.sw_platform);
    }
  }
  // The end kills the commands that the stuck script waits for, and what the script then logs would follow this.
  host.engine.trace_last((std::string("Exit from ") + about::kName + ".").c_str());
  host.engine.cleanup_traces();
  host_write_conf_xml(host.app_directory, host.settings);
  // Unless the script is stuck in a write to it.
  if (ftrylockfile(stderr) == 0) {
    std::fprintf(stderr, "tarvon: A script is stuck where no interruption reaches: the run ends at once%s.\n",
                 host_log_pointer(host.log_file_path).c_str());
    funlockfile(stderr);
  }
  // The stuck script may be in a library that a demo loaded, which stays, or hold a standard stream.
  utils::end_process_past_a_stuck_thread(EXIT_FAILURE);
}

int run(std::span<const char* const> arguments) {
  Host host;
  const std::string command_line = host_join_command_line(arguments);
  const std::string switches = host_join_command_line(arguments.subspan(!arguments.empty()));
  host_parse_early_options(switches, host.settings);
  if (host.settings.help_requested) {
    host_print_usage();
    return EXIT_SUCCESS;
  }

  for (const std::string& mistake : host_switch_mistakes(switches)) host_report_failure(mistake);

  tvc::x11::init();
  host.app_directory = utils::get_app_directory();
  host_create_engine(host.engine, command_line);
  read_settings(host, switches);
  host_init_log_file(host);
  trace_banner(host.engine);

  tve::ScriptWatch::set_last_step([&host] { host_last_step(host); });
  const bool succeeded = play(host, command_line);
  // Of a demo that ended before its first frame. A failure has told its own line.
  if (succeeded) tvc::LogMgr::get()->get_default_log()->release_errors();
  {
    const std::scoped_lock lock(host.end_mutex);
    host.ending = true;
  }
  tve::ScriptWatch::set_last_step({});
  const bool recorded = host_show_score_box(host);
  host_shutdown(host);
  return succeeded && recorded ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace
}  // namespace host

int main(int argc, char** argv) {
  tvc::utils::open_missing_standard_streams();
  tvc::utils::start_keeping_commands();
  tvc::start_glsl_judges();
  // Files, switches and scripts write their numbers with a point in every country.
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  tvc::stop_signals::install();
  // What the engine decides on its own, such as a texture it cannot find, reaches the user where a failure does.
  tvc::LogMgr::get()->get_default_log()->echo_errors("tarvon: ");
  tvc::utils::end_process(host::run({argv, argv + argc}));
}
