#include "engine/core/window3d.h"

#include <string_view>
#include <utility>

#include "core/drawables/tripod_visualizer.h"
#include "core/kernel/kernel.h"
#include "core/render/context_requests.h"
#include "core/render/render_target.h"
#include "core/render/render_window.h"
#include "core/render/renderer.h"
#include "core/runtime/id.h"
#include "engine/core/kmod_script.h"
#include "engine/core/scene_data.h"
#include "engine/core/scene_node_window.h"

namespace tve {
namespace {

constexpr size_t kMaxNameLength = 127;
constexpr size_t kMaxCaptionLength = 255;
constexpr size_t kMaxMsaaLength = 63;
constexpr size_t kEveryGpu = static_cast<size_t>(-1);
constexpr double kMillisecondsPerMicrosecond = 0.001;

// A thread has one current context, whichever of its windows bound one last.
thread_local int t_bound_window_id = 0;

template <typename Action>
void for_each_word(const char* list, Action action) {
  std::string_view rest = tvc::utils::view(list);
  for (auto word = tvc::utils::take_word(rest); !word.empty(); word = tvc::utils::take_word(rest)) {
    action(std::string(word.substr(0, kMaxNameLength)).c_str());
  }
}

void configure(tvc::Renderer& renderer, const create_window3d_params& params) {
  for_each_word(params.vulkan_instance_layers, [&](const char* name) { renderer.vulkan_enable_instance_layer(name); });
  for_each_word(params.vulkan_instance_extensions,
                [&](const char* name) { renderer.vulkan_enable_instance_extension(name); });
  for_each_word(params.vulkan_device_layers,
                [&](const char* name) { renderer.vulkan_enable_device_layer(name, kEveryGpu); });
  for_each_word(params.vulkan_device_extensions,
                [&](const char* name) { renderer.vulkan_enable_device_extension(name, kEveryGpu); });
  if (params.renderer_options) renderer.set_options(params.renderer_options);
  if (params.vk_max_concurrent_frames > 0) renderer.vk_set_max_concurrent_frames(params.vk_max_concurrent_frames);
}

tvc::RenderWindowData describe(const Window3DDesc& desc) {
  tvc::RenderWindowData data;
  data.display = desc.display;
  data.window_handle = static_cast<const unsigned long*>(desc.native_window);
  data.width = desc.width;
  data.height = desc.height;
  data.gl_version_major = desc.gl_version_major;
  data.gl_version_minor = desc.gl_version_minor;
  data.core_profile = desc.flags.core_profile;
  data.debug_context = desc.flags.debug;
  data.forward_compatible = desc.flags.forward_compatible;
  data.no_error = desc.flags.no_error;
  data.robust_access = desc.flags.robust;
  data.release_none = desc.flags.release_none;
  data.software_renderer = desc.flags.software_renderer;
  data.vsync = desc.flags.vsync;
  data.double_buffer = desc.params.double_buffer;
  data.fullscreen = desc.fullscreen;
  data.worker = desc.worker;
  data.vk_present_mode = static_cast<int>(desc.params.vk_present_mode);
  data.color_bits = desc.color_bits;
  data.depth_bits = desc.depth_bits;
  if (!tvc::utils::is_empty(desc.msaa)) data.msaa = std::string_view(desc.msaa).substr(0, kMaxMsaaLength);
  return data;
}

template <typename Tripod>
Tripod& made(std::unique_ptr<Tripod>& tripod, tvc::Renderer* renderer) {
  if (!tripod) {
    tripod = std::make_unique<Tripod>();
    tripod->init(renderer);
  }
  return *tripod;
}

/// Why the last window that the thread asked for could not be made.
thread_local std::string init_failure;

}  // namespace

struct Window3D::Tripods {
  std::unique_ptr<tvc::aux::TripodVisualizerCamera> camera;
  std::unique_ptr<tvc::aux::TripodVisualizerObject> object;
};

Window3D::Window3D()
    : id_(tvc::utils::gen_id()), name_("window3d_" + std::to_string(id_)), tripods_(std::make_unique<Tripods>()) {}

Window3D::~Window3D() { cleanup(); }

// --- Life cycle

std::string Window3D::last_failure() { return init_failure; }

int Window3D::init(const Window3DDesc& desc, const Window3D* shared) {
  init_failure.clear();
  tvc::set_context_refusal("");
  if (renderer_ || !init_renderer(desc.renderer_file)) return 0;
  configure(*renderer_, desc.params);
  if (!renderer_->initialize() || !init_render_window(desc, shared)) {
    cleanup_renderer();
    return 0;
  }
  worker_ = desc.worker;
  core_profile_ = desc.flags.core_profile;
  thread_ = desc.thread;
  display_ = desc.display;
  native_window_ = desc.native_window;
  width_ = render_window_->get_width();
  height_ = render_window_->get_height();
  native.no_dpi_scale_width = desc.width;
  native.no_dpi_scale_height = desc.height;
  scene_data_ = std::make_unique<SceneData>();
  scene_data_->set_view_mode(true);
  timer_.reset();
  return 1;
}

int Window3D::init_renderer(const char* plugin_file) {
  tvc::Kernel* kernel = tvc::Kernel::get();
  if (tvc::utils::is_empty(plugin_file)) {
    renderer_ = kernel->load_core_opengl_renderer_plugin(true);
  } else if (tvc::Plugin* plugin = kernel->load_plugin(plugin_file, true, true)) {
    if (plugin->get_type() == tvc::PLUGIN_TYPE_RENDERER) {
      renderer_ = static_cast<tvc::Renderer*>(plugin);
    } else {
      kernel->unload_plugin(plugin);
    }
  }
  return renderer_ != nullptr;
}

int Window3D::init_render_window(const Window3DDesc& desc, const Window3D* shared) {
  render_window_ = renderer_->render_window_create();
  tvc::RenderWindowData data = describe(desc);
  tvc::RendererGpu* gpu = renderer_->renderer_gpu_get_by_index(desc.gpu_index);
  if (gpu) data.gpu_index = desc.gpu_index;
  if (!gpu) gpu = renderer_->renderer_gpu_get_by_index(0);
  if (!gpu) gpu = renderer_->renderer_gpu_create();

  if (!render_window_ || !gpu ||
      !renderer_->render_window_initialize(render_window_, &data, shared ? shared->render_window_ : nullptr) ||
      !apply_ctx(true) || !renderer_->start() || !renderer_->renderer_gpu_initialize(gpu, render_window_)) {
    if (gpu) init_failure = tvc::vulkan_window_size_failure(*renderer_, gpu, data.gpu_index, data.width, data.height);
    if (init_failure.empty()) init_failure = tvc::context_refusal();
    return 0;
  }
  gpu_ = gpu;
  renderer_->renderer_gpu_set_current(gpu_);
  return 1;
}

int Window3D::cleanup() {
  if (scene_data_) {
    apply_ctx(true);
    if (tripods_->camera) tripods_->camera->cleanup(renderer_);
    if (tripods_->object) tripods_->object->cleanup(renderer_);
    *tripods_ = {};
    unbind_node();
    scene_data_->cleanup(renderer_, id_);
    scene_data_.reset();
  }
  cleanup_renderer();
  clear_modules();
  lua_master_state_ = nullptr;
  native_window_ = display_ = nullptr;
  return 1;
}

void Window3D::cleanup_renderer() {
  if (!renderer_) return;
  if (gpu_) {
    renderer_->renderer_gpu_cleanup(gpu_, render_window_);
    renderer_->renderer_gpu_kill(std::exchange(gpu_, nullptr));
  }
  if (render_window_) {
    renderer_->render_window_cleanup(render_window_);
    renderer_->render_window_kill(std::exchange(render_window_, nullptr));
  }
  t_bound_window_id = 0;
  width_ = height_ = 0;
  // The window's renderer is its own, so this is the last reference: the plug-in manager stops and terminates it.
  tvc::Kernel::get()->unload_plugin(std::exchange(renderer_, nullptr));
}

void Window3D::unbind_node() {
  if (const auto node = window_node_.lock()) static_cast<SceneNodeWindow&>(*node).set_win3d(nullptr);
}

int Window3D::cleanup_scripts() {
  if (!scene_data_) return 0;
  return scene_data_->for_each<SceneNodeScript>([&](SceneNodeScript& node) {
    if (KmodScript* module = get_module(node.get_language())) module->cleanup_script(node.get_script());
    return true;
  });
}

void Window3D::set_bgcolor(float r, float g, float b, float a) {
  const tvc::ScopedLock lock(bgcolor_lock_);
  bgcolor_ = {r, g, b, a};
}

tvc::vec4 Window3D::get_bgcolor() const {
  const tvc::ScopedLock lock(bgcolor_lock_);
  return bgcolor_;
}

void Window3D::set_name(const char* name) {
  if (name) name_ = std::string(std::string_view(name).substr(0, kMaxNameLength));
}

// --- Rendering

int Window3D::apply_ctx(bool bind) {
  if (!render_window_) return 0;
  if (!bind || t_bound_window_id != id_) {
    if (!renderer_->render_window_bind(render_window_, bind)) return 0;
    t_bound_window_id = bind ? id_ : 0;
  }
  if (bind) apply_size();
  return 1;
}

int Window3D::update_size(int width, int height) {
  if (!render_window_) return 0;
  width_ = width;
  height_ = height;
  size_changed_ = true;
  if (t_bound_window_id == id_) apply_size();
  return 1;
}

void Window3D::apply_size() {
  if (!size_changed_.exchange(false)) return;
  render_window_->update_size(width_, height_);
  // Vulkan rebuilds its swapchain by itself when it meets the new size.
  if (renderer_->get_api_type() == tvc::API3D_VULKAN) return;
  renderer_->render_window_reset(gpu_, render_window_);
  renderer_->wait_for_gpu(gpu_);
}

int Window3D::render_frame_begin() {
  if (!gpu_) return 0;
  apply_size();
  return renderer_->render_frame_begin(gpu_, render_window_);
}

int Window3D::render_frame_end() { return gpu_ && renderer_->render_frame_end(gpu_, render_window_); }

int Window3D::display_framebuffer() {
  return gpu_ && renderer_->render_window_display_framebuffer(gpu_, render_window_);
}

int Window3D::set_vsync(bool on) { return render_window_ && renderer_->render_window_vsync(render_window_, on); }

int Window3D::render_tripod_camera(tvc::Camera* camera, int x, int y, int width, int height) {
  if (!renderer_ || !camera) return 0;
  made(tripods_->camera, renderer_).render(renderer_, camera, x, y, width, height);
  return 1;
}

int Window3D::render_tripod_object(tvc::Object* object) {
  if (!renderer_ || !object) return 0;
  made(tripods_->object, renderer_).render(renderer_, object);
  return 1;
}

void Window3D::tripod_camera_set_scale(float scale) {
  if (renderer_) made(tripods_->camera, renderer_).set_scale(scale);
}

void Window3D::tripod_object_set_scale(float scale) {
  if (renderer_) made(tripods_->object, renderer_).set_scale(scale);
}

// The target is kept by id, since a script may kill it at any time.
void Window3D::set_syphon_render_target(const tvc::GpuRenderTarget* target) {
  syphon_render_target_id_ = target ? target->getid() : 0;
}

tvc::GpuRenderTarget* Window3D::syphon_render_target() const {
  return renderer_ ? renderer_->gpu_render_target_get(syphon_render_target_id_) : nullptr;
}

int Window3D::syphon_get_texture_name() const {
  const tvc::GpuRenderTarget* target = syphon_render_target();
  return target ? static_cast<int>(target->gl_get_color_texture(0)) : 0;
}

int Window3D::syphon_get_texture_width() const {
  const tvc::GpuRenderTarget* target = syphon_render_target();
  return target ? target->width : 0;
}

int Window3D::syphon_get_texture_height() const {
  const tvc::GpuRenderTarget* target = syphon_render_target();
  return target ? target->height : 0;
}

int Window3D::syphon_blit_render_target_color_buffer() {
  const tvc::GpuRenderTarget* target = syphon_render_target();
  return target &&
         renderer_->fbo_copy_color_buffer_to_bound_fbo(target->gl.framebuffer, target->width, target->height, 0);
}

// --- Time and progress

void Window3D::update_elapsed_time(double dt) {
  elapsed_time_ = elapsed_time_ + dt;
  dt_ = dt;
  ++frames_;
  ++frames_this_second_;
  time_this_second_ += static_cast<float>(dt);
  if (time_this_second_ < 1) return;
  fps_current_ = std::exchange(frames_this_second_, 0);
  time_this_second_ = 0;
  fps_average_ = static_cast<int>(static_cast<double>(frames_) / elapsed_time_);
}

double Window3D::timer_get_milliseconds() const { return timer_.getMicroseconds() * kMillisecondsPerMicrosecond; }

double Window3D::timer_get_milliseconds_cpu() const {
  return timer_.getMicrosecondsCPU() * kMillisecondsPerMicrosecond;
}

void Window3D::set_progress_bar_caption(const char* caption) {
  const tvc::ScopedLock lock(progress_lock_);
  if (caption) progress_caption_ = std::string_view(caption).substr(0, kMaxCaptionLength);
}

std::string Window3D::get_progress_bar_caption() const {
  const tvc::ScopedLock lock(progress_lock_);
  return progress_caption_;
}

// --- The view of the scene

int Window3D::update_scene_data(const SceneData* scene) {
  if (!scene_data_ || !scene) return 0;
  return !scene_data_->is_behind(*scene) || scene->copy_all_lists(scene_data_.get());
}

int Window3D::add_scene_node(SceneNode* node) {
  if (!scene_data_ || !node) return 0;
  node->set_owner_win3d_id(id_);
  return scene_data_->add_node(node);
}

int Window3D::remove_scene_node(SceneNode* node) { return scene_data_ && scene_data_->remove_node(node); }

int Window3D::add_TVC_node(tvc::Node* node) { return scene_data_ && scene_data_->add_TVC_node(node); }

int Window3D::remove_TVC_node(tvc::Node* node) { return scene_data_ && scene_data_->remove_TVC_node(node); }

tvc::Node* Window3D::fetch_TVC_node_from_cache(int id) const {
  return scene_data_ ? scene_data_->get_TVC_node(id) : nullptr;
}

SceneNode* Window3D::fetch_scene_node_from_cache(int id) const {
  return scene_data_ ? scene_data_->get_node(id) : nullptr;
}

SceneNode* Window3D::fetch_scene_node_from_cache(const char* name) const {
  return scene_data_ ? scene_data_->get_node(name) : nullptr;
}

}  // namespace tve
