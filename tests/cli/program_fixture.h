#pragma once

#include <gmock/gmock.h>

#include <iterator>
#include <map>
#include <sstream>

#include "core/runtime/text.h"
#include "tests/support/program.h"

using Row = std::map<std::string, std::string>;

/// The records of a CSV file as RFC 4180 defines it, by the names in its header.
inline std::vector<Row> read_csv(const std::string& path) {
  const std::string text = test::read_file(path);
  std::vector<std::vector<std::string>> lines;
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"' && !(quoted && text[i + 1] == '"' && ++i)) {
      quoted = !quoted;
    } else if (!quoted && text[i] == ',') {
      fields.emplace_back();
    } else if (!quoted && text[i] == '\n') {
      lines.push_back(std::exchange(fields, {""}));
    } else {
      fields.back() += text[i];
    }
  }
  std::vector<Row> rows;
  for (size_t line = 1; line < lines.size(); ++line) {
    EXPECT_EQ(lines[line].size(), lines[0].size()) << text;
    Row& row = rows.emplace_back();
    for (size_t i = 0; i < std::min(lines[0].size(), lines[line].size()); ++i) row[lines[0][i]] = lines[line][i];
  }
  return rows;
}

/// Starts a copy of a program of the demo SDK, as its user does.
class ProgramTest : public testing::Test {
 protected:
  struct Outcome {
    int status;
    std::string output;  ///< both streams
    std::string errors;  ///< the standard error alone
  };

  explicit ProgramTest(const char* program = "pyrotex") : bin(program) {}

  /// `arguments` are separated by blanks.
  std::vector<std::string> command(const std::string& arguments) const {
    std::istringstream words(arguments);
    std::vector<std::string> result{bin.program()};
    result.insert(result.end(), std::istream_iterator<std::string>(words), {});
    return result;
  }

  Outcome run(const std::string& arguments, const std::vector<std::string>& environment = {}) const {
    test::Process process(command(arguments), environment);
    const int status = process.wait();
    return {status, process.output() + process.errors(), process.errors()};
  }

  /// The output of a run that has to end well.
  std::string output_of(const std::string& arguments, const std::vector<std::string>& environment = {}) const {
    const Outcome outcome = run(arguments, environment);
    EXPECT_EQ(outcome.status, 0) << arguments << "\n" << outcome.output;
    return outcome.output;
  }

  void expect_failure(const std::string& arguments, const std::string& reason,
                      const std::vector<std::string>& environment = {}) const {
    const Outcome outcome = run(arguments, environment);
    EXPECT_EQ(outcome.status, 1) << arguments;
    // Where errors go.
    EXPECT_THAT(outcome.errors, testing::HasSubstr(reason)) << outcome.output;
  }

  static bool prints(const test::Process& process, const std::string& text) {
    return test::eventually([&] { return tvc::utils::contains(process.output(), text); });
  }

  test::Installation bin;
};
