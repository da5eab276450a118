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
  /// The first argument is the program's path. Each unknown option, stray word, missing value and value that its
  /// option cannot use gets a line on the console; such a value counts as not given.
  explicit CommandLine(const std::vector<std::string>& arguments);

  /// Every argument, followed by a blank.
  const std::string& joined() const { return joined_; }

  bool has(OptionName option) const { return values_[option.index].has_value(); }
  /// Empty when the option was not given.
  std::string text(OptionName option) const { return values_[option.index].value_or(""); }
  /// 1 for a flag, and -1 when the option was not given.
  int integer(OptionName option) const;
  /// 0 when the option was not given.
  double real(OptionName option) const;
  /// Whether a report was asked for, which is something to do without a demo.
  bool asks_for_a_report() const;

 private:
  std::string joined_;
  std::array<std::optional<std::string>, std::size(cli_options)> values_;
};

/// What `value` has to be for `option`, such as "a whole number from 1"; empty when any text will do.
std::string cli_expected_value(const Option& option);
/// Whether `option` can use `value`.
bool cli_value_fits(const Option& option, const std::string& value);

/// The line for a value that is not used: `expected` says what would have been.
void cli_report_bad_value(std::string_view option, const std::string& given, const std::string& expected);

void cli_print_usage();
void cli_print_help();

}  // namespace cli
