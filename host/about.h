#pragma once

#include <string>

#include "core/runtime/text.h"

// What the program says about itself.
namespace host::about {

inline constexpr const char* kFamily = "Tarvon";
inline constexpr const char* kName = "Tarvon Player";
inline constexpr const char* kDescription = "Scriptable real-time 3D engine";
inline constexpr const char* kNotice = "Made by the Tarvon Project";
/// What a new window is called until its demo has started and its own title replaces this.
inline constexpr const char* kNewWindowName = "Brantel Tarvon - Scriptable real-time 3D engine";
/// What the log calls the running demo.
inline constexpr const char* kDemoName = "tarvon::demo";

inline constexpr int kMajor = 0;
inline constexpr int kMinor = 67;
inline constexpr int kPatch = 2;
inline constexpr int kBuild = 0;

inline std::string version() { return tvc::utils::format("%d.%d.%d.%d", kMajor, kMinor, kPatch, kBuild); }
inline std::string name_and_version() { return kName + (' ' + version()); }

}  // namespace host::about
