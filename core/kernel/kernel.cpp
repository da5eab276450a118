#include "core/kernel/kernel.h"

#include "core/assets/image_codecs.h"
#include "core/assets/loaders.h"
#include "core/kernel/aux.h"
#include "core/opengl/opengl.h"
#include "core/render/gpu_program_mgr.h"
#include "core/render/renderer.h"
#include "core/render/texture_mgr.h"
#include "core/runtime/files.h"
#include "core/runtime/log.h"
#include "core/runtime/plugin_mgr.h"
#include "core/runtime/sqlite.h"
#include "core/scene/material_mgr.h"

namespace tvc {
namespace {

constexpr const char* kFamilyName = "Tarvon core";

int for_all_plugins(int (Plugin::*operation)()) {
  for (Plugin* plugin : PluginMgr::get()->get_plugins()) (plugin->*operation)();
  return 1;
}

}  // namespace

Kernel* Kernel::get() {
  // Never destroyed, like the managers that it starts.
  static Kernel* const instance = new Kernel;
  return instance;
}

int Kernel::start() {
  if (started_) return 1;
  load_core_loader3d_plugins();
  GpuProgramMgr::get()->start(nullptr);
  MaterialMgr::get()->start(nullptr);
  TextureMgr::get()->start(nullptr);
  init_texture_mgr_core_image_plugins();
  started_ = true;

  const Version version = get_version();
  tracef("%s %d.%d.%d (%s) started ok.", kFamilyName, version.major, version.minor, version.patch, get_codename());
  return 1;
}

int Kernel::stop() {
  if (!started_) return 1;
  // Materials hold textures and programs, and the screenshots that still wait need the codecs.
  MaterialMgr::get()->stop(nullptr);
  TextureMgr::get()->stop(nullptr);
  GpuProgramMgr::get()->stop(nullptr);
  finalize_texture_mgr_core_image_plugins();
  aux::vk_cleanup();
  sqlite3db::stop();
  unload_core_plugins(core_loaders_);
  {
    const ScopedLock lock(search_path_lock_);
    search_path_.clear();
  }
  started_ = false;
  tracef("%s stopped ok.", kFamilyName);
  return 1;
}

Version Kernel::get_version() { return {1, 0, 0}; }
const char* Kernel::get_codename() { return "Morvane"; }
std::string Kernel::app_directory_get() { return utils::get_app_directory(); }

int Kernel::plugin_search_path_add_dir(const char* directory) {
  if (!directory) return 0;
  const ScopedLock lock(search_path_lock_);
  search_path_.emplace_back(directory);
  return 1;
}

std::string Kernel::plugin_search_path_get() const {
  const ScopedLock lock(search_path_lock_);
  std::string text;
  for (const std::string& directory : search_path_) text += directory + ';';
  return text;
}

Plugin* Kernel::load_plugin(const char* file, bool force_new, bool use_search_path) {
  if (!file) return nullptr;
  std::vector<std::string> directories;
  if (use_search_path) {
    const ScopedLock lock(search_path_lock_);
    directories = search_path_;
  }
  directories.emplace_back();
  for (const std::string& directory : directories) {
    if (Plugin* plugin = get_plugin(PluginMgr::get()->load_plugin((directory + file).c_str(), force_new)))
      return plugin;
  }
  tracef_debug("tvc::Kernel - Plugin (%s) not loaded.", file);
  return nullptr;
}

int Kernel::unload_plugin(Plugin* plugin) { return PluginMgr::get()->unload_plugin(plugin); }
int Kernel::unload_plugin(int id) { return PluginMgr::get()->unload_plugin(id); }
Plugin* Kernel::get_plugin(int id) const { return PluginMgr::get()->get_plugin(id); }

int Kernel::insert_core_plugin(std::unique_ptr<Plugin> plugin) {
  if (!plugin) return 0;
  plugin->set_core(true);
  tracef_debug("Core plugin (%s::%d) inserted ok.", plugin->get_name(), plugin->get_id());
  return PluginMgr::get()->insert_plugin(std::move(plugin));
}

Renderer* Kernel::load_core_opengl_renderer_plugin(bool create) {
  if (create) {
    std::unique_ptr<Renderer> owned = create_opengl_renderer();
    Renderer* renderer = owned.get();
    insert_core_plugin(std::move(owned));
    return renderer;
  }
  for (Plugin* plugin : PluginMgr::get()->get_plugins(PLUGIN_TYPE_RENDERER)) {
    if (plugin->is_core()) return static_cast<Renderer*>(plugin);
  }
  return nullptr;
}

int Kernel::initialize_all_plugins() { return for_all_plugins(&Plugin::initialize); }
int Kernel::terminate_all_plugins() { return for_all_plugins(&Plugin::terminate); }
int Kernel::start_all_plugins() { return for_all_plugins(&Plugin::start); }

int Kernel::stop_all_plugins() {
  for (Plugin* plugin : PluginMgr::get()->get_plugins()) {
    if (plugin->stop_is_enabled()) plugin->stop();
  }
  return 1;
}

int Kernel::init_texture_mgr_core_image_plugins() {
  load_core_image_codec_plugins();
  TextureMgr::get()->register_all_image_codec_plugins();
  return 1;
}

int Kernel::finalize_texture_mgr_core_image_plugins() {
  TextureMgr::get()->unregister_all_image_codec_plugins();
  unload_core_plugins(core_codecs_);
  return 1;
}

void Kernel::load_core_image_codec_plugins() {
  if (!core_codecs_.empty()) return;
  core_codecs_ = {run_core_plugin(std::make_unique<ImageCodecStb>()),
                  run_core_plugin(std::make_unique<ImageCodecTinyEXR>())};
}

void Kernel::load_core_loader3d_plugins() {
  core_loaders_ = {
      run_core_plugin(std::make_unique<Loader3D_Lib3ds>()), run_core_plugin(std::make_unique<Loader3D_OBJ>()),
      run_core_plugin(std::make_unique<Loader3D_OBJ_V2>()), run_core_plugin(std::make_unique<Loader3D_STL>()),
      run_core_plugin(std::make_unique<Loader3D_CCGLTF>()),
  };
}

int Kernel::run_core_plugin(std::unique_ptr<Plugin> owned) {
  Plugin& plugin = *owned;
  insert_core_plugin(std::move(owned));
  plugin.initialize();
  plugin.start();
  return plugin.get_id();
}

void Kernel::unload_core_plugins(std::vector<int>& ids) {
  for (const int id : ids) unload_plugin(id);
  ids.clear();
}

Plugin* utils::load_plugin(const char* name) {
  return name ? Kernel::get()->load_plugin(PluginMgr::file_name_of(name).c_str(), false, true) : nullptr;
}

}  // namespace tvc
