#include "engine/core/script_modules.h"

#include <algorithm>

#include "core/kernel/kernel.h"
#include "core/runtime/plugin_mgr.h"
#include "core/runtime/text.h"
#include "engine/core/core3d.h"
#include "engine/core/kmod_script.h"
#include "engine/core/plugin_registry.h"
#include "engine/core/scene_data.h"
#include "engine/core/utils.h"
#include "engine/core/window3d.h"
#include "engine/core/window_registry.h"

namespace tve {
namespace {

using tvc::utils::format;
using tvc::utils::is_empty;

constexpr size_t kMaxPrefixLength = 31;

/// The version that a module named just "Python3" is taken for.
constexpr int kUnnumberedPython3Minor = 8;

/// What the name of a Python module's file must contain.
std::string python_file_stem(int major, int minor) {
  return major == 2 ? "plugin_tve_python2" : format("plugin_tve_python3_%d", minor);
}

/// Makes the scripts that run in a module forget its interpreter states.
void detach_scripts(const SceneData* scene, const ModuleSlots& modules, const KmodScript* module) {
  if (!scene) return;
  for (const auto& node : scene->nodes<SceneNodeScript>()) {
    if (modules.get_module(node->get_language()) == module) node->get_script()->set_script_state(nullptr);
  }
}

}  // namespace

ScriptModules::ScriptModules(Core3D& core) : core_(core) {
  python_[SCRIPT_LANGUAGE_PYTHON_2];
  for (int minor = kOldestPython3Minor; minor <= kNewestPython3Minor; ++minor) python_[*python_language(3, minor)];
}

void ScriptModules::set_scripting_lib_prefix(const char* prefix) {
  if (prefix) prefix_ = std::string_view(prefix).substr(0, kMaxPrefixLength);
}

void ScriptModules::init_scripting_plugins_lib_prefix() {
  if (prefix_.empty()) return;
  const std::lock_guard lock(mutex_);
  for (KmodScript* module : slots_) {
    if (!module) continue;
    module->set_lib_prefix(prefix_.c_str());
    module->init_libs();
  }
}

bool ScriptModules::init_window3d_scripting_plugins(Window3D* window) {
  if (!window) return false;
  load_lua_core_plugin();
  window->borrow_modules(*this);
  return true;
}

bool ScriptModules::cleanup_window3d_scripting_plugins(Window3D* window) {
  if (window) window->clear_modules();
  return window != nullptr;
}

int ScriptModules::load_lua_core_plugin() {
  const std::lock_guard lock(mutex_);
  if (!get_lua_module()) set_lua_module(create_lua_scripting_core_plugin());
  return get_lua_module()->getid();
}

bool ScriptModules::unload_lua_core_plugin() { return release_scripting_plugin(get_lua_module()) > 0; }

KmodScript* ScriptModules::create_lua_scripting_core_plugin() {
  std::unique_ptr<KmodScript> owned = new_lua_module();
  KmodScript* module = owned.get();
  module->share_scripts_states(false);
  module->set_lib_prefix(prefix_.c_str());
  tvc::PluginMgr::get()->insert_plugin(std::move(owned));
  module->initialize();
  if (module->start()) {
    module->init_libs();
    Utils::tracef_debug("Lua core scripting plugin (%s::%d) loaded and initialized.", module->get_name(),
                        module->getid());
  } else {
    Utils::tracef_warning("Lua scripting plugin (%s::%d) initialization failed.", module->get_name(), module->getid());
  }
  return module;
}

const ScriptModules::PythonSetup* ScriptModules::python_setup(int major, int minor) const {
  const auto language = python_language(major, minor);
  return language ? &python_.at(*language) : nullptr;
}

ScriptModules::PythonSetup* ScriptModules::python_setup(int major, int minor) {
  const auto language = python_language(major, minor);
  return language ? &python_.at(*language) : nullptr;
}

const ScriptModules::PythonSetup* ScriptModules::python_setup_of(std::string_view plugin_name) const {
  if (plugin_name == "Python2") return python_setup(2, 7);
  if (plugin_name == "Python3") return python_setup(3, kUnnumberedPython3Minor);
  for (int minor = kOldestPython3Minor; minor <= kNewestPython3Minor; ++minor) {
    const std::string name = format("Python3_%d", minor);
    const bool matches = minor < 10 ? plugin_name == name : plugin_name.starts_with(name);
    if (matches) return python_setup(3, minor);
  }
  return nullptr;
}

bool ScriptModules::set_python_plugin_filename(const char* filename, int major, int minor) {
  const std::lock_guard lock(mutex_);
  PythonSetup* setup = python_setup(major, minor);
  if (!setup || is_empty(filename)) return false;
  setup->filename = filename;
  return true;
}

const char* ScriptModules::get_python_plugin_filename(int major, int minor) const {
  const std::lock_guard lock(mutex_);
  const PythonSetup* setup = python_setup(major, minor);
  return setup && !setup->filename.empty() ? setup->filename.c_str() : nullptr;
}

int ScriptModules::python_set_home_dir(const char* directory, int major, int minor) {
  const std::lock_guard lock(mutex_);
  PythonSetup* setup = python_setup(major, minor);
  if (!setup || is_empty(directory)) return 0;
  setup->home = directory;
  return 1;
}

const char* ScriptModules::python_get_home_dir(int major, int minor) const {
  const std::lock_guard lock(mutex_);
  const PythonSetup* setup = python_setup(major, minor);
  return setup ? setup->home.c_str() : nullptr;
}

int ScriptModules::python_set_path(const char* path, int major, int minor) {
  if (is_empty(path) || major != 3) return 0;
  const std::lock_guard lock(mutex_);
  if (PythonSetup* setup = python_setup(major, minor)) setup->path = path;
  return 1;
}

KmodScript* ScriptModules::load_scripting_plugin(const char* filename) {
  tvc::Kernel& kernel = *tvc::Kernel::get();
  tvc::Plugin* plugin = kernel.load_plugin(filename, true, core_.plugins().get_load_plugin_use_seach_path_state());
  if (!plugin) return nullptr;
  if (plugin->get_type() != tvc::PLUGIN_TYPE_SCRIPT_MODULE) {
    kernel.unload_plugin(plugin);
    Utils::tracef_warning("Plugin (%s) is not a SCRIPTING module. Plugin unloaded.", filename);
    return nullptr;
  }
  auto* module = static_cast<KmodScript*>(plugin);
  if (const PythonSetup* setup = python_setup_of(module->get_name())) {
    module->python_set_home_dir(setup->home.c_str());
    if (setup != python_setup(2, 7)) module->python_set_path(setup->path.c_str());
  }
  return module;
}

int ScriptModules::load_python_plugin(const char* filename, int major, int minor) {
  const std::lock_guard lock(mutex_);
  if (const KmodScript* module = get_python_module(major, minor)) return module->getid();
  KmodScript* module = filename && python_language(major, minor) ? load_scripting_plugin(filename) : nullptr;
  if (!module) return 0;
  set_python_module(module, major, minor);
  Utils::tracef_debug("Python %d.%d plugin loaded ok.", major, minor);
  return module->getid();
}

int ScriptModules::unload_python_plugin(int major, int minor) {
  return release_scripting_plugin(get_python_module(major, minor)) > 0;
}

bool ScriptModules::start_python_module(int major, int minor, bool needed) {
  const std::lock_guard lock(mutex_);
  const PythonSetup* setup = python_setup(major, minor);
  if (!setup) return false;
  const bool loadable = needed && tvc::utils::contains(setup->filename, python_file_stem(major, minor));
  if (loadable && !load_python_plugin(setup->filename.c_str(), major, minor) && major == 3) {
    Utils::tracef_error("unable to load the Python 3.%d plugin (file: %s).", minor, setup->filename.c_str());
    Utils::tracef_error("Python 3.%d home dir: %s", minor, setup->home.c_str());
  }

  KmodScript* module = get_python_module(major, minor);
  if (!module) return false;
  module->python_set_home_dir(setup->home.c_str());
  module->initialize();
  module->start();
  return true;
}

void ScriptModules::unload_scene_modules() {
  unload_lua_core_plugin();
  unload_python_plugin(2, 7);
}

void ScriptModules::python_plugins_unload() {
  for (int minor = kOldestPython3Minor; minor <= kNewestPython3Minor; ++minor) unload_python_plugin(3, minor);
}

bool ScriptModules::holds(const tvc::Plugin* plugin) const {
  return plugin && std::ranges::any_of(slots_, [plugin](const auto& slot) { return slot.load() == plugin; });
}

int ScriptModules::release_scripting_plugin(KmodScript* module) {
  if (!module) return -1;
  const std::lock_guard lock(mutex_);
  detach_scripts(core_.get_scene_data(), *this, module);
  core_.windows().for_each([module](Window3D& window) {
    detach_scripts(window.get_scene_data(), window, module);
    if (window.get_lua_module() == module) window.set_lua_master_state(nullptr);
    window.forget_module(module);
  });
  forget_module(module);
  // The plug-in manager stops and terminates it with its last reference.
  return tvc::PluginMgr::get()->unload_plugin(module);
}

}  // namespace tve
