#include "host/command_line.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <utility>

#include "core/render/context_requests.h"
#include "core/render/renderer_types.h"
#include "engine/core/about.h"
#include "host/about.h"
#include "host/messages.h"

namespace host {
namespace {

using S = HostSettings;

/// What follows the name of a switch, up to the end of the line.
struct Value {
  /// A number that fills the whole word, and nothing when there is none or more follows it.
  template <typename T = int>
  std::optional<T> number() const {
    std::string_view digits = word();
    if (digits.starts_with('+')) digits.remove_prefix(1);
    T value{};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    const bool read = error == std::errc() && end == digits.data() + digits.size();
    return read && std::isfinite(value) ? std::optional(value) : std::nullopt;
  }

  std::string_view word() const {
    std::string_view rest = text.starts_with('=') ? text.substr(1) : std::string_view();
    return tvc::utils::take_until(rest, ' ');
  }

  std::string_view until_quote() const { return text.substr(0, text.find('"')); }

  std::string_view text;
};

/// How a switch takes the value that follows its name. A switch that answers kBadValue has changed nothing, but for
/// /msaa: a number of samples that it cannot use, or none, turns multisampling off.
struct Taken {
  enum Kind { kYes, kBadValue, kNoValueNeeded };

  constexpr Taken(Kind kind, const char* expected = nullptr) : kind(kind), expected(expected) {}
  constexpr bool operator==(Kind other) const { return kind == other; }

