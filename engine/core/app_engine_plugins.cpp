// AppEngine: plug-ins and script modules.

#include <initializer_list>

#include "core/kernel/kernel.h"
#include "engine/core/app_engine.h"
#include "engine/core/app_engine_support.h"
#include "engine/core/plugin_registry.h"
#include "engine/core/script_modules.h"

namespace tve {
namespace {

constexpr std::initializer_list<PluginKind> kModelLoaders = {PluginKind::kAssimp, PluginKind::kFbx};
constexpr std::initializer_list<PluginKind> kImageCodecs = {PluginKind::kFreeImage};

int load_group(std::initializer_list<PluginKind> kinds) {
  for (const PluginKind kind : kinds) with_core([&](Core3D& core) { core.plugins().load(kind); });
  return 1;
}

int unload_group(std::initializer_list<PluginKind> kinds) {
  for (const PluginKind kind : kinds) with_core([&](Core3D& core) { core.plugins().unload(kind); });
  return 1;
}

}  // namespace

void AppEngine::set_load_plugin_use_seach_path_state(bool on) {
  with_core([&](Core3D& core) { core.plugins().set_load_plugin_use_seach_path_state(on); });
}

int AppEngine::get_load_plugin_use_seach_path_state() const {
  return with_core([&](Core3D& core) { return core.plugins().get_load_plugin_use_seach_path_state(); });
}

int AppEngine::add_dir_to_plugin_search_path(const char* directory) {
  return tvc::Kernel::get()->plugin_search_path_add_dir(directory);
}

int AppEngine::register_plugin_filename(const char* name, const char* file) {
  return with_core([&](Core3D& core) { return core.plugins().register_plugin_filename(name, file); });
}

int AppEngine::load_plugin(const char* file) {
  return with_core([&](Core3D& core) { return core.plugins().load_plugin(file); });
}

int AppEngine::unload_plugin(int id) {
  return with_core([&](Core3D& core) { return core.plugins().unload_plugin(id); });
}

int AppEngine::initialize_all_plugins() { return tvc::Kernel::get()->initialize_all_plugins(); }

int AppEngine::terminate_all_plugins() { return tvc::Kernel::get()->terminate_all_plugins(); }

int AppEngine::start_all_plugins() { return tvc::Kernel::get()->start_all_plugins(); }

int AppEngine::stop_all_plugins() { return tvc::Kernel::get()->stop_all_plugins(); }

int AppEngine::unload_all_plugins() {
  return with_core([&](Core3D& core) { return core.plugins().plugins_unload_all(); });
}

int AppEngine::load_plugins_3d_loader() { return load_group(kModelLoaders); }

int AppEngine::unload_plugins_3d_loader() { return unload_group(kModelLoaders); }

int AppEngine::load_plugins_image_codec() { return load_group(kImageCodecs); }

int AppEngine::unload_plugins_image_codec() { return unload_group(kImageCodecs); }

int AppEngine::load_core_image_plugins() { return tvc::Kernel::get()->init_texture_mgr_core_image_plugins(); }

tvc::Plugin* AppEngine::gpumon_get_plugin() {
  return with_core([&](Core3D& core) { return core.plugins().load(PluginKind::kGpuMonitor); });
}

void AppEngine::gpumon_kill_plugin() {
  with_core([&](Core3D& core) { core.plugins().unload(PluginKind::kGpuMonitor); });
}

// --- Script modules

int AppEngine::load_lua_core_plugin() {
  return with_core([&](Core3D& core) { return core.script_modules().load_lua_core_plugin(); });
}

int AppEngine::unload_lua_core_plugin() {
  return with_core([&](Core3D& core) { return core.script_modules().unload_lua_core_plugin(); });
}

int AppEngine::core3d_set_python_plugin_filename(const char* file, int major, int minor) {
  return with_core([&](Core3D& core) { return core.script_modules().set_python_plugin_filename(file, major, minor); });
}

int AppEngine::load_python_plugin(const char* file, int major, int minor) {
  return with_core([&](Core3D& core) { return core.script_modules().load_python_plugin(file, major, minor); });
}

int AppEngine::unload_python_plugin(int major, int minor) {
  return with_core([&](Core3D& core) { return core.script_modules().unload_python_plugin(major, minor); });
}

int AppEngine::core3d_python_init(const char* file, int major, int minor) {
  return with_core([&](Core3D& core) { return core.script_modules().python_init(file, major, minor); });
}

int AppEngine::core3d_python_cleanup(int major, int minor) {
  return with_core([&](Core3D& core) { return core.script_modules().python_cleanup(major, minor); });
}

int AppEngine::python_set_home_dir(const char* directory, int major, int minor) {
  return with_core([&](Core3D& core) {
    core.script_modules().python_set_home_dir(directory, major, minor);
    return 1;
  });
}

int AppEngine::python_set_path(const char* path, int major, int minor) {
  return with_core([&](Core3D& core) {
    core.script_modules().python_set_path(path, major, minor);
    return 1;
  });
}

void AppEngine::python_plugins_unload() {
  with_core([&](Core3D& core) { core.script_modules().python_plugins_unload(); });
}

}  // namespace tve
