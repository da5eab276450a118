#include "tests/support/engine/test_engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include "core/runtime/plugin_mgr.h"
#include "engine/core/kernel.h"
#include "engine/core/kmod_script.h"
#include "engine/core/window3d.h"
#include "engine/core/window_registry.h"
#include "tests/support/paths.h"
#include "tests/support/x_window.h"

namespace test {
namespace {

constexpr int kInfoLevel = 3;
constexpr size_t kTimeStampLength = std::string_view("00:00:00 - ").size();
constexpr size_t kLineEndLength = std::string_view("\r\n").size();

tve::Window3DDesc describe(const tve::WindowAttributes& node, const XWindow& native) {
  return {
      .display = native.display(),
      .native_window = const_cast<unsigned long*>(&native.id()),
      .width = node.width,
      .height = node.height,
      .color_bits = node.color_bits,
      .depth_bits = node.depth_bits,
      .msaa = node.msaa.c_str(),
      .gl_version_major = node.gl_version_major,
      .gl_version_minor = node.gl_version_minor,
      .flags = {.core_profile = node.gl_core_profile, .debug = node.gl_debug_profile},
      .params = {.vulkan_instance_layers = node.vulkan_instance_layers.c_str(),
                 .vulkan_instance_extensions = node.vulkan_instance_extensions.c_str(),
                 .vulkan_device_layers = node.vulkan_device_layers.c_str(),
                 .vulkan_device_extensions = node.vulkan_device_extensions.c_str(),
                 .renderer_options = node.renderer_options.c_str(),
                 .vk_max_concurrent_frames = static_cast<unsigned>(node.vk_max_concurrent_frames)},
  };
}

}  // namespace

struct Engine::Data {
  static void collect(const char* line, void* user) {
    auto& data = *static_cast<Data*>(user);
    const std::string_view text = line;
    const size_t header_end = text.find("\t[");
    const std::lock_guard lock(data.mutex);
    data.log.emplace_back(header_end == text.npos ? text : text.substr(header_end + 1));
  }

  std::mutex mutex;
  std::vector<std::string> log;
  // By the index of their window node. They outlive scenes, since GLX never frees what it keeps for a connection.
  std::map<size_t, XWindow> windows;
};

Engine::Engine() : data_(std::make_unique<Data>()) {
  app_.init_traces(nullptr, kInfoLevel, false);
  app_.trace_install_callback(Data::collect, data_.get());
  app_.send_traces_to_terminal(std::getenv("TARVON_TEST_LOG") != nullptr);
  app_.clear_scripting_traces();
  app_.set_xml_root_node_name("tarvon");
  app_.init();
  app_.add_dir_to_plugin_search_path(build_path("bin/dylibs/").c_str());
  app_.core3d_start();
}

Engine::~Engine() {
  app_.core3d_stop();
  app_.unload_all_plugins();
  app_.cleanup();
  app_.trace_uninstall_callback();
}

tve::Core3D& Engine::core() const { return *tve::Kernel::get()->get_core3d(); }

bool Engine::start_scene(std::string_view xml) { return load(xml) && open_windows() && run_init_scripts(); }

bool Engine::start_scene_file(const std::string& path) {
  return app_.core3d_load_xml_scene_graph(path.c_str(), 0, 0) && open_windows() && run_init_scripts();
}

bool Engine::load(std::string_view xml) {
  return app_.core3d_load_xml_scene_graph_from_memory(xml.data(), xml.size(), 0, 0);
}

bool Engine::open_windows() {
  const int count = app_.core3d_get_num_window3d();
  for (int i = 0; i < count; ++i) {
    if (!open_window(i)) return false;
  }
  bool compiled = true;
  for (int i = 0; i < count; ++i) {
    app_.core3d_apply_window3d_ctx(window_id(i), true);
    compiled &= app_.core3d_compile_scene_window(window_id(i)) != 0;
  }
  return compiled;
}

int Engine::open_window(size_t index) {
  const tve::SceneNodeWindow* node = app_.core3d_get_window3d_node(index);
  if (!node) return 0;
  std::unique_lock lock(data_->mutex);
  XWindow& native = data_->windows.try_emplace(index, node->width, node->height).first->second;
  lock.unlock();
  if (!native.display()) return 0;  // the failure is already reported
  native.resize(node->width, node->height);

  tve::Window3DDesc desc = describe(*node, native);
  const std::string vulkan_plugin = tvc::PluginMgr::file_name_of("plugin_tvc_vulkan2");
  if (node->renderer_type == "Vulkan2") desc.renderer_file = vulkan_plugin.c_str();
  const int shared = app_.core3d_get_window3d_id(node->shared_window.c_str());
  const int id = app_.core3d_create_window3d(desc, shared ? shared : -1);
  if (!id) return 0;
  app_.core3d_connect_window3d_with_scene3d(id, index);
  app_.core3d_init_scene3d(id);
  return id;
}

bool Engine::run_init_scripts() {
  for (int i = 0; i < app_.core3d_get_num_window3d(); ++i) {
    if (!app_.core3d_run_scripts_init(window_id(i))) return false;
  }
  return true;
}

void Engine::restart() {
  app_.core3d_stop();
  app_.core3d_start();
}

tve::Window3D* Engine::window(size_t index) const {
  const tve::SceneNodeWindow* node = app_.core3d_get_window3d_node(index);
  return node ? node->get_win3d() : nullptr;
}

int Engine::window_id(size_t index) const {
  const tve::Window3D* found = window(index);
  return found ? found->getid() : -1;
}

void Engine::resize(int width, int height, size_t index) {
  data_->windows.at(index).resize(width, height);
  app_.core3d_update_window_size(window_id(index), width, height);
}

bool Engine::frames(int count, double dt) {
  bool succeeded = true;
  for (int frame = 0; frame < count; ++frame) {
    for (int i = 0; i < app_.core3d_get_num_window3d(); ++i) {
      if (window(i)) succeeded &= app_.core3d_render_frame(window_id(i), dt) != 0;
    }
  }
  return succeeded;
}

bool Engine::run_lua(const std::string& text, size_t index) {
  tve::Window3D* target = window(index);
  if (!target || !app_.lua_scripts_init_master_state(target->getid())) return false;
  const tve::CurrentWindow current(target);
  target->apply_ctx(true);
  return target->get_lua_module()->execute_string_v2(target->get_lua_master_state(), text.c_str(), text.size(), false);
}

std::vector<std::string> Engine::log() const {
  const std::lock_guard lock(data_->mutex);
  return data_->log;
}

int Engine::count_log(std::string_view text) const {
  return std::ranges::count_if(log(), [&](const std::string& line) { return tvc::utils::contains(line, text); });
}

void Engine::clear_log() {
  const std::lock_guard lock(data_->mutex);
  data_->log.clear();
}

std::vector<std::string> Engine::take_prints() {
  std::vector<std::string> prints = tve::G.scripting_traces.take();
  for (std::string& entry : prints)
    entry = entry.substr(kTimeStampLength, entry.size() - kTimeStampLength - kLineEndLength);
  return prints;
}

std::string scene(std::string_view elements) {
  const char* window = tvc::utils::contains(elements, "<window") ? "" : R"(<window width="64" height="64"/>)";
  return "<tarvon>" + (window + std::string(elements)) + "</tarvon>";
}

std::string script(std::string_view run_mode, std::string_view source, std::string_view attributes) {
  return "<script run_mode=\"" + std::string(run_mode) + "\" " + std::string(attributes) + "><raw_data><![CDATA[" +
         std::string(source) + "]]></raw_data></script>";
}

}  // namespace test