  Kind kind;
  const char* expected;  ///< For a bad number, the numbers that the switch takes; null where the docs tell them.
};

Taken taken_if(bool good, const char* expected = nullptr) {
  return good ? Taken::kYes : Taken(Taken::kBadValue, expected);
}

/// "1 to 4", or "a whole number from 0 to 2147483647" where the end is that of the number's type.
template <typename T, T Lowest, T Highest>
const char* numbers_from() {
  static const std::string text = [] {
    const std::string range = std::to_string(Lowest) + " to " + std::to_string(Highest);
    const bool to_the_end = Highest == std::numeric_limits<T>::max() || Highest == INT32_MAX;
    return to_the_end              ? "a whole number from " + range
           : Highest == Lowest + 1 ? std::to_string(Lowest) + " or " + std::to_string(Highest)
                                   : range;
  }();
  return text.c_str();
}

// --- The forms of a switch

template <auto Field, bool On = true>
Taken flag(S& s, Value value) {
  s.*Field = On;
  return value.word().empty() ? Taken::kYes : Taken::kNoValueNeeded;
}

template <auto Field>
using FieldType = std::remove_reference_t<decltype(std::declval<S&>().*Field)>;

/// A number from `Lowest` to `Highest`; one outside that range changes nothing.
template <auto Field, FieldType<Field> Lowest = std::numeric_limits<FieldType<Field>>::lowest(),
          FieldType<Field> Highest = std::numeric_limits<FieldType<Field>>::max()>
Taken number(S& s, Value value) {
  const auto read = value.number<FieldType<Field>>();
  const bool taken = read && *read >= Lowest && *read <= Highest;
  if (taken) s.*Field = *read;
  return taken_if(taken, numbers_from<FieldType<Field>, Lowest, Highest>());
}

/// A number above 0, and one that its type holds.
template <auto Field>
Taken positive(S& s, Value value) {
  const auto read = value.number<FieldType<Field>>();
  const bool taken = read && *read > 0;
  if (taken) s.*Field = *read;
  return taken_if(taken, "a number above 0");
}

/// A missing number reads as 0.
std::optional<int> number_or_zero(Value value) { return value.word().empty() ? 0 : value.number(); }

template <auto Field>
Taken non_zero(S& s, Value value) {
  const auto read = number_or_zero(value);
  if (read) s.*Field = *read != 0;
  return taken_if(read.has_value(), numbers_from<int, INT_MIN, INT_MAX>());
}

/// A missing number reads as 0, and one outside the range is dropped.
template <auto Field, int Lowest, int Highest = INT32_MAX>
Taken within(S& s, Value value) {
  const auto given = number_or_zero(value);
  const bool taken = given && *given >= Lowest && *given <= Highest;
  if (taken) s.*Field = *given;
  return taken_if(taken, numbers_from<int, Lowest, Highest>());
}

template <auto Field>
Taken word(S& s, Value value) {
  if (value.word().empty()) return Taken::kBadValue;
  s.*Field = value.word();
  return Taken::kYes;
}

/// Whether the word ends with the quote that closes `quoted`, which begins `text`: a value without its closing quote
/// runs to the end of the line.
bool closed_in_time(std::string_view text, std::string_view quoted) {
  const std::string_view after = text.substr(std::min(quoted.size() + 1, text.size()));
  return after.empty() || after.starts_with(' ');
}

/// For a name that ends with the opening quote.
template <auto Field>
Taken text(S& s, Value value) {
  const std::string_view quoted = value.until_quote();
  if (!closed_in_time(value.text, quoted)) return Taken::kBadValue;
  s.*Field = quoted;
  return Taken::kYes;
}

/// For a name that ends with '=': the next character is taken for the opening quote.
std::string_view quoted_text(Value value) { return Value{value.text.substr(!value.text.empty())}.until_quote(); }

/// The quoted text, or nothing when more follows its closing quote in the same word.
std::optional<std::string_view> quoted_word(Value value) {
  const std::string_view quoted = quoted_text(value);
  if (!closed_in_time(value.text.substr(!value.text.empty()), quoted)) return std::nullopt;
  return quoted;
}

Taken set_quoted(std::string& field, Value value) {
  const auto quoted = quoted_word(value);
  if (quoted) field = *quoted;
  return taken_if(quoted.has_value());
}

template <auto Field>
Taken quoted(S& s, Value value) {
  return set_quoted(s.*Field, value);
}

template <auto Size, auto Override>
Taken size(S& s, Value value) {
  const Taken taken = number<Size, 1>(s, value);
  if (taken == Taken::kYes) s.*Override = s.*Size;
  return taken;
}

template <auto Field>
Taken offset(S& s, Value value) {
  const Taken taken = number<Field>(s, value);
  if (taken == Taken::kYes) s.window_offsets_enabled = true;
  return taken;
}

template <bool On>
Taken fullscreen(S& s, Value value) {
  s.fullscreen = On;
  s.fullscreen_forced = true;
  return value.word().empty() ? Taken::kYes : Taken::kNoValueNeeded;
}

/// 0 or 1; without a number, the choice goes back to the scene.
Taken sw_renderer(S& s, Value value) {
  if (value.word().empty()) {
    s.sw_renderer = S::kNotGiven;
    return Taken::kYes;
  }
  return within<&S::sw_renderer, 0, 1>(s, value);
}

/// 2, 4 and 8 samples, and 0 or 1 for none. Any other number, and a missing one, is named and is off all the same.
Taken msaa(S& s, Value value) {
  constexpr const char* kSamples = "0, 1, 2, 4 or 8";
  const std::optional<int> samples = value.number();
  if (!samples && value.word().empty()) s.msaa = "Off";
  if (!samples) return Taken(Taken::kBadValue, kSamples);
  const bool multisampled = samples == 2 || samples == 4 || samples == 8;
  s.msaa = multisampled ? std::to_string(*samples) + "X MSAA" : "Off";
  return taken_if(multisampled || samples == 0 || samples == 1, kSamples);
}

Taken transparency(S& s, Value value) {
  const std::optional<int> given = number_or_zero(value);
  if (given) s.boxes_transparency = std::clamp(*given, 0, 255);
  return taken_if(given.has_value(), numbers_from<int, INT_MIN, INT_MAX>());
}

template <auto Field>
Taken buffer_usage(S& s, Value value) {
  constexpr std::pair<std::string_view, tvc::BUFFER_OBJECT_USAGE> kUsages[] = {
      {"GL_STATIC_DRAW", tvc::BUFFER_USAGE_STATIC_DRAW},   {"GL_STATIC_READ", tvc::BUFFER_USAGE_STATIC_READ},
      {"GL_DYNAMIC_DRAW", tvc::BUFFER_USAGE_DYNAMIC_DRAW}, {"GL_DYNAMIC_READ", tvc::BUFFER_USAGE_DYNAMIC_READ},
      {"GL_STREAM_DRAW", tvc::BUFFER_USAGE_STREAM_DRAW},   {"GL_STREAM_READ", tvc::BUFFER_USAGE_STREAM_READ},
  };
  for (const auto& [name, usage] : kUsages) {
    if (name != value.word()) continue;
    s.*Field = usage;
    return Taken::kYes;
  }
  return Taken::kBadValue;
}

Taken duration(S& s, Value value) {
  const Taken taken = number<&S::benchmark_duration_ms, 0>(s, value);
  if (taken == Taken::kYes) s.benchmark = s.benchmark_duration_ms > 0;
  return taken;
}

template <int Minor>
Taken no_python3(S& s, Value value) {
  s.python3(Minor).load = false;
  return value.word().empty() ? Taken::kYes : Taken::kNoValueNeeded;
}

// --- The switches, in the order in which they are tested

struct Switch {
  std::string_view name;
  Taken (*apply)(S&, Value);
};

constexpr Switch kEarlySwitches[] = {
    {"/help", flag<&S::help_requested>},
    {"/tl", within<&S::trace_level, 1, 4>},
    {"/notraces", flag<&S::traces_enabled, false>},
    {"/console_output", flag<&S::console_output>},
    {"/no_console_output", flag<&S::console_output, false>},
    {"/single_instance", flag<&S::single_instance>},
};

constexpr Switch kSwitches[] = {
    {"/nogui", flag<&S::gui, false>},
    {"/traces_header_type", number<&S::traces_header_type, 0, 2>},
    {"/clear_tracefile_at_demo_loading", non_zero<&S::clear_tracefile_at_demo_loading>},
    {"/windows_log_file_in_user_temp_folder", flag<&S::log_file_in_temp_folder>},
    {"/renderer_options=\"", text<&S::renderer_options>},
    {"/demofile=\"", text<&S::demofile>},
    {"/demofile_abs_path", non_zero<&S::demofile_abs_path>},
    {"/width", size<&S::width, &S::width_override>},
    {"/height", size<&S::height, &S::height_override>},
    {"/osx_hdpi", flag<&S::osx_hdpi>},
    {"/disable_joystick", flag<&S::joystick, false>},
    {"/disable_dpi_awareness", flag<&S::dpi_awareness, false>},
    {"/log_temperature", flag<&S::log_temperature>},
    {"/polling_interval_micro_sec", number<&S::polling_interval_micro_sec>},
    {"/update_gpu_data", non_zero<&S::update_gpu_data>},
    {"/allow_screen_saver", flag<&S::allow_screen_saver>},
    {"/no_menubar", flag<&S::menu_bar, false>},
    {"/fullscreen", fullscreen<true>},
    {"/nofullscreen", fullscreen<false>},
    {"/benchmark", flag<&S::benchmark>},
    {"/scripting_error_level_high", flag<&S::scripting_error_level_high>},
    {"/sw_renderer", sw_renderer},
    {"/x_offset", offset<&S::window_offset_x>},
    {"/y_offset", offset<&S::window_offset_y>},
    {"/antialiasing", msaa},
    {"/msaa", msaa},
    {"/start_tcpip_server", flag<&S::start_tcpip_server>},
    {"/threaded_rendering", flag<&S::threaded_rendering>},
    {"/print_num_frames_console", flag<&S::print_num_frames_console>},
    {"/amd_no_discrete_gpu", flag<&S::high_performance_gpu, false>},
    {"/no_high_performance_gpu", flag<&S::high_performance_gpu, false>},
    {"/glinfo", flag<&S::glinfo>},
    {"/noglinfo", flag<&S::glinfo, false>},
    {"/glmajor", within<&S::gl_version_major, 1, tvc::kOpenGlNewestMajor>},
    {"/glminor", within<&S::gl_version_minor, 0, tvc::kOpenGlNewestMinor>},
    {"/gl_core_profile", within<&S::gl_core_profile, 0, 1>},
    {"/gl_debug_profile", within<&S::gl_debug_profile, 0, 1>},
    {"/gl_forward_compatible", within<&S::gl_forward_compatible, 0, 1>},
    {"/gl_context_no_error", within<&S::gl_context_no_error, 0, 1>},
    {"/gl_context_robustness", within<&S::gl_context_robustness, 0, 1>},
    {"/gl_context_release_none", within<&S::gl_context_release_none, 0, 1>},
    {"/gl_color_bits", within<&S::gl_color_bits, 1>},
    {"/gl_depth_bits", within<&S::gl_depth_bits, 1>},
    {"/boxes_transparency", transparency},
    {"/x_display_name", word<&S::x_display_name>},
    {"/tess_level_outer", within<&S::tess_level_outer, 1, 64>},
    {"/tess_level_inner", within<&S::tess_level_inner, 1, 64>},
    {"/vbo_usage", buffer_usage<&S::vbo_usage>},
    {"/ibo_usage", buffer_usage<&S::ibo_usage>},
    {"/benchmark_duration_ms", duration},
    {"/benchmark_log_score", flag<&S::benchmark_log_score>},
    {"/benchmark_display_score_box", flag<&S::benchmark_display_score_box>},
    {"/disable_opengl_support_check", flag<&S::check_opengl_support, false>},
    {"/noload_plugin_opencl", flag<&S::load_opencl, false>},
    {"/noload_plugin_physx3", flag<&S::load_physx3, false>},
    {"/noload_plugin_python27",
     [](S& s, Value value) -> Taken {
       s.python2.load = false;
       return value.word().empty() ? Taken::kYes : Taken::kNoValueNeeded;
     }},
    {"/noload_plugin_python37", no_python3<7>},
    {"/noload_plugin_python3_8", no_python3<8>},
    {"/noload_plugin_python3_9", no_python3<9>},
    {"/noload_plugin_python3_10", no_python3<10>},
    {"/noload_plugin_python3_11", no_python3<11>},
    {"/noload_plugin_fbx", flag<&S::load_fbx, false>},
    {"/log_framerate", flag<&S::log_framerate>},
    {"/no_online_check", flag<&S::check_version, false>},
    {"/disable_quit_button", flag<&S::disable_quit_button>},
    {"/app_icon_filename=\"", text<&S::app_icon_filename>},
    {"/benchmark_screenshots_folder=\"", text<&S::benchmark_screenshots_folder>},
    {"/screenshot_at_demo_end", flag<&S::screenshot_at_demo_end>},
    {"/benchmark_max_frames", number<&S::benchmark_max_frames, 0>},
    {"/demo_dylib_filename=\"", text<&S::demo_dylib_filename>},
    {"/demo_dylib_name", word<&S::demo_dylib_name>},
    {"/append_date_to_log_file", flag<&S::append_date_to_log_file>},
    {"/logfile_suffix", word<&S::logfile_suffix>},
    {"/python2_home=", [](S& s, Value value) { return set_quoted(s.python2.home, value); }},
    {"/python3_home=", [](S& s, Value value) { return set_quoted(s.python3(8).home, value); }},
    {"/python3_path=", [](S& s, Value value) { return set_quoted(s.python3(8).path, value); }},
    {"/vulkan_instance_layers=", quoted<&S::vulkan_instance_layers>},
    {"/vulkan_instance_extensions=", quoted<&S::vulkan_instance_extensions>},
    {"/vulkan_device_layers=", quoted<&S::vulkan_device_layers>},
    {"/vulkan_device_extensions=", quoted<&S::vulkan_device_extensions>},
    {"/gpu_index", number<&S::gpu_index, 0>},
    {"/dpi_scale", positive<&S::dpi_scale>},
};

/// The last Python 3 whose folders have switches of their own.
constexpr int kLastPython3WithSwitches = 12;

/// "/python3_7_home=" to "/python3_12_path=".
std::string python3_switch(int minor, const char* folder) {
  return tvc::utils::format("/python3_%d_%s=", minor, folder);
}

/// The name of a switch without the '=' and the opening quote that it may end with.
std::string_view bare(std::string_view name) {
  if (name.ends_with('"')) name.remove_suffix(1);
  if (name.ends_with('=')) name.remove_suffix(1);
  return name;
}

/// Whether `name` is written as `known` is: the name of a flag or a number, that name with its '=', or the name of a
/// text with the opening quote that it asks for.
bool is_written_as(std::string_view name, std::string_view known) {
  if (known.ends_with('"')) return name == known;
  if (known.ends_with('=')) return name.size() == known.size() + 1 && name.starts_with(known) && name.ends_with('"');
  return name == known || (name.starts_with(known) && name.substr(known.size()) == "=");
}

/// The Python 3 folders' switches, whose values are always taken, make no entries of their own.
bool is_python3_switch(std::string_view name, bool (*matches)(std::string_view name, std::string_view known)) {
  for (int minor = S::kFirstPython3; minor <= kLastPython3WithSwitches; ++minor) {
    for (const char* folder : {"home", "home_rel", "path"}) {
      if (matches(name, python3_switch(minor, folder))) return true;
    }
  }
  return false;
}

template <typename Test>
const Switch* find_switch(Test test) {
  for (const std::span<const Switch> table :
       {std::span<const Switch>(kEarlySwitches), std::span<const Switch>(kSwitches)}) {
    if (const auto known = std::ranges::find_if(table, test); known != table.end()) return &*known;
  }
  return nullptr;
}

const Switch* switch_written_as(std::string_view name) {
  return find_switch([&](const Switch& known) { return is_written_as(name, known.name); });
}

/// Applies the switch `name` of the tables to `settings`.
Taken apply_switch(std::string_view name, S& settings, Value value) {
  return find_switch([&](const Switch& known) { return known.name == name; })->apply(settings, value);
}

/// A word of the command line, a value and its quotes included.
struct Word {
  std::string_view name;  ///< up to its '=', and the opening quote after that
  std::string_view text;
  size_t begin;  ///< where the word begins in the line
};

/// How `known`, which `word` is written as, takes the word's value.
Taken taken_by(const Switch& known, const Word& word) {
  S scratch;
  return known.apply(scratch, Value{word.text.substr(std::min(known.name.size(), word.text.size()))});
}

class CommandLine {
 public:
  explicit CommandLine(std::string_view line) : line_(line) {
    std::string names(line);  // the line with its values marked out: a folder in a path is no switch
    for (size_t equals = line.find('='); equals != line.npos;) {
      const bool quoted = line.substr(equals).starts_with("=\"");
      const size_t begin = equals + (quoted ? 2 : 1);
      const size_t end = std::min(line.find(quoted ? '"' : ' ', begin), line.size());
      names.replace(begin, end - begin, end - begin, kValueMark);
      equals = line.find('=', end);
    }
    for (size_t begin = names.find_first_not_of(' '); begin != names.npos;
         begin = names.find_first_not_of(' ', begin)) {
      const size_t end = std::min(names.find(' ', begin), names.size());
      const std::string_view word = line.substr(begin, end - begin);
      const size_t equals = std::min(word.find('='), word.size());
      const bool quoted = word.substr(equals).starts_with("=\"");
      words_.push_back({word.substr(0, equals + (equals < word.size()) + quoted), word, begin});
      begin = end;
    }
  }

