#pragma once

#include <cstring>
#include <string>

/// The text in a fixed-size field that others have filled, who may have left out the terminator.
template <size_t N>
std::string qz_field_text(const char (&field)[N]) {
  return {field, strnlen(field, N - 1)};
}
