#pragma once

#include <string>

namespace tvc {
class Plugin;
}

// The optional plug-ins that the SDK loads at start-up. The table belongs to the main thread.

struct QZ_PluginData {
  std::string name;               ///< Such as "plugin_tvc_gpumon".
  bool load = true;               ///< Whether it is tried.
  tvc::Plugin* plugin = nullptr;  ///< Null while it is not loaded.
};

inline constexpr const char* kVulkanPluginName = "plugin_tvc_vulkan2";

/// Fills `QZ.plugins` as the parameters say.
void qz_tvc_init_plugins_data();
/// Loads and starts the enabled entries, passing over those that are not installed. Answers how many were loaded.
int qz_tvc_load_all_plugins();
/// Also empties the table.
void qz_tvc_unload_all_plugins();

/// The file of the Vulkan renderer, or an empty text on a system without Vulkan.
std::string qz_vulkan_renderer_file();
