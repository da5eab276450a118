#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "cli/option_table.h"

namespace cli {

/// An option by its name. One that is not in the table does not compile.
struct OptionName {
  consteval OptionName(const char* name) {
    while (cli_options[index].name != name) ++index;
  }

  size_t index = 0;
};

/// The options that the program was given. Of one that is given twice, the later counts.
class CommandLine {
 public:
  /// The first argument is the program's path. Each unknown option and stray word gets a line on the console.
  explicit CommandLine(const std::vector<std::string>& arguments);

  /// Every argument, followed by a blank.
  const std::string& joined() const { return joined_; }

  bool has(OptionName option) const { return values_[option.index].has_value(); }
  /// Empty when the option was not given.
  std::string text(OptionName option) const { return values_[option.index].value_or(""); }
  /// 1 for a flag, -1 when the option was not given, and 0 for a value that is no number.
  int integer(OptionName option) const;
  /// 0 when the option was not given.
  float real(OptionName option) const;

 private:
  std::string joined_;
  std::array<std::optional<std::string>, std::size(cli_options)> values_;
};

void cli_print_usage();
void cli_print_help();

}  // namespace cli
