#include "engine/core/core3d.h"

#include "core/render/gpu_program_mgr.h"
#include "core/render/texture_mgr.h"
#include "core/runtime/id.h"
#include "core/runtime/text.h"
#include "core/scene/material_mgr.h"
#include "core/ui/new_version.h"
#include "engine/core/demo_files.h"
#include "engine/core/demo_state.h"
#include "engine/core/dropped_files.h"
#include "engine/core/event_queues.h"
#include "engine/core/frame_loop.h"
#include "engine/core/geometry_registry.h"
#include "engine/core/input_state.h"
#include "engine/core/live_coding.h"
#include "engine/core/log_messages.h"
#include "engine/core/memory_buffers.h"
#include "engine/core/mesh_alloc_params.h"
#include "engine/core/plugin_registry.h"
#include "engine/core/required_version.h"
#include "engine/core/scene3d.h"
#include "engine/core/scene_switch.h"
#include "engine/core/script_commands.h"
#include "engine/core/script_locks.h"
#include "engine/core/script_modules.h"
#include "engine/core/script_threads.h"
#include "engine/core/shared_variables.h"
#include "engine/core/window_registry.h"

namespace tve {
namespace {

constexpr size_t kMaxLowerAppNameLength = 127;

/// The one Python 3 whose module is not kept for the next demo.
constexpr int kPython3MinorUnloadedAtStop = 10;

}  // namespace

Core3D::Core3D()
    : id_(tvc::utils::gen_id()),
      windows_(std::make_unique<WindowRegistry>()),
      events_(std::make_unique<EventQueues>()),
      input_(std::make_unique<InputState>(*windows_)),
      dropped_files_(std::make_unique<DroppedFiles>()),
      scene_switch_(std::make_unique<SceneSwitch>()),
      log_messages_(std::make_unique<LogMessages>()),
      shared_variables_(std::make_unique<SharedVariables>()),
      demo_files_(std::make_unique<DemoFiles>()),
      demo_state_(std::make_unique<DemoState>()),
      required_version_(std::make_unique<RequiredVersion>()),
      mesh_alloc_params_(std::make_unique<MeshAllocParams>()),
      geometries_(std::make_unique<GeometryRegistry>(*windows_)),
      memory_buffers_(std::make_unique<MemoryBuffers>()),
      script_locks_(std::make_unique<ScriptLocks>()),
      script_modules_(std::make_unique<ScriptModules>(*this)),
      plugins_(std::make_unique<PluginRegistry>(*script_modules_)),
      script_threads_(std::make_unique<ScriptThreads>(*this)),
      script_commands_(std::make_unique<ScriptCommands>()),
      live_coding_(std::make_unique<LiveCoding>(*this)),
      frame_loop_(std::make_unique<FrameLoop>(*this)) {}

Core3D::~Core3D() {
  stop();
  // A host may have made these without ever starting.
  kill_all_window3d();
  script_modules_->unload_scene_modules();
}

int Core3D::start() {
  if (scene_) return 1;
  scene_ = std::make_unique<Scene3D>();
  mesh_alloc_params_->reset_mesh_vertex_alloc_params();
  return 1;
}

int Core3D::stop() {
  if (!scene_) return 1;
  script_threads_->cleanup_aux_threads();
  geometries_->clear();  // while there is a renderer to free their GPU storage
  kill_all_window3d();

  // Closing an interpreter runs finalizers, which may still call the engine.
  script_modules_->unload_scene_modules();
  script_modules_->unload_python_plugin(3, kPython3MinorUnloadedAtStop);

  geometries_->clear();  // what TERMINATE scripts made
  demo_state_->clear();
  scene_.reset();
  tvc::MaterialMgr::get()->release_all_resources(nullptr);
  tvc::TextureMgr::get()->release_all_textures(nullptr, nullptr);
  tvc::GpuProgramMgr::get()->release_all_resources(nullptr);

  script_commands_->cleanup_script_im_commands();
  live_coding_->cleanup_gpu_program_messages_list();
  live_coding_->cleanup_script_messages_list();
  script_locks_->thread_lock_kill_all();
  shared_variables_->shared_variable_killall();
  events_->clear();
  dropped_files_->drop_files_cleanup();
  memory_buffers_->clear();
  new_version.shown = false;
  tvc::imgui::set_new_version_window_data(false, nullptr, nullptr, nullptr);
  return 1;
}

void Core3D::set_app_name(const char* name) {
  if (!name) return;
  app_name_ = name;
  lower_app_name_ = tvc::utils::to_lower(app_name_.substr(0, kMaxLowerAppNameLength));
}

void Core3D::set_xml_scene_root_name(const char* name) {
  if (name) xml_root_name_ = name;
}

}  // namespace tve
