#include "engine/core/kernel.h"

#include <atomic>

#include "core/kernel/kernel.h"
#include "core/render/renderer.h"
#include "engine/core/about.h"
#include "engine/core/core3d.h"
#include "engine/core/scene_data.h"
#include "engine/core/script_modules.h"
#include "engine/core/window3d.h"

namespace tve {
namespace {

std::atomic<Kernel*> g_kernel = nullptr;
tvc::ThreadLock g_kernel_lock;

int assign(std::string& field, const char* text) {
  if (text) field = text;
  return text != nullptr;
}

}  // namespace

Kernel::Kernel() : new_version_link_(about::kDownloadUrl) {}

Kernel::~Kernel() = default;

Kernel* Kernel::get() {
  if (Kernel* kernel = g_kernel.load(std::memory_order_acquire)) return kernel;
  const tvc::ScopedLock lock(g_kernel_lock);
  if (!g_kernel) g_kernel = new Kernel;
  return g_kernel;
}

int Kernel::kill() {
  // TERMINATE scripts run during the clean-up, and need to find the kernel.
  if (Kernel* kernel = g_kernel) kernel->cleanup();
  delete g_kernel.exchange(nullptr);
  return 1;
}

int Kernel::init() {
  init_app_directory();
  if (!core_) core_ = std::make_unique<Core3D>();
  return 1;
}

int Kernel::cleanup() {
  // The arrays go last, since TERMINATE scripts and script threads may still use them.
  stop_core3d();
  core_.reset();
  global_array_int_alloc(0);
  global_array_int64_alloc(0);
  global_array_float_alloc(0);
  global_array_char_alloc(0, 0);
  return 1;
}

int Kernel::start_core3d() {
  if (core_started_) return 1;
  if (!core_) core_ = std::make_unique<Core3D>();
  core_->script_modules().set_scripting_lib_prefix(lib_prefix_.c_str());
  core_->start();
  core_->set_app_name(app_name_.c_str());
  core_->set_xml_scene_root_name(xml_root_name_.c_str());
  core_->script_modules().set_lua_scripts_share_state(lua_scripts_share_state_);
  core_->new_version = {new_version_shown_, new_version_title_, new_version_text_, new_version_link_};
  core_started_ = true;
  return 1;
}

int Kernel::stop_core3d() {
  if (!core_started_) return 1;
  core_->stop();
  new_version_shown_ = core_->new_version.shown;
  core_started_ = false;
  return 1;
}

// --- Settings

void Kernel::set_kmod_scripting_module_lib_prefix(const char* prefix) { assign(lib_prefix_, prefix); }
void Kernel::set_app_name(const char* name) { assign(app_name_, name); }
void Kernel::set_xml_root_node_name(const char* name) { assign(xml_root_name_, name); }
void Kernel::set_platform_name(const char* name) { assign(platform_name_, name); }
void Kernel::set_command_line(const char* line) { assign(G.command_line, line); }
void Kernel::set_hw_platform(const char* name) { assign(G.hw_platform, name); }
int Kernel::set_app_directory(const char* directory) { return assign(G.app_directory, directory); }
int Kernel::init_app_directory() { return set_app_directory(tvc::Kernel::app_directory_get().c_str()); }
int Kernel::set_scripting_libs_directory(const char* directory) {
  return assign(G.scripting_libs_directory, directory);
}

void Kernel::set_new_version_texts(const char* title, const char* text, const char* link) {
  new_version_shown_ = false;
  assign(new_version_title_, title);
  assign(new_version_text_, text);
  assign(new_version_link_, link);
}

void Kernel::get_app_version(int* major, int* minor, int* patch, int* build) const {
  int index = 0;
  for (int* number : {major, minor, patch, build}) {
    if (number) *number = G.get_tve_version(index);
    ++index;
  }
}

int Kernel::force_buffer_object_usage(tvc::BUFFER_OBJECT_USAGE vertex, tvc::BUFFER_OBJECT_USAGE index) {
  forced_vbo_usage_ = vertex;
  forced_ibo_usage_ = index;
  return 1;
}

tvc::BUFFER_OBJECT_USAGE Kernel::convert_buffer_object_usage(unsigned code) {
  switch (code) {
    case tvc::BUFFER_USAGE_STATIC_DRAW:
    case tvc::BUFFER_USAGE_STATIC_READ:
    case tvc::BUFFER_USAGE_DYNAMIC_DRAW:
    case tvc::BUFFER_USAGE_DYNAMIC_READ:
    case tvc::BUFFER_USAGE_STREAM_DRAW:
    case tvc::BUFFER_USAGE_STREAM_READ:
      return static_cast<tvc::BUFFER_OBJECT_USAGE>(code);
    default:
      return tvc::BUFFER_USAGE_NONE;
  }
}

// --- Windows

Window3D* Kernel::core3d_create_window3d(const Window3DDesc& desc, Window3D* shared) {
  return core_ ? with_forced_usages(core_->create_window3d(desc, shared)) : nullptr;
}

Window3D* Kernel::core3d_create_worker_window3d(int id) {
  return core_ ? with_forced_usages(core_->create_worker_window3d(core_->get_window3d(id), tvc::Thread())) : nullptr;
}

Window3D* Kernel::with_forced_usages(Window3D* window) const {
  if (window) window->get_renderer()->force_buffer_object_usage(forced_vbo_usage_, forced_ibo_usage_);
  return window;
}

Window3D* Kernel::core3d_get_window3d(int id) const { return core_ ? core_->get_window3d(id) : nullptr; }

// --- Nodes

SceneData* Kernel::get_scene_data() const { return core_ ? core_->get_scene_data() : nullptr; }

SceneNode* Kernel::find_scene_node(int id) const {
  const SceneData* scene = get_scene_data();
  return scene ? scene->get_node(id) : nullptr;
}

SceneNode* Kernel::find_scene_node(const char* name) const {
  const SceneData* scene = get_scene_data();
  return scene ? scene->get_node(name) : nullptr;
}

int Kernel::add_TVC_node_to_cache(tvc::Node* node) { return core_ && core_->add_tvc_node_to_scene_data_cache(node); }

int Kernel::remove_TVC_node_from_cache(tvc::Node* node) {
  return core_ && core_->remove_tvc_node_from_scene_data_cache(node);
}

tvc::Node* Kernel::fetch_TVC_node_from_cache(int id) const {
  return core_ ? core_->fetch_tvc_node_from_scene_data_cache(id) : nullptr;
}

}  // namespace tve
