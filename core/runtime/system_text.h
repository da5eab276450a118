#pragma once

#include <charconv>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/runtime/text.h"

// Reading the short texts in which the kernel and system tools answer.
namespace tvc::utils {

/// The first line, of at most 255 characters and without its line break. Nothing when no line comes.
std::optional<std::string> first_line_of_file(const std::string& path);
/// How long first_line_of_command() waits for the line; the command then has half as long to end after its output is
/// closed, and as long again after SIGTERM.
inline constexpr std::chrono::seconds kTimeForACommandsLine{4};
/// The same of what a shell command prints, as far as it has printed it in kTimeForACommandsLine: a tool that hangs,
/// as a GPU's tool can on a driver that does not answer, holds the caller no longer. The command must hold nothing
/// that came from outside.
std::optional<std::string> first_line_of_command(const std::string& command);

/// The value of the first line "name <separator> value" of a text.
std::optional<std::string> field_of(std::string_view text, std::string_view name, char separator);
/// The same of a file.
std::optional<std::string> read_field(const std::string& path, std::string_view name, char separator);

/// The decimal number that a text begins with after any white space, whatever the locale.
template <typename Number>
std::optional<Number> leading_number(std::string_view text) {
  text = trim(text);
  Number number{};
  if (std::from_chars(text.data(), text.data() + text.size(), number).ec != std::errc()) return std::nullopt;
  return number;
}

}  // namespace tvc::utils
