// The life of Core3D's windows.

#include "core/interfaces/artifact_scanner.h"
#include "core/render/renderer.h"
#include "core/ui/frame.h"
#include "core/ui/vector/contexts.h"
#include "engine/core/core3d.h"
#include "engine/core/frame_loop.h"
#include "engine/core/kmod_script.h"
#include "engine/core/plugin_registry.h"
#include "engine/core/run_points.h"
#include "engine/core/scene_data.h"
#include "engine/core/script_modules.h"
#include "engine/core/script_threads.h"
#include "engine/core/window3d.h"
#include "engine/core/window3d_desc.h"
#include "engine/core/window_registry.h"

namespace tve {
namespace {

constexpr int kWorkerWindowSize = 4;

void forget_state(const SceneData* scene, int layer, const void* state) {
  if (!scene) return;
  for (const auto& node : scene->nodes<SceneNodeScript>()) {
    Script& script = *node->get_script();
    if (node->get_layer_id() == layer && script.get_script_state() == state) script.set_script_state(nullptr);
  }
}

}  // namespace

Window3D* Core3D::get_win3d(int id) const { return windows_->get_win3d(id); }

Window3D* Core3D::create_window3d(const Window3DDesc& desc, const Window3D* shared) {
  auto owned = std::make_unique<Window3D>();
  Window3D* window = owned.get();
  if (!window->init(desc, shared)) return nullptr;
  script_modules_->init_window3d_scripting_plugins(window);
  return windows_->add_win3d(owned) ? window : nullptr;
}

Window3D* Core3D::create_worker_window3d(Window3D* parent, const tvc::Thread& thread) {
  if (!parent || !parent->get_renderer()) return nullptr;
  Window3DDesc desc;
  desc.worker = true;
  desc.thread = thread;
  desc.display = parent->get_display();
  desc.native_window = parent->get_native_window();
  desc.width = desc.height = kWorkerWindowSize;
  desc.gl_version_major = parent->get_renderer()->get_api_version_major();
  desc.gl_version_minor = parent->get_renderer()->get_api_version_minor();
  Window3D* worker = create_window3d(desc, parent);
  if (worker) worker->set_layer_id(parent->get_layer_id());
  return worker;
}

int Core3D::cleanup_window3d(Window3D* window) {
  if (!window) return 0;
  tvc::Renderer* renderer = window->get_renderer();
  if (!renderer) return 1;

  const CurrentWindow current(window);
  window->apply_ctx(true);
  renderer->wait_for_gpu(window->get_renderer_gpu());
  // A worker only looks at the scene: the scripts are those of the window that it works for. TERMINATE ends what INIT
  // began: a window whose scene never got that far, as when it failed to compile, has nothing to end.
  if (!window->is_worker() && !window->frame_flags.init_pending) run_scripts_terminate(*this, window);
  script_threads_->join_threads_of(*window);  // after TERMINATE, which may be what tells them to end
  if (!window->is_worker()) window->cleanup_scripts();
  close_lua_master_state(*window);
  script_modules_->cleanup_window3d_scripting_plugins(window);

  if (auto* scanner = plugins_->get<ArtifactScannerInterface>(PluginKind::kArtifactScanner)) scanner->cleanup(renderer);
  tvc::imgui::release_renderer(renderer);
  tvc::nvg::release_renderer(renderer);
  frame_loop_->forget(*window);
  window->cleanup();
  return 1;
}

void Core3D::close_lua_master_state(Window3D& window) {
  void* state = window.get_lua_master_state();
  if (!state || !window.get_lua_module()) return;
  // Another window on the same layer goes on running the same scripts, in this state.
  bool shared = false;
  windows_->for_each([&](const Window3D& other) {
    shared |= &other != &window && !other.is_worker() && other.get_layer_id() == window.get_layer_id();
  });
  if (shared) return;

  forget_state(get_scene_data(), window.get_layer_id(), state);
  window.set_lua_master_state(nullptr);
  window.get_lua_module()->kill_script_state(state);
}

int Core3D::kill_window3d(Window3D* window) { return cleanup_window3d(window) && windows_->remove_win3d(window); }

int Core3D::kill_all_window3d() {
  // Ordinary windows first: they wait for their script threads, which take their own worker windows with them.
  for (const bool worker : {false, true}) {
    while (Window3D* window = windows_->get_first_win3d(worker)) kill_window3d(window);
  }
  return 1;
}

int Core3D::window3d_apply_ctx(int id, bool bind) const {
  Window3D* window = get_win3d(id);
  return window && window->apply_ctx(bind);
}

int Core3D::window3d_display_framebuffer(int id) const {
  Window3D* window = get_win3d(id);
  return window && window->display_framebuffer();
}

int Core3D::update_window3d_size(int id, int width, int height) const {
  Window3D* window = get_win3d(id);
  if (!window) return 0;
  window->update_size(width, height);
  window->frame_flags.size_pending = true;
  return 1;
}

}  // namespace tve
