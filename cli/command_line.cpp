#include "cli/command_line.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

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

void print_synopsis() { qz::printfln("Usage: %s [--option [value]] ...", kProgramName); }

}  // namespace

CommandLine::CommandLine(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) joined_ += argument + ' ';

  for (size_t i = 1; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    if (word.size() < 2) continue;
    const int dashes = count_dashes(word);
    const Option* option = dashes > 0 ? cli_option_find(word, dashes) : nullptr;
    if (!option) {
      qz::printfln("option(%zu) %s %s", i, word.c_str(), dashes > 0 ? "is not supported" : ": unused parameter");
      continue;
    }
    std::optional<std::string>& value = values_[option - cli_options];
    if (option->kind == kFlag) {
      value = "1";
    } else if (++i < arguments.size()) {
      value = option->kind == kText ? without_quotes(arguments[i]) : arguments[i];
    }
  }
}

int CommandLine::integer(OptionName option) const {
  if (!has(option)) return -1;
  return static_cast<int>(std::clamp<long>(std::strtol(text(option).c_str(), nullptr, 10), INT_MIN, INT_MAX));
}

float CommandLine::real(OptionName option) const { return std::strtof(text(option).c_str(), nullptr); }

void cli_print_usage() {
  print_synopsis();
  qz::printfln("Try '%s --help' for more information", kProgramName);
}

void cli_print_help() {
  print_synopsis();
  qz::println();
  qz::println("Options:");
  for (const Option& option : cli_options) {
    if (option.listing == kListed) qz::printfln("%s\t%s", option.shown_as, option.help);
  }
}

}  // namespace cli
