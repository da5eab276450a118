#pragma once

#include <string_view>

struct QZ_MsaaMode {
  int samples;
  const char* text;
};

inline constexpr QZ_MsaaMode kMsaaModes[] = {{1, "Off"}, {0, "Off"}, {2, "2X MSAA"}, {4, "4X MSAA"}, {8, "8X MSAA"}};

/// Null for a count that no mode has.
constexpr const char* qz_msaa_text(int samples) {
  for (const QZ_MsaaMode& mode : kMsaaModes) {
    if (mode.samples == samples) return mode.text;
  }
  return nullptr;
}

/// 1 for "Off"; 0 for an unknown text.
constexpr int qz_msaa_samples(std::string_view text) {
  for (const QZ_MsaaMode& mode : kMsaaModes) {
    if (mode.text == text) return mode.samples;
  }
  return 0;
}
