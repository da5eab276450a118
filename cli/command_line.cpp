#include "cli/command_line.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>

#include "cli/product.h"
#include "sdk/runtime/qz.h"

namespace cli {
namespace {

using std::string_view;

constexpr size_t kMaxQuotedLength = 2047;

int count_dashes(string_view word) {
  if (word.starts_with("--")) return word.size() > 2 ? 2 : 0;
  return word.starts_with('-') ? 1 : 0;
}

/// One dash goes with the first letter of a name, two go with a whole name of several letters.
const Option* cli_option_find(string_view word, int dashes) {
  const string_view name = word.substr(dashes);
  if ((dashes == 1) != (name.size() == 1)) return nullptr;
  const Option* found = std::ranges::find_if(cli_options, [&](const Option& option) {
    const string_view shown = option.shown_as;
    return dashes == 1 ? option.name.starts_with(name)
                       : option.name == name || shown.substr(0, shown.find(' ')) == word;
  });
  return found == std::end(cli_options) ? nullptr : found;
}

string_view without_quotes(string_view value) {
  if (!value.starts_with('"')) return value;
  value.remove_prefix(1);
  return value.substr(0, std::min(value.find('"'), kMaxQuotedLength));
}

/// A number that fills the whole text: a whole one for an integer option. A float may be written with an exponent, as
/// the largest that an option holds is shown ("3.402823466e+38").
std::optional<double> number_in(const Option& option, string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  const char* end = text.data() + text.size();
  if (option.kind == kInteger) {
    int whole = 0;
    const auto [stop, error] = std::from_chars(text.data(), end, whole);
    return error == std::errc() && stop == end ? std::optional<double>(whole) : std::nullopt;
  }
  double real = 0;
  const auto [stop, error] = std::from_chars(text.data(), end, real);
  return error == std::errc() && stop == end && std::isfinite(real) ? std::optional(real) : std::nullopt;
}

/// An option holds its number in 32 bits, a whole one as an int and any other as a float.
double highest_of(const Option& option) {
  if (option.values.highest != Values::kNoLimit) return option.values.highest;
  return option.kind == kInteger ? double{INT_MAX} : double{FLT_MAX};
}

std::string number_text(double number) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", number);
  return text;
}

/// "a, b or c".
template <typename List, typename Show>
std::string listing(const List& items, Show show) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) {
    text += (i == 0 ? "" : i + 1 == items.size() ? " or " : ", ") + show(items[i]);
  }
  return text;
}

/// The name of an option's value, as its help shows it: "--demofile filename" has a filename.
std::string placeholder_of(const Option& option) {
  const string_view shown = option.shown_as;
  const size_t blank = shown.find(' ');
  if (blank == shown.npos) return "";
  const string_view name = shown.substr(blank + 1);
  return std::string(name.starts_with('<') ? name.substr(1, name.size() - 2) : name);
}

std::string shown_name(const Option& option) {
  const string_view shown = option.shown_as;
  return std::string(shown.substr(0, shown.find(' ')));
}

void print_synopsis() { qz::printfln("Usage: %s [--option [value]] ...", kProgramName); }

}  // namespace

std::string cli_expected_value(const Option& option) {
  const Values& values = option.values;
  const char* kind = option.kind == kInteger ? "a whole number" : "a number";
  switch (values.form) {
    case Values::kAnything:
      return option.kind == kText ? "" : kind;
    case Values::kNumbers:
      return listing(values.numbers, [](int number) { return std::to_string(number); });
    case Values::kWords:
      return listing(values.words, [](string_view word) { return std::string(word); });
    case Values::kRange:
      if (values.highest == Values::kNoLimit) {
        return std::string(kind) + " from " + number_text(values.lowest) + " to " + number_text(highest_of(option));
      }
      if (option.kind == kInteger && values.highest == values.lowest + 1) {
        return number_text(values.lowest) + " or " + number_text(values.highest);
      }
      return number_text(values.lowest) + " to " + number_text(values.highest);
  }
  return "";
}