  /// What follows `name` in the first word that is written as that switch.
  std::optional<Value> find(std::string_view name) const {
    for (const Word& word : words_) {
      if (is_written_as(word.name, name)) return Value{line_.substr(word.begin + name.size())};
    }
    return std::nullopt;
  }

  /// Whether a word names a longer switch that begins with `name` ("/benchmark_log_score" for "/benchmark"), with a
  /// value that it can use.
  bool implies(std::string_view name) const {
    return std::ranges::any_of(words_, [&](const Word& word) {
      const Switch* known = switch_written_as(word.name);
      return known && known->name.size() > name.size() && known->name.starts_with(name) &&
             taken_by(*known, word) != Taken::kBadValue;
    });
  }

  const std::vector<Word>& words() const { return words_; }

 private:
  /// Stands for the characters of a value, blanks included.
  static constexpr char kValueMark = '\x1f';

  std::string_view line_;
  std::vector<Word> words_;
};

/// A word is used only when it is written as a switch, and a switch given a value that it cannot use changes nothing.
void apply_switches(std::span<const Switch> switches, const CommandLine& line, S& settings) {
  for (const Switch& candidate : switches) {
    if (const auto value = line.find(candidate.name)) {
      candidate.apply(settings, *value);
    } else if (line.implies(candidate.name)) {
      candidate.apply(settings, Value{});
    }
  }
}

void apply_python3_switches(const CommandLine& line, S& settings) {
  for (int minor = S::kFirstPython3; minor <= kLastPython3WithSwitches; ++minor) {
    const auto read = [&](const char* folder, std::string& field) {
      if (const auto value = line.find(python3_switch(minor, folder))) set_quoted(field, *value);
    };
    read("home", settings.python3(minor).home);
    read("home_rel", settings.python3(minor).home_rel);
    read("path", settings.python3(minor).path);
  }
}

std::string bad_value(std::string_view name, std::string_view word,
                      std::string_view reason = "docs/tarvon.md tells its values") {
  return tvc::utils::format("Bad value for the switch %s: %s (%s)", std::string(bare(name)).c_str(),
                            std::string(word).c_str(), std::string(reason).c_str());
}

/// A minor number of OpenGL that makes a version that does not exist, and the line that names it.
struct VersionMistake {
  std::string line;
  bool minor_is_a_switch;  ///< else it is init0.xml's
  bool names_init0;
};

/// Each number of the OpenGL version fits the versions that exist on its own; given together, by switches or by a
/// switch and init0.xml (`init0_major`, `init0_minor`, -1 where it has none), they are one version, and a minor number
/// that makes one that does not exist is not used.
std::optional<VersionMistake> opengl_version_mistake(const CommandLine& line, int init0_major = S::kNotGiven,
                                                     int init0_minor = S::kNotGiven) {
  S asked;
  asked.gl_version_major = init0_major;
  asked.gl_version_minor = init0_minor;
  const auto take = [&](std::string_view name) {
    const std::optional<Value> value = line.find(name);
    return value && apply_switch(name, asked, *value) == Taken::kYes ? value : std::nullopt;
  };
  const std::optional<Value> major = take("/glmajor"), minor = take("/glminor");
  if ((!major && !minor) || asked.gl_version_major == S::kNotGiven || asked.gl_version_minor == S::kNotGiven ||
      tvc::opengl_version_exists(asked.gl_version_major, asked.gl_version_minor)) {
    return std::nullopt;
  }
  std::string reason = tvc::opengl_missing_version_text(asked.gl_version_major, asked.gl_version_minor);
  if (minor) {
    if (!major) reason += tvc::utils::format("; %d is init0.xml's gl_version_major", asked.gl_version_major);
    return VersionMistake{
        bad_value("/glminor", "/glminor" + std::string(minor->text.substr(0, minor->text.find(' '))), reason), true,
        !major};
  }
  return VersionMistake{tvc::utils::format("init0.xml - bad value for gl_version_minor: \"%d\" (%s; %d is /glmajor)",
                                           asked.gl_version_minor, reason.c_str(), asked.gl_version_major),
                        false, true};
}

/// What is wrong with a word of the command line, that begins with the switch name `name`; empty when nothing is.
std::string mistake_in(std::string_view name, std::string_view word) {
  const auto text_after_quote = [&] {
    return tvc::utils::format("The value of the switch %s ends at its closing quote: %s",
                              std::string(bare(name)).c_str(), std::string(word).c_str());
  };
  if (const Switch* known = switch_written_as(name)) {
    const Taken taken = taken_by(*known, Word{name, word, 0});
    if (taken == Taken::kYes) return {};
    if (taken == Taken::kBadValue) {
      const bool takes_text = known->name.ends_with('"') || known->name.ends_with('=');
      if (takes_text) return text_after_quote();
      return taken.expected ? bad_value(name, word, taken.expected) : bad_value(name, word);
    }
    const std::string switch_name(bare(name));
    return tvc::utils::format("The switch %s takes no value: %s counts as %s", switch_name.c_str(),
                              std::string(word).c_str(), switch_name.c_str());
  }
  if (is_python3_switch(name, is_written_as)) {
    return quoted_word(Value{word.substr(std::min(name.size() - 1, word.size()))}) ? "" : text_after_quote();
  }

  const auto same_name = [](std::string_view name, std::string_view known) { return bare(name) == bare(known); };
  const Switch* known = find_switch([&](const Switch& known) { return same_name(name, known.name); });
  const bool takes_text =
      known ? known->name.ends_with('"') || known->name.ends_with('=') : is_python3_switch(name, same_name);
  if (takes_text) {
    const std::string switch_name(bare(name));
    const size_t equals = word.find('=');
    const std::string value(equals == word.npos ? "" : word.substr(equals + 1));
    return tvc::utils::format(
        "The switch %s takes its value in double quotes, which must reach the program: '%s=\"%s\"' (docs/tarvon.md)",
        switch_name.c_str(), switch_name.c_str(), value.c_str());
  }
  if (known) {
    S scratch;
    const char* expected = known->apply(scratch, Value{}).expected;
    return expected ? bad_value(name, word, expected) : bad_value(name, word);
  }
  return tvc::utils::format("Unknown switch %s (docs/tarvon.md lists the switches)", std::string(word).c_str());
}

constexpr std::pair<const char*, const char*> kDocumentedSwitches[] = {
    {"/demofile=\"<path>\"",
     "Loads the demo. The double quotes are required: in a shell, type '/demofile=\"<path>\"'."},
    {"/width=<number>", "The window's width in pixels."},
    {"/height=<number>", "The window's height in pixels."},
    {"/x_offset=<number>",
     "The first window's left edge in pixels; remembered for later runs, and -1 forgets it. Without one, the scene's "
     "x_offset holds, and its default, -1, is 0, where a window manager may place the window otherwise."},
    {"/y_offset=<number>",
     "The first window's top edge in pixels; remembered for later runs, and -1 forgets it. Without one, the scene's "
     "y_offset holds, and its default, -1, is 0, where a window manager may place the window otherwise."},
    {"/fullscreen", "Fills the screen."},
    {"/no_menubar", "Shows no menu bar (Windows only)."},
    {"/benchmark_duration_ms=<number>",
     "Runs the demo that many milliseconds, then quits. The score goes to the log file."},
    {"/benchmark_log_score", "Appends the score to _tarvon_scores.csv."},
    {"/glinfo", "Writes all OpenGL information to the log file (and with /console_output to the console)."},
    {"/x_display_name=<string>", "The X display to use."},
    {"/no_online_check", "Does not check for a new version."},
    {"/gpu_index=<number>", "The GPU for Vulkan demos, from 0 to the number of GPUs minus 1."},
    {"/python3_home=\"<folder>\"",
     "Python 3's home folder; by default python3/ beside the program. The double quotes are required."},
    {"/append_date_to_log_file", "Puts the date into the log file's name."},
};

}  // namespace

std::string host_join_command_line(std::span<const char* const> arguments) {
  std::string line;
  for (const char* argument : arguments) line.append(argument).push_back(' ');
  return line;
}

void host_parse_early_options(std::string_view line, HostSettings& settings) {
  apply_switches(kEarlySwitches, CommandLine(line), settings);
}

void host_parse_options(std::string_view line, HostSettings& settings) {
  const CommandLine command_line(line);
  const int init0_major = settings.gl_version_major, init0_minor = settings.gl_version_minor;
  apply_switches(kSwitches, command_line, settings);
  apply_python3_switches(command_line, settings);
  const std::optional<VersionMistake> mistake = opengl_version_mistake(command_line, init0_major, init0_minor);
  if (!mistake) return;
  settings.gl_version_minor = mistake->minor_is_a_switch ? init0_minor : S::kNotGiven;
  // The switches alone are named with the other mistakes of the command line.
  if (mistake->names_init0) host_report_failure(mistake->line);
}

std::vector<std::string> host_switch_mistakes(std::string_view line) {
  std::vector<std::string> mistakes;
  const CommandLine command_line(line);
  for (const Word& word : command_line.words()) {
    if (std::string mistake = mistake_in(word.name, word.text); !mistake.empty())
      mistakes.push_back(std::move(mistake));
  }
  if (std::optional<VersionMistake> mistake = opengl_version_mistake(command_line)) mistakes.push_back(mistake->line);
  return mistakes;
}

std::vector<std::string_view> host_switch_names() {
  std::vector<std::string_view> names;
  for (const std::span<const Switch> table :
       {std::span<const Switch>(kEarlySwitches), std::span<const Switch>(kSwitches)}) {
    for (const Switch& known : table) names.push_back(bare(known.name));
  }
  return names;
}

void host_print_usage() {
  const std::string rule(62, '=');
  std::printf("%s\n%s\n%s\n%s\n", rule.c_str(), about::name_and_version().c_str(), about::kDescription, about::kNotice);
  if (*tve::about::kHomeUrl) std::puts(tve::about::kHomeUrl);
  std::printf("%s\n\nUsage: %s [options]\n\nOptions:", rule.c_str(), about::kName);
  for (const auto& [form, meaning] : kDocumentedSwitches) std::printf("\n%s\n  %s\n", form, meaning);
  std::puts("");
}

}  // namespace host
