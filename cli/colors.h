#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace cli {

struct Color {
  std::string_view name;
  float red, green, blue, alpha = 1;
};

/// Of the fur and of the background. "none" is the only one whose alpha is 0.
inline constexpr Color kTintColors[] = {
    {"none", 1, 1, 1, 0},
    {"grey", 1, 1, 1},
    {"sepia", 1.2f, 1.0f, 0.8f},
    {"red", 1.4f, 0.4f, 0.4f},
    {"green", 0.2f, 1.2f, 0.2f},
    {"blue", 0.2f, 1.0f, 1.2f},
    {"yellow", 1.4f, 1.2f, 0.2f},
    {"orange", 1.4f, 0.7f, 0.1f},
    {"purple", 315 / 255.0f, 219 / 255.0f, 345 / 255.0f},
    {"cobaltblue", 0, 2.4f * 71 / 255, 2.4f * 171 / 255},
};

inline constexpr Color kClearColors[] = {
    {"black", 0, 0, 0},
    {"white", 1, 1, 1},
    {"grey", 0.6f, 0.6f, 0.6f},
    {"sepia", 1.0f, 0.8f, 0.6f},
    {"red", 1, 0, 0},
    {"green", 0, 1, 0},
    {"blue", 0.1f, 0, 1},
    {"yellow", 1, 1, 0},
    {"orange", 1, 0.5f, 0},
    {"purple", 105 / 255.0f, 73 / 255.0f, 115 / 255.0f},
    {"cobaltblue", 0, 71 / 255.0f, 171 / 255.0f},
};

/// The names of a table's rows, in its order.
template <const auto& kTable>
inline constexpr auto kNamesOf = [] {
  std::array<std::string_view, std::size(kTable)> names{};
  for (size_t i = 0; i < names.size(); ++i) names[i] = kTable[i].name;
  return names;
}();

struct LoadMode {
  std::string_view name;
  int number;
};

inline constexpr LoadMode kLoadModes[] = {{"steady", 1}, {"linear", 2}, {"wavy", 3}, {"pstep", 4}, {"vpstep", 5}};

}  // namespace cli
