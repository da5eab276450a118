// Render windows, and the extension lists and GLX information that come with the first of them.

#include <algorithm>
#include <utility>

#include "core/opengl/enum_tables.h"
#include "core/opengl/opengl.h"
#include "core/opengl/renderer_opengl.h"
#include "core/render/context_requests.h"

namespace tvc {
namespace {

using gl::GlxInfo;

constexpr size_t kInfoTextCapacity = 128;

/// The codes by which scripts ask for GLX information.
constexpr struct {
  int code;
  std::string GlxInfo::*text;
} kInfoTexts[] = {
    {1, &GlxInfo::server_vendor},  {2, &GlxInfo::server_version}, {3, &GlxInfo::client_vendor},
    {4, &GlxInfo::client_version}, {9, &GlxInfo::vendor},         {10, &GlxInfo::device},
};
constexpr struct {
  int code;
  int GlxInfo::*value;
} kInfoIntegers[] = {
    {5, &GlxInfo::major},           {6, &GlxInfo::minor},         {7, &GlxInfo::vendor_id},
    {8, &GlxInfo::device_id},       {11, &GlxInfo::driver_major}, {12, &GlxInfo::driver_minor},
    {13, &GlxInfo::driver_patch},   {14, &GlxInfo::accelerated},  {15, &GlxInfo::video_memory_mb},
    {16, &GlxInfo::unified_memory},
};

gl::ContextRequest request_of(const RenderWindowData& settings) {
  const int samples = msaa_samples_of(settings.msaa);
  return {.major = settings.gl_version_major,
          .minor = settings.gl_version_minor,
          .core_profile = settings.core_profile,
          .debug = settings.debug_context,
          .forward_compatible = settings.forward_compatible,
          .no_error = settings.no_error,
          .robust_access = settings.robust_access,
          .depth_bits = settings.depth_bits,
          .samples = samples <= kMaxOpenGlMsaaSamples ? samples : 0};
}

RenderWindowOpenGL* context_of(RenderWindow* window) {
  return window ? dynamic_cast<RenderWindowOpenGL*>(window->getrdata()) : nullptr;
}

const char* name_at(const std::vector<std::string>& names, size_t index) {
  return index < names.size() ? names[index].c_str() : nullptr;
}

/// A window's context reports these. Script threads make contexts of their own beside a window's, and theirs are
/// only for debugging.
void report(const Plugin& log, const GlxInfo& info, bool worker) {
  const auto trace = worker ? &Plugin::tracef_debug : &Plugin::tracef;
  (log.*trace)("GLX version: %d.%d", info.major, info.minor);
  (log.*trace)("GLX_VENDOR (srv): %s", info.server_vendor.c_str());
  (log.*trace)("GLX_VERSION (svr): %s", info.server_version.c_str());
  (log.*trace)("GLX_VENDOR (client): %s", info.client_vendor.c_str());
  (log.*trace)("GLX_VERSION (client): %s", info.client_version.c_str());
  if (!info.has_device_info) return;
  (log.*trace)("GLX_RENDERER_VENDOR_ID_MESA: %d", info.vendor_id);
  (log.*trace)("GLX_RENDERER_DEVICE_ID_MESA: %d", info.device_id);
  (log.*trace)("GLX_RENDERER_VERSION_MESA: %d.%d.%d", info.driver_major, info.driver_minor, info.driver_patch);
  (log.*trace)("GLX_RENDERER_ACCELERATED_MESA: %d", info.accelerated);
  (log.*trace)("GLX_RENDERER_VIDEO_MEMORY_MESA: %d MB", info.video_memory_mb);
  (log.*trace)("GLX_RENDERER_UNIFIED_MEMORY_ARCHITECTURE_MESA: %s", info.unified_memory ? "YES" : "NO");
  (log.*trace)("GLX_RENDERER_VENDOR_ID_MESA: %s", info.vendor.c_str());
  (log.*trace)("GLX_RENDERER_DEVICE_ID_MESA: %s", info.device.c_str());
}

}  // namespace

unsigned long choose_opengl_visual(void* display, const RenderWindowData& settings) {
  return gl::choose_visual(display, request_of(settings));
}

RenderWindow* RendererOpenGL::render_window_create() {
  RenderWindow* window = InertRenderer::render_window_create();
  window->setrdata(std::make_unique<RenderWindowOpenGL>());
  return window;
}

int RendererOpenGL::render_window_initialize(RenderWindow* window, const RenderWindowData* settings,
                                             RenderWindow* shared_window) {
  RenderWindowOpenGL* context = context_of(window);
  if (!context || !settings) return 0;
  if (window->initialized) return 1;
  window->data = *settings;
  window->native_window = settings->window_handle ? *settings->window_handle : 0;

  const gl::ContextRequest request = request_of(*settings);
  set_context_refusal("");
  if (const char* problem =
          context->create(settings->display, window->native_window, request, context_of(shared_window))) {
    k_log_error("cannot create a context: %s", problem);
    context->destroy();
    return 0;
  }
  // The window keeps the text it asked for, so the log tells what is drawn: GLX may give more samples than asked.
  // A count beyond what OpenGL windows offer is asked as none, and said so too.
  if (const int drawn = std::max(context->samples(), 1); drawn != std::max(msaa_samples_of(settings->msaa), 1)) {
    k_log_warning("%s is drawn with %d sample%s", settings->msaa.c_str(), drawn, drawn == 1 ? "" : "s");
  }
  state_.forget();
  bound_context_ = context;
  window->display = context->display();
  window->initialized = true;
  get_opengl_version(&window->data.gl_version_major, &window->data.gl_version_minor);
  const std::pair asked(settings->gl_version_major, std::max(settings->gl_version_minor, 0));
  if (const std::pair made(window->data.gl_version_major, window->data.gl_version_minor); made < asked) {
    k_log_warning("OpenGL %d.%d was asked for, and the driver gives at most %d.%d", asked.first, asked.second,
                  made.first, made.second);
  }
  build_opengl_extensions_list(window);
  window->has_ati_meminfo = check_opengl_extension(window, "GL_ATI_meminfo");
  return 1;
}

int RendererOpenGL::render_window_cleanup(RenderWindow* window) {
  RenderWindowOpenGL* context = context_of(window);
  if (!context) return 0;
  if (!window->initialized) return 1;
  destroy_opengl_extensions_list(window);
  // Another context may be made at the same address.
  context_read_from_ = nullptr;
  {
    const std::scoped_lock lock(macro_probes_mutex_);
    macro_probes_.clear();
  }
  context->destroy();
  window->display = window->data.display;
  window->initialized = false;
  return 1;
}

int RendererOpenGL::render_window_bind(RenderWindow* window, bool bind) {
  RenderWindowOpenGL* context = context_of(window);
  // Once a frame, this also picks up what sharing contexts have done to textures and programs. The draw state is
  // each context's own, and stays known while the same one is bound again.
  state_.forget(context && context == bound_context_);
  if (context) bound_context_ = context;
  return context && context->bind(bind);
}

int RendererOpenGL::render_window_display_framebuffer(RendererGpu*, RenderWindow* window) {
  RenderWindowOpenGL* context = context_of(window);
  return context && context->swap_buffers();
}

int RendererOpenGL::render_window_flip_framebuffer(RendererGpu*, RenderWindow*) { return 1; }

int RendererOpenGL::render_window_acquire_framebuffer(RendererGpu*, RenderWindow*) { return 1; }

int RendererOpenGL::render_window_reset(RendererGpu*, RenderWindow*) { return 1; }

int RendererOpenGL::render_window_vsync(RenderWindow* window, bool on) {
  RenderWindowOpenGL* context = context_of(window);
  return context && context->set_swap_interval(on ? 1 : 0);
}

int RendererOpenGL::render_window_opengl_delay_before_swap(RenderWindow* window, float seconds) {
  RenderWindowOpenGL* context = context_of(window);
  return context && context->delay_before_swap(seconds);
}

void* RendererOpenGL::render_window_opengl_get_ctx(RenderWindow* window) {
  RenderWindowOpenGL* context = context_of(window);
  return context ? context->context_address() : nullptr;
}

int RendererOpenGL::build_opengl_extensions_list(RenderWindow* window) {
  if (!extensions_.empty()) return 1;
  extensions_ = read_current_context().extensions;
  if (extensions_.empty()) return 0;
  num_gl_extensions_ = extensions_.size();
  if (const RenderWindowOpenGL* context = context_of(window)) {
    glx_ = context->query_info();
    num_glx_extensions_ = glx_.client_extensions.size();
    report(*this, glx_, window->data.worker);
  }
  return 1;
}

int RendererOpenGL::destroy_opengl_extensions_list(RenderWindow*) {
  extensions_.clear();
  glx_.server_extensions.clear();
  glx_.client_extensions.clear();
  return 1;
}

int RendererOpenGL::check_opengl_extension(RenderWindow*, const char* name) {
  return name && std::ranges::find(extensions_, name) != extensions_.end();
}

size_t RendererOpenGL::get_num_opengl_extensions(RenderWindow*) { return extensions_.size(); }

size_t RendererOpenGL::get_num_GL_extensions(RenderWindow*) { return num_gl_extensions_; }

size_t RendererOpenGL::get_num_GLX_extensions(RenderWindow*) { return num_glx_extensions_; }

const char* RendererOpenGL::get_opengl_extension(RenderWindow*, size_t index) { return name_at(extensions_, index); }

int RendererOpenGL::glx_get_server_num_extensions(RenderWindow*) { return glx_.server_extensions.size(); }

const char* RendererOpenGL::glx_get_server_extension(RenderWindow*, size_t index) {
  return name_at(glx_.server_extensions, index);
}

int RendererOpenGL::glx_get_client_num_extensions(RenderWindow*) { return glx_.client_extensions.size(); }

const char* RendererOpenGL::glx_get_client_extension(RenderWindow*, size_t index) {
  return name_at(glx_.client_extensions, index);
}

void RendererOpenGL::glx_get_renderer_info_int(int code, int* out) {
  for (const auto& row : kInfoIntegers) {
    if (row.code == code) gl::store(out, glx_.*row.value);
  }
}

void RendererOpenGL::glx_get_renderer_info_str(int code, char* out) {
  for (const auto& row : kInfoTexts) {
    if (row.code == code) utils::copy_text(out, kInfoTextCapacity, glx_.*row.text);
  }
}

}  // namespace tvc
