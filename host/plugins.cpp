#include "host/plugins.h"

#include <algorithm>

#include "core/kernel/kernel.h"

namespace host {
namespace {

constexpr const char* kFolders[] = {"",      "physx5/", "physx4/", "physx3/",    "ffmpeg/", "assimp/", "imagemagick/",
                                    "fmod/", "python/", "flex/",   "freeimage/", "openvr/", "leap/",   "anttweakbar/"};

void set_up_python2(tve::AppEngine& engine, const PythonSettings& python) {
  if (!python.home.empty()) engine.python27_set_home_dir(python.home.c_str());
  if (!python.load) engine.tracef_debug("Python 2 plugin loading disabled.");
  const std::string file = python.load ? host_make_plugin_filename("plugin_tve_python2") : "";
  engine.core3d_set_python_27_plugin_filename(file.c_str());
}

void set_up_python3(tve::AppEngine& engine, PythonSettings python, int minor) {
  if (!python.home.empty()) {
    std::ranges::replace(python.home, '\\', '/');
    engine.python_set_home_dir(python.home.c_str(), 3, minor);
    engine.tracef("Python 3.%d home: [%s]", minor, python.home.c_str());
  }
  if (!python.path.empty()) {
    engine.python_set_path(python.path.c_str(), 3, minor);
    engine.tracef("Python 3.%d path: [%s]", minor, python.path.c_str());
  }
  if (!python.load) engine.tracef_debug("Python 3.%d plugin loading disabled.", minor);
  const std::string file = python.load ? host_make_plugin_filename("plugin_tve_python3_" + std::to_string(minor)) : "";
  engine.core3d_set_python_plugin_filename(file.c_str(), 3, minor);
}

}  // namespace

std::string host_make_plugin_filename(const std::string& base_name) { return base_name + "_x64.so"; }

void host_set_plugin_search_path(tve::AppEngine& engine) {
  engine.set_load_plugin_use_seach_path_state(true);
  const std::string dylibs = engine.get_app_directory() + std::string("dylibs/");
  for (const char* folder : kFolders) engine.add_dir_to_plugin_search_path((dylibs + folder).c_str());
  engine.tracef("Plugins search path: %s", tvc::Kernel::get()->plugin_search_path_get().c_str());
}

void host_set_python_paths(tve::AppEngine& engine, const HostSettings& settings) {
  set_up_python2(engine, settings.python2);
  int minor = HostSettings::kFirstPython3;
  for (const PythonSettings& python : settings.python3_versions) set_up_python3(engine, python, minor++);
}

}  // namespace host
