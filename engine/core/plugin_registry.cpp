#include "engine/core/plugin_registry.h"

#include "core/image/image_codec.h"
#include "core/interfaces/physx4.h"
#include "core/interfaces/physx5.h"
#include "core/kernel/kernel.h"
#include "core/render/texture_mgr.h"
#include "core/runtime/files.h"
#include "core/runtime/plugin_mgr.h"
#include "core/runtime/text.h"
#include "engine/core/globals.h"
#include "engine/core/kmod_script.h"
#include "engine/core/script_modules.h"
#include "engine/core/utils.h"

namespace tve {
namespace {

struct KnownPlugin {
  PluginKind kind;
  tvc::PLUGIN_TYPE type;
  const char* name;
  const char* file = nullptr;  ///< the base name of the file that is loaded when a script needs it, if there is one
};

constexpr KnownPlugin kKnownPlugins[kNumPluginKinds] = {
    {PluginKind::kOpenCl, tvc::PLUGIN_TYPE_COMPUTE, "OpenCL", "plugin_tvc_opencl"},
    {PluginKind::kCuda, tvc::PLUGIN_TYPE_COMPUTE, "CUDA", "plugin_tvc_cuda"},
    {PluginKind::kPhysX3, tvc::PLUGIN_TYPE_PHYSICS, "PhysX3", "plugin_tvc_physx3"},
    {PluginKind::kPhysX4, tvc::PLUGIN_TYPE_PHYSICS, "PhysX4", "plugin_tvc_physx4"},
    {PluginKind::kPhysX5, tvc::PLUGIN_TYPE_PHYSICS, "PhysX5", "plugin_tvc_physx5"},
    {PluginKind::kFlex, tvc::PLUGIN_TYPE_PHYSICS, "FleX", "plugin_tvc_flex"},
    {PluginKind::kFfmpeg, tvc::PLUGIN_TYPE_VIDEO, "FFmpeg", "plugin_tvc_ffmpeg"},
    {PluginKind::kGpuMonitor, tvc::PLUGIN_TYPE_GPU_MONITOR, "GpuMonitor", "plugin_tvc_gpumon"},
    {PluginKind::kFmod, tvc::PLUGIN_TYPE_AUDIO, "FMOD", "plugin_tvc_fmod"},
    {PluginKind::kDemoLib, tvc::PLUGIN_TYPE_OTHER, "DemoLib"},
    {PluginKind::kAntTweakBar, tvc::PLUGIN_TYPE_OTHER, "AntTweakBar", "plugin_tvc_anttweakbar"},
    {PluginKind::kLeapMotion, tvc::PLUGIN_TYPE_OTHER, "LeapMotion"},
    {PluginKind::kArtifactScanner, tvc::PLUGIN_TYPE_OTHER, "ArtifactScanner", "plugin_tvc_as"},
    {PluginKind::kFreeTypeGl, tvc::PLUGIN_TYPE_OTHER, "FreeTypeGL", "plugin_tvc_ftgl"},
    {PluginKind::kSpout, tvc::PLUGIN_TYPE_OTHER, "Spout"},
    {PluginKind::kHeman, tvc::PLUGIN_TYPE_OTHER, "heman", "plugin_tvc_heman"},
    {PluginKind::kLogitechLed, tvc::PLUGIN_TYPE_OTHER, "LogitechLedSdk"},
    {PluginKind::kDravikHalor, tvc::PLUGIN_TYPE_OTHER, "DravikHalorSdk"},
    {PluginKind::kOpenVr, tvc::PLUGIN_TYPE_OTHER, "OpenVR"},
    {PluginKind::kImageMagick, tvc::PLUGIN_TYPE_OTHER, "ImageMagick", "plugin_tvc_imagemagick"},
    {PluginKind::kBullet3, tvc::PLUGIN_TYPE_OTHER, "Bullet3", "plugin_tvc_bullet3"},
    {PluginKind::kBox2d, tvc::PLUGIN_TYPE_OTHER, "Box2D", "plugin_tvc_box2d"},
    {PluginKind::kFreeImage, tvc::PLUGIN_TYPE_IMAGE_CODEC, "FreeImage", "plugin_tvc_freeimage"},
    {PluginKind::kAssimp, tvc::PLUGIN_TYPE_LOADER_3D, "Assimp", "plugin_tvc_assimp"},
    {PluginKind::kFbx, tvc::PLUGIN_TYPE_LOADER_3D, "FBX"},
};

constexpr size_t index_of(PluginKind kind) { return static_cast<size_t>(kind); }

constexpr bool table_follows_enum() {
  for (size_t i = 0; i < kNumPluginKinds; ++i) {
    if (index_of(kKnownPlugins[i].kind) != i) return false;
  }
  return true;
}
static_assert(table_follows_enum());

const KnownPlugin* find_known(std::string_view name) {
  for (const KnownPlugin& known : kKnownPlugins) {
    if (known.name == name) return &known;
  }
  return nullptr;
}

tvc::ImageCodec* as_codec(tvc::Plugin& plugin) {
  return plugin.get_type() == tvc::PLUGIN_TYPE_IMAGE_CODEC ? static_cast<tvc::ImageCodec*>(&plugin) : nullptr;
}

}  // namespace

PluginRegistry::PluginRegistry(ScriptModules& modules) : modules_(modules) {
  for (const KnownPlugin& known : kKnownPlugins) {
    if (known.file) slots_[index_of(known.kind)].filename = tvc::PluginMgr::file_name_of(known.file);
  }
}

tvc::Plugin* PluginRegistry::load(PluginKind kind) {
  if (tvc::Plugin* plugin = get(kind)) return plugin;
  const std::lock_guard lock(mutex_);
  Slot& slot = slots_[index_of(kind)];
  // A script may ask in every frame, so after a miss only a file that has appeared since is worth opening.
  if (slot.plugin || slot.unusable || (slot.missed && !can_find(slot.filename))) return slot.plugin;

  const char* const name = kKnownPlugins[index_of(kind)].name;
  bool told = false;  // The file has been named already, for what it holds or for its failed start.
  if (tvc::Plugin* loaded = slot.filename.empty() ? nullptr : open(slot.filename.c_str(), true, told)) {
    if (!slot.plugin) {
      Utils::tracef_error("The %s plugin is not available: %s holds the plugin \"%s\" of type %d.", name,
                          slot.filename.c_str(), loaded->get_name(), loaded->get_type());
      told = true;
    }
    // An instance that is neither filed nor a codec would only sit in the plug-in manager until the end.
    if (!is_filed(*loaded) && !as_codec(*loaded)) release(*loaded);
  }
  slot.missed = !slot.plugin;
  slot.unusable = slot.missed && can_find(slot.filename);
  if (kind == PluginKind::kPhysX4 && slot.plugin) get<PhysX4Plugin>(kind)->read_physx_info();
  if (kind == PluginKind::kPhysX5 && slot.plugin) get<PhysX5Plugin>(kind)->read_physx_info();
  if (slot.missed && !told) {
    Utils::tracef_warning("The %s plugin is not available (%s).", name,
                          slot.filename.empty() ? "no file is registered for it" : slot.filename.c_str());
  }
  return slot.plugin;
}

bool PluginRegistry::can_find(const std::string& filename) const {
  if (filename.empty()) return false;
  const std::string search_path = use_search_path_ ? tvc::Kernel::get()->plugin_search_path_get() : "";
  for (std::string_view rest = search_path; !rest.empty();) {
    if (tvc::utils::file_check(std::string(tvc::utils::take_until(rest, ';')) + filename)) return true;
  }
  return tvc::utils::file_check(filename);
}

bool PluginRegistry::is_filed(const tvc::Plugin& plugin) const {
  for (const Slot& slot : slots_) {
    if (slot.plugin == &plugin) return true;
  }
  return false;
}

void PluginRegistry::unload(PluginKind kind) {
  const std::lock_guard lock(mutex_);
  if (tvc::Plugin* plugin = get(kind)) release(*plugin);
}

bool PluginRegistry::register_plugin_filename(const char* plugin_name, const char* filename) {
  const KnownPlugin* known = find_known(tvc::utils::view(plugin_name));
  if (!known || !filename) return false;
  const std::lock_guard lock(mutex_);
  Slot& slot = slots_[index_of(known->kind)];
  slot.filename = filename;
  slot.missed = slot.unusable = false;
  return true;
}

tvc::Plugin* PluginRegistry::load_plugin_v2(const char* filename, bool start) {
  bool refused = false;
  return open(filename, start, refused);
}

tvc::Plugin* PluginRegistry::open(const char* filename, bool start, bool& refused) {
  if (!filename) return nullptr;
  const std::lock_guard lock(mutex_);
  if (refused_files_.contains(std::string_view(filename))) {
    refused = true;
    return nullptr;
  }
  tvc::Plugin* plugin = tvc::Kernel::get()->load_plugin(filename, true, use_search_path_);
  if (!plugin) return nullptr;
  // Started before it is filed, since other threads take a filed plug-in without a lock.
  if (start) {
    const bool initialized = plugin->initialize() != 0;
    if (!initialized || !plugin->start()) {
      // Its operations would act on what it could not set up: it is let go, and its functions give 0 as for a
      // plug-in that is missing.
      Utils::tracef_error("The %s plugin of %s is not used: its %s() failed.", plugin->get_name(), filename,
                          initialized ? "start" : "initialize");
      if (initialized) plugin->terminate();
      tvc::PluginMgr::get()->discard_plugin(plugin);
      refused_files_.emplace(filename);
      refused = true;
      return nullptr;
    }
  }
  file(*plugin);
  return plugin;
}

int PluginRegistry::load_plugin(const char* filename) {
  const tvc::Plugin* plugin = load_plugin_v2(filename, true);
  return plugin ? plugin->getid() : 0;
}

void PluginRegistry::file(tvc::Plugin& plugin) {
  if (tvc::ImageCodec* codec = as_codec(plugin)) tvc::TextureMgr::get()->register_image_codec_plugin(codec);
  const KnownPlugin* known = find_known(plugin.get_name());
  if (!known || known->type != plugin.get_type() || get(known->kind)) return;
  slots_[index_of(known->kind)].plugin = &plugin;
  G.imagemagick_plugin = get(PluginKind::kImageMagick);
}

int PluginRegistry::unload_plugin(int id) {
  tvc::Plugin* plugin = tvc::PluginMgr::get()->get_plugin(id);
  if (!plugin) return -1;
  if (modules_.holds(plugin)) return modules_.release_scripting_plugin(static_cast<KmodScript*>(plugin));
  const std::lock_guard lock(mutex_);
  return release(*plugin);
}

int PluginRegistry::release(tvc::Plugin& plugin) {
  for (Slot& slot : slots_) {
    if (slot.plugin == &plugin) slot.plugin = nullptr;
  }
  G.imagemagick_plugin = get(PluginKind::kImageMagick);
  if (tvc::ImageCodec* codec = as_codec(plugin)) tvc::TextureMgr::get()->unregister_image_codec_plugin(codec);
  // The plug-in manager stops and terminates it with its last reference.
  return tvc::Kernel::get()->unload_plugin(&plugin);
}

bool PluginRegistry::start_plugins() {
  tvc::Kernel::get()->start_all_plugins();
  return true;
}

void PluginRegistry::stop_plugins() { tvc::Kernel::get()->stop_all_plugins(); }

bool PluginRegistry::unload_all_plugins() {
  for (const KnownPlugin& known : kKnownPlugins) {
    const tvc::Plugin* plugin = get(known.kind);
    if (plugin && (known.kind != PluginKind::kGpuMonitor || plugin->stop_is_enabled())) unload(known.kind);
  }
  modules_.unload_scene_modules();
  return true;
}

// The filed plug-ins go first, so that each is stopped once: by its unloading.
bool PluginRegistry::plugins_unload_all() {
  modules_.unload_scene_modules();
  unload_all_plugins();
  stop_plugins();
  return true;
}

}  // namespace tve
