#include "host/config_files.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "core/render/context_requests.h"
#include "core/runtime/files.h"
#include "core/runtime/log.h"
#include "core/runtime/xml.h"
#include "host/messages.h"
#include "host/whole_files.h"

namespace host {
namespace {

using S = HostSettings;
using tinyxml2::XML_SUCCESS;
using tinyxml2::XMLAttribute;
using tinyxml2::XMLElement;
using tvc::utils::format;

constexpr const char* kConfFile = "conf.xml";
constexpr const char* kInit0File = "init0.xml";

// --- The kinds of key. One answers false for a value that it cannot use, which leaves its setting alone.

template <auto Field>
bool text(S& s, const XMLAttribute& key) {
  s.*Field = key.Value();
  return true;
}

/// The text without the blanks around it, and without a '+' that begins the number.
std::string_view number_text(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
  text = text.substr(0, text.find_last_not_of(kBlanks) + 1);
  if (text.starts_with('+')) text.remove_prefix(1);
  return text;
}

/// A whole number that fills the text but for blanks around it, and whether the text is one too large for an int.
/// The XML library's reading takes the digits that begin the text and wraps a large number: "4294967396" read 100.
std::optional<int> whole_number(std::string_view text, bool* too_large = nullptr) {
  text = number_text(text);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  const bool whole = end == text.data() + text.size();
  if (too_large) *too_large = whole && error == std::errc::result_out_of_range;
  return whole && error == std::errc() ? std::optional(value) : std::nullopt;
}

template <bool (*Apply)(S&, int)>
bool integer(S& s, const XMLAttribute& key) {
  const std::optional<int> value = whole_number(key.Value());
  return value && Apply(s, *value);
}

/// For a `bool`, anything but 0 is true.
template <auto Field>
bool any(S& s, int value) {
  s.*Field = value;
  return true;
}

/// A flag is on for 1 and off for any other value, which is named, since 0 or 1 is what it takes.
template <auto Field>
bool is_one(S& s, int value) {
  s.*Field = value == 1;
  return value == 0 || value == 1;
}

template <auto Field>
bool not_negative(S& s, int value) {
  if (value >= 0) s.*Field = value;
  return value >= 0;
}

template <auto Field>
bool positive(S& s, int value) {
  if (value > 0) s.*Field = value;
  return value > 0;
}

template <auto Field, int Lowest, int Highest>
bool within(S& s, int value) {
  const bool taken = value >= Lowest && value <= Highest;
  if (taken) s.*Field = value;
  return taken;
}

template <auto Field>
bool zero_or_one(S& s, int value) {
  const bool taken = value == 0 || value == 1;
  s.*Field = taken ? value : S::kNotGiven;
  return taken;
}

/// Any whole number forces the mode, which is full screen for 1 alone.
bool fullscreen(S& s, int value) {
  s.fullscreen = value == 1;
  s.fullscreen_forced = true;
  return value == 0 || value == 1;
}

bool duration(S& s, int value) {
  if (value < 0) return false;
  s.benchmark_duration_ms = value;
  s.benchmark = value > 0;
  return true;
}

/// As a whole number is read: the XML library's reading would take "1.5x" as 1.5.
bool dpi_scale(S& s, const XMLAttribute& key) {
  const std::string_view text = number_text(key.Value());
  float scale = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
  const bool taken = error == std::errc() && end == text.data() + text.size() && std::isfinite(scale) && scale > 0;
  if (taken) s.dpi_scale = scale;
  return taken;
}

bool python2_home(S& s, const XMLAttribute& key) {
  s.python2.home = key.Value();
  return true;
}

// --- The keys. Of two for one setting, the later wins.

struct Key {
  const char* name;
  bool (*apply)(S&, const XMLAttribute&);
  const char* expected = nullptr;  ///< the values that the key takes, where a line names them
};

constexpr const char* kFlag = "0 or 1";

constexpr Key kConfKeys[] = {
    {"enable_window_offsets", integer<any<&S::window_offsets_enabled>>},
    {"window_offset_x", integer<any<&S::window_offset_x>>},
    {"window_offset_y", integer<any<&S::window_offset_y>>},
    {"lts", [](S& s, const XMLAttribute& key) { return key.QueryInt64Value(&s.lts) == XML_SUCCESS; }},
};

constexpr Key kInit0Keys[] = {
    {"default_scene", text<&S::default_scene>},
    {"error_scene", text<&S::error_scene>},
    {"demofile", text<&S::demofile>},
    {"demofile_abs_path", integer<is_one<&S::demofile_abs_path>>, kFlag},
    {"demo_dylib_filename", text<&S::demo_dylib_filename>},
    {"demo_dylib_name", text<&S::demo_dylib_name>},
    {"app_icon", text<&S::app_icon_filename>},
    {"x_display_name", text<&S::x_display_name>},
    {"logfile_suffix", text<&S::logfile_suffix>},
    {"windows_log_file_in_user_temp_folder", integer<is_one<&S::log_file_in_temp_folder>>, kFlag},
    {"python_home", python2_home},
    {"python2_home", python2_home},
    {"python3_home",
     [](S& s, const XMLAttribute& key) {
       s.python3(8).home = key.Value();
       return true;
     }},
    {"enable_traces", integer<is_one<&S::traces_enabled>>, kFlag},
    {"menu_bar", integer<is_one<&S::menu_bar>>, kFlag},
    {"tcpip_server", integer<is_one<&S::start_tcpip_server>>, kFlag},
    {"opengl_check_major", integer<any<&S::opengl_check_major>>},
    {"opengl_check_minor", integer<any<&S::opengl_check_minor>>},
    {"enable_window_offsets", integer<any<&S::window_offsets_enabled>>},
    {"window_offset_x", integer<not_negative<&S::window_offset_x>>, "a whole number from 0 to 2147483647"},
    {"window_offset_y", integer<not_negative<&S::window_offset_y>>, "a whole number from 0 to 2147483647"},
    {"dpi_scale", dpi_scale, "a number above 0"},
    {"width", integer<positive<&S::width_override>>, "a whole number from 1 to 2147483647"},
    {"height", integer<positive<&S::height_override>>, "a whole number from 1 to 2147483647"},
    {"menubar", integer<is_one<&S::menu_bar>>, kFlag},
    {"fullscreen", integer<fullscreen>, kFlag},
    {"sw_renderer", integer<zero_or_one<&S::sw_renderer>>, kFlag},
    {"gl_version_major", integer<within<&S::gl_version_major, 1, tvc::kOpenGlNewestMajor>>, "1 to 4"},
    {"gl_version_minor", integer<within<&S::gl_version_minor, 0, tvc::kOpenGlNewestMinor>>, "0 to 6"},
    {"gl_core_profile", integer<zero_or_one<&S::gl_core_profile>>, kFlag},
    {"gl_debug_profile", integer<zero_or_one<&S::gl_debug_profile>>, kFlag},
    {"gl_forward_compatible", integer<zero_or_one<&S::gl_forward_compatible>>, kFlag},
    {"gl_context_no_error", integer<zero_or_one<&S::gl_context_no_error>>, kFlag},
    {"gl_context_robustness", integer<zero_or_one<&S::gl_context_robustness>>, kFlag},
    {"gl_context_release_none", integer<zero_or_one<&S::gl_context_release_none>>, kFlag},
    {"amd_discrete_gpu", integer<is_one<&S::high_performance_gpu>>, kFlag},
    {"glinfo", integer<is_one<&S::glinfo>>, kFlag},
    {"benchmark_duration_ms", integer<duration>, "a whole number from 0 to 2147483647"},
    {"benchmark_log_score", integer<is_one<&S::benchmark_log_score>>, kFlag},
    {"log_framerate", integer<is_one<&S::log_framerate>>, kFlag},
    {"check_version", integer<is_one<&S::check_version>>, kFlag},
    {"check_opengl_support", integer<is_one<&S::check_opengl_support>>, kFlag},
    {"disable_quit_button", integer<is_one<&S::disable_quit_button>>, kFlag},
    {"append_date_to_log_file", integer<is_one<&S::append_date_to_log_file>>, kFlag},
};

/// The mistakes are named by `report`, when it is given.
void apply_keys(std::span<const Key> keys, const XMLElement& root, S& settings,
                void (*report)(std::string_view) = nullptr) {
  for (const Key& key : keys) {
    const XMLAttribute* attribute = root.FindAttribute(key.name);
    if (!attribute || key.apply(settings, *attribute) || !report) continue;
    bool too_large = false;
    whole_number(attribute->Value(), &too_large);
    const char* expected = key.expected ? key.expected
                           : too_large  ? "past -2147483648 to 2147483647, the whole numbers that a setting holds"
                                        : "a whole number";
    report(format("%s - bad value for %s: \"%s\" (%s)", kInit0File, key.name, attribute->Value(), expected));
  }
}

/// "python3_7_home" to "python3_14_home", and the same with "_rel".
std::optional<std::pair<int, bool>> python3_home_key(std::string_view name) {
  for (int minor = S::kFirstPython3; minor <= S::kLastPython3; ++minor) {
    const std::string home = format("python3_%d_home", minor);
    if (name == home) return std::pair(minor, false);
    if (name == home + "_rel") return std::pair(minor, true);
  }
  return std::nullopt;
}

void apply_init0_keys(const XMLElement& root, S& settings) {
  const int minor_before = settings.gl_version_minor;
  apply_keys(kInit0Keys, root, settings, host_report_failure);
  // Each number fits a version that exists on its own; given together, they are one version, as the switches are.
  const XMLAttribute* major = root.FindAttribute("gl_version_major");
  const XMLAttribute* minor = root.FindAttribute("gl_version_minor");
  const auto taken = [](const XMLAttribute* key, int field) { return key && whole_number(key->Value()) == field; };
  if (taken(major, settings.gl_version_major) && taken(minor, settings.gl_version_minor) &&
      !tvc::opengl_version_exists(settings.gl_version_major, settings.gl_version_minor)) {
    host_report_failure(
        format("%s - bad value for gl_version_minor: \"%s\" (%s)", kInit0File, minor->Value(),
               tvc::opengl_missing_version_text(settings.gl_version_major, settings.gl_version_minor).c_str()));
    settings.gl_version_minor = minor_before;
  }
  for (const XMLAttribute* attribute = root.FirstAttribute(); attribute; attribute = attribute->Next()) {
    const std::string_view name = attribute->Name();
    if (const auto python3 = python3_home_key(name)) {
      PythonSettings& version = settings.python3(python3->first);
      (python3->second ? version.home_rel : version.home) = attribute->Value();
    } else if (std::ranges::none_of(kInit0Keys, [&](const Key& key) { return name == key.name; })) {
      host_report_failure(format("%s - unknown setting %s=\"%s\" (docs/tarvon.md lists the settings)", kInit0File,
                                 attribute->Name(), attribute->Value()));
    }
  }
}

// --- The files

struct FileKind {
  const char* parser;
  const char* syntax_error;
  std::string_view root;
  std::string_view other_root;
  void (*apply)(const XMLElement& root, S&);
  void (*report)(const std::string& problem);
  bool written_by_the_program = false;  ///< so that it does not exist before the first run ends
};

constexpr FileKind kConf{
    .parser = "XML config file parser",
    .syntax_error = "XML config file parser",
    .root = "vantorel_config",
    .other_root = "vantorel_config",
    .apply = [](const XMLElement& root, S& settings) { apply_keys(kConfKeys, root, settings); },
    // The program writes the file anew at the end, and names it there when it cannot: the log alone has what it read.
    .report =
        [](const std::string& problem) {
          const tvc::ConsoleQuiet quiet;
          tvc::tracef_error("%s", problem.c_str());
        },
    .written_by_the_program = true,
};

constexpr FileKind kInit0{
    .parser = "XML init0 file parser",
    .syntax_error = "XML init0 file parser ERROR",
    .root = "tarvon_init",
    .other_root = "vantorel_init",
    .apply = apply_init0_keys,
    .report = [](const std::string& problem) { host_report_failure(problem); },
};

/// `path` names the file in each line, which the user has to find to mend it.
bool parse(const FileKind& kind, const std::string& text, S& settings, const std::string& path) {
  tinyxml2::XMLDocument document;
  if (const std::string excess = tvc::utils::xml_attribute_excess(text); !excess.empty()) {
    kind.report(format("%s - the file %s has %s. Loading aborted.", kind.parser, path.c_str(), excess.c_str()));
  } else if (document.Parse(text.c_str()) != XML_SUCCESS) {
    const char* reason = *document.ErrorStr() ? document.ErrorStr() : "the xml config file has some syntax errors...";
    kind.report(format("%s - %s: %s", kind.syntax_error, path.c_str(), reason));
  } else if (const XMLElement* root = document.RootElement(); !root) {
    kind.report(format("%s - unable to find the root element <%s> in %s. Loading aborted.", kind.parser,
                       kind.other_root.data(), path.c_str()));
  } else if (root->Name() != kind.root && root->Name() != kind.other_root) {
    kind.report(format("%s - the root element of %s must be <%s>. Loading aborted.", kind.parser, path.c_str(),
                       kind.root.data()));
  } else {
    kind.apply(*root, settings);
    return true;
  }
  return false;
}

void load(const FileKind& kind, const std::string& path, S& settings) {
  std::error_code unknown;
  if (const auto text = tvc::utils::file_text_read(path)) {
    parse(kind, *text, settings, path);
  } else if (kind.written_by_the_program && !std::filesystem::exists(path, unknown) && !unknown) {
    tvc::tracef_debug("Configuration file - %s does not exist yet. The defaults stay.", path.c_str());
  } else {
    kind.report(format("Configuration file - unable to open the file %s. Loading aborted.", path.c_str()));
  }
}

}  // namespace

void host_load_config_files(const std::string& directory, HostSettings& settings) {
  load(kConf, directory + kConfFile, settings);
  load(kInit0, directory + kInit0File, settings);
}

bool host_parse_conf_xml(const std::string& text, HostSettings& settings) {
  return parse(kConf, text, settings, kConfFile);
}

bool host_parse_init0_xml(const std::string& text, HostSettings& settings) {
  return parse(kInit0, text, settings, kInit0File);
}

bool host_write_conf_xml(const std::string& directory, const HostSettings& settings) {
  const std::string path = directory + kConfFile;
  const std::string text = format(
      "<?xml version=\"1.0\"?>\n<vantorel_config \n"
      "\t\tenable_window_offsets=\"%d\"\n"
      "\t\twindow_offset_x=\"%d\"\n"
      "\t\twindow_offset_y=\"%d\"\n"
      "\t\tlts=\"%ld\"\n/>",
      settings.window_offsets_enabled, settings.window_offset_x, settings.window_offset_y, settings.lts);
  // Most runs end with the settings that they began with, and replacing a file costs the file system far more than
  // reading it.
  if (tvc::utils::file_text_read(path) == text || replace_file(path, text)) return true;
  host_report_failure(format("Unable to write %s: %s", path.c_str(), std::strerror(errno)));
  return false;
}

void host_clamp_lts(HostSettings& settings) {
  if (settings.check_version) settings.lts = std::min<std::int64_t>(settings.lts, std::time(nullptr));
}

}  // namespace host