bool cli_value_fits(const Option& option, const std::string& value) {
  if (option.kind == kFlag) return true;
  if (value.empty()) return false;
  const Values& values = option.values;
  if (option.kind == kText) {
    return values.form != Values::kWords || std::ranges::count(values.words, string_view(value)) > 0;
  }
  const std::optional<double> number = number_in(option, value);
  if (!number) return false;
  if (values.form == Values::kNumbers) return std::ranges::count(values.numbers, *number) > 0;
  if (values.form == Values::kRange) return *number >= values.lowest && *number <= highest_of(option);
  return *number <= highest_of(option);
}

CommandLine::CommandLine(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) joined_ += argument + ' ';

  for (size_t i = 1; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    if (word.size() < 2) continue;
    const int dashes = count_dashes(word);
    const Option* option = dashes > 0 ? cli_option_find(word, dashes) : nullptr;
    if (!option) {
      qz::errorfln("option(%zu) %s %s", i, word.c_str(), dashes > 0 ? "is not supported" : ": unused parameter");
      continue;
    }
    std::optional<std::string>& value = values_[option - cli_options];
    if (option->kind == kFlag) {
      value = "1";
      continue;
    }
    const std::string expected = cli_expected_value(*option);
    const std::string what = placeholder_of(*option);
    const std::string needs = expected.empty() ? (what.empty() ? "a value" : what) : expected;
    if (++i == arguments.size()) {
      qz::errorfln("The option %s needs a value (%s)", shown_name(*option).c_str(), needs.c_str());
      continue;
    }
    const std::string given = option->kind == kText ? std::string(without_quotes(arguments[i])) : arguments[i];
    if (cli_value_fits(*option, given)) {
      value = given;
    } else {
      cli_report_bad_value(shown_name(*option), arguments[i], needs);
    }
  }
  // Each number of the OpenGL version fits the versions that exist on its own; given together, they are one version.
  const OptionName major = "opengl-ver-major", minor = "opengl-ver-minor";
  if (has(major) && has(minor) && !tvc::opengl_version_exists(integer(major), integer(minor))) {
    cli_report_bad_value(shown_name(cli_options[minor.index]), text(minor),
                         tvc::opengl_missing_version_text(integer(major), integer(minor)));
    values_[minor.index].reset();
  }
}

int CommandLine::integer(OptionName option) const {
  if (!has(option)) return -1;
  int number = 0;
  const std::string value = text(option);
  std::from_chars(value.data() + value.starts_with('+'), value.data() + value.size(), number);
  return number;
}

double CommandLine::real(OptionName option) const {
  if (!has(option)) return 0;
  return number_in(cli_options[option.index], text(option)).value_or(0);
}

bool CommandLine::asks_for_a_report() const {
  for (size_t i = 0; i < std::size(cli_options); ++i) {
    if (cli_options[i].purpose == kReport && values_[i]) return true;
  }
  return false;
}

void cli_report_bad_value(string_view option, const std::string& given, const std::string& expected) {
  qz::errorfln("Bad value for the option %.*s: '%s' is not used (%s)", static_cast<int>(option.size()), option.data(),
               given.c_str(), expected.c_str());
}

void cli_print_usage() {
  print_synopsis();
  qz::errorfln("Try '%s --help' for more information", kProgramName);
}

void cli_print_help() {
  print_synopsis();
  qz::println();
  qz::println("Options:");
  for (const Option& option : cli_options) {
    if (option.listing != kListed) continue;
    const std::string values = option.values.form == Values::kAnything ? "" : cli_expected_value(option);
    qz::printfln("%s\t%s%s%s", option.shown_as, option.help,
                 values.empty() ? "" : "\n\t\t\t\tValues: ", values.c_str());
  }
}

}  // namespace cli
