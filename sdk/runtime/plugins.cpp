#include "sdk/runtime/plugins.h"

#include <algorithm>

#include "core/interfaces/gpu_monitor.h"
#include "core/kernel/kernel.h"
#include "core/render/renderer.h"
#include "core/runtime/plugin_mgr.h"
#include "core/runtime/system.h"
#include "engine/core/app_engine.h"
#include "sdk/runtime/console.h"
#include "sdk/runtime/globals.h"

namespace {

struct OptionalPlugin {
  const char* name;
  const bool* enabled;
};

constexpr OptionalPlugin kOptionalPlugins[] = {
    {"plugin_tvc_gpumon", &QZ.enable_plugin_gpumon}, {kVulkanPluginName, &QZ.enable_plugin_vulkan2},
    {"plugin_tvc_physx4", &QZ.enable_plugin_physx4}, {"plugin_tvc_opencl", &QZ.enable_plugin_opencl},
    {"plugin_tvc_cuda", &QZ.enable_plugin_cuda},     {"plugin_tvc_imagemagick", &QZ.enable_plugin_imagemagick},
};

/// A plug-in that the SDK talks to itself, and where it is kept.
struct DirectPlugin {
  std::string_view name;
  tvc::Plugin** place;
};

constexpr DirectPlugin kDirectPlugins[] = {
    {"plugin_tvc_physx5", &QZ.physx_plugin},
    {"plugin_tvc_opencl", &QZ.opencl_plugin},
    {"plugin_tvc_cuda", &QZ.cuda_plugin},
};

/// The engine's loader has initialised and started the plug-in.
void remember(const QZ_PluginData& entry) {
  if (entry.name == kVulkanPluginName && entry.plugin->get_type() == tvc::PLUGIN_TYPE_RENDERER) {
    QZ.vulkan_plugin = static_cast<tvc::Renderer*>(entry.plugin);
    QZ.vulkan_plugin->vk_initialize_all_gpus();
  }
  if (entry.plugin->get_type() == tvc::PLUGIN_TYPE_GPU_MONITOR) {
    QZ.gpumon_plugin = static_cast<tvc::GpuMonitor*>(entry.plugin);
  }
  for (const DirectPlugin& direct : kDirectPlugins) {
    if (direct.name == entry.name) *direct.place = entry.plugin;
  }
}

bool qz_tvc_load_plugin(QZ_PluginData& entry) {
  const int id = TVE->load_plugin(tvc::PluginMgr::file_name_of(entry.name).c_str());
  entry.plugin = tvc::Kernel::get()->get_plugin(id);
  if (entry.plugin) remember(entry);
  return entry.plugin != nullptr;
}

}  // namespace

void qz_tvc_init_plugins_data() {
  for (const OptionalPlugin& plugin : kOptionalPlugins) {
    const bool named = std::ranges::count(QZ.plugins_to_load, plugin.name) > 0;
    if (*plugin.enabled) QZ.plugins.push_back({.name = plugin.name, .load = named || !QZ.plugins_disable_all});
  }
}

int qz_tvc_load_all_plugins() {
  TVE->set_load_plugin_use_seach_path_state(true);
  for (const char* folder : {"", "physx5/", "assimp/", "imagemagick/", "fmod/"}) {
    const std::string dir = QZ.app_dir + "dylibs/" + folder;
    TVE->add_dir_to_plugin_search_path(dir.c_str());
    qz_tracef("plugin search path: %s", dir.c_str());
  }
  int count = 0;
  // Each load starts its plug-in, and the others were started when they came: none is started twice.
  for (QZ_PluginData& entry : QZ.plugins) count += entry.load && qz_tvc_load_plugin(entry);
  return count;
}

void qz_tvc_unload_all_plugins() {
  for (const QZ_PluginData& entry : QZ.plugins) {
    if (entry.plugin) TVE->unload_plugin(entry.plugin->get_id());
  }
  QZ.plugins.clear();
  QZ.vulkan_plugin = nullptr;
  QZ.gpumon_plugin = nullptr;
  for (const DirectPlugin& direct : kDirectPlugins) *direct.place = nullptr;
}

std::string qz_vulkan_renderer_file() {
  return tvc::utils::check_vulkan_support() ? tvc::PluginMgr::file_name_of(kVulkanPluginName) : std::string();
}
