#include "core/opengl/glx_context.h"

#include <GL/glx.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <system_error>
#include <thread>
#include <utility>

#include "core/opengl/context_info.h"
#include "core/opengl/opengl.h"
#include "core/render/context_requests.h"
#include "core/runtime/handle.h"
#include "core/runtime/system.h"
#include "core/runtime/text.h"

namespace tvc {
namespace {

using gl::ContextRequest;
using Version = std::pair<int, int>;

constexpr Version kVersions[] = {{4, 6}, {4, 5}, {4, 4}, {4, 3}, {4, 2}, {4, 1}, {4, 0},
                                 {3, 3}, {3, 2}, {3, 1}, {3, 0}, {2, 1}, {1, 0}};
constexpr Version kFirstWithProfiles{3, 2};
constexpr int kDepthStencilBits = 32;
constexpr int kMaxStencilBits = 8;

template <typename Pointer>
Pointer glx_function(const char* name) {
  return reinterpret_cast<Pointer>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

std::atomic<Display*> g_trapped_display;
std::atomic<XErrorHandler> g_previous_handler;

int opengl_context_linux_callback(Display* display, XErrorEvent* error) {
  const XErrorHandler previous = g_previous_handler;
  return display == g_trapped_display || !previous ? 0 : previous(display, error);
}

/// Ignores the X errors of one display while it lives. Xlib's own handler would end the process.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display) {
    // The errors of earlier requests stay the usual handler's. XPending, which makes no round trip, hands it those that
    // have arrived and counts the requests that others sent through the connection's xcb side, as a driver does; once
    // the server has answered them all, none is left for the handler, and the round trip would only wait.
    XPending(display);
    if (LastKnownRequestProcessed(display) != NextRequest(display) - 1) XSync(display, False);
    g_trapped_display = display;
    g_previous_handler = XSetErrorHandler(opengl_context_linux_callback);
  }
  ~ErrorTrap() {
    XSync(g_trapped_display, False);
    XSetErrorHandler(g_previous_handler);
    g_trapped_display = nullptr;
  }

 private:
  static inline std::mutex mutex_;  // The handler is process-wide.
  std::scoped_lock<std::mutex> lock_{mutex_};
};

int attribute_of(Display* display, GLXFBConfig config, int name) {
  int value = 0;
  glXGetFBConfigAttrib(display, config, name, &value);
  return value;
}

std::vector<GLXFBConfig> matching_configs(Display* display, int depth_bits, int samples) {
  const int stencil_bits = std::clamp(kDepthStencilBits - depth_bits, 0, kMaxStencilBits);
  // clang-format off
  const int attributes[] = {
      GLX_X_RENDERABLE, True,
      GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT,
      GLX_RENDER_TYPE, GLX_RGBA_BIT,
      GLX_X_VISUAL_TYPE, GLX_TRUE_COLOR,
      GLX_DOUBLEBUFFER, True,
      GLX_DEPTH_SIZE, depth_bits,
      GLX_STENCIL_SIZE, stencil_bits,
      GLX_SAMPLES, samples,
      None};
  // clang-format on
  int count = 0;
  const std::unique_ptr<GLXFBConfig, ReleaseWith<XFree>> list(
      glXChooseFBConfig(display, DefaultScreen(display), attributes, &count));
  std::vector<GLXFBConfig> configs(list.get(), list.get() + (list ? count : 0));
  std::erase_if(configs, [&](GLXFBConfig config) { return attribute_of(display, config, GLX_VISUAL_ID) == 0; });
  return configs;
}

/// The configurations that satisfy `request`, best first, with as many of its samples as the display has.
std::vector<GLXFBConfig> suitable_configs(Display* display, const ContextRequest& request) {
  for (int samples = request.samples;; samples = samples > 2 ? samples / 2 : 0) {
    std::vector<GLXFBConfig> configs = matching_configs(display, request.depth_bits, samples);
    if (!configs.empty() || samples == 0) return configs;
  }
}

GLXFBConfig config_of_visual(Display* display, std::span<const GLXFBConfig> configs, VisualID visual) {
  const auto found = std::ranges::find(
      configs, visual, [&](GLXFBConfig config) -> VisualID { return attribute_of(display, config, GLX_VISUAL_ID); });
  return found == configs.end() ? nullptr : *found;
}

/// What to try for a window that already has `visual`. Most drivers insist on that visual's own configuration,
/// but some accept another, which lets a plain window have the depth, stencil and samples that were asked for.
std::vector<GLXFBConfig> configs_to_try(Display* display, const ContextRequest& request, VisualID visual) {
  const std::vector<GLXFBConfig> suitable = suitable_configs(display, request);
  if (suitable.empty()) return {};
  if (GLXFBConfig own = config_of_visual(display, suitable, visual)) return {own};
  if (GLXFBConfig own = config_of_visual(display, matching_configs(display, 0, 0), visual)) return {suitable[0], own};
  return {suitable[0]};
}

std::vector<int> context_attributes(Version version, const ContextRequest& request) {
  std::vector<int> list{GLX_CONTEXT_MAJOR_VERSION_ARB, version.first, GLX_CONTEXT_MINOR_VERSION_ARB, version.second};
  if (version >= kFirstWithProfiles) {
    const int flags = (request.debug ? GLX_CONTEXT_DEBUG_BIT_ARB : 0) |
                      (request.forward_compatible ? GLX_CONTEXT_FORWARD_COMPATIBLE_BIT_ARB : 0) |
                      (request.robust_access ? GLX_CONTEXT_ROBUST_ACCESS_BIT_ARB : 0);
    const int profile =
        request.core_profile ? GLX_CONTEXT_CORE_PROFILE_BIT_ARB : GLX_CONTEXT_COMPATIBILITY_PROFILE_BIT_ARB;
    list.insert(list.end(), {GLX_CONTEXT_FLAGS_ARB, flags, GLX_CONTEXT_PROFILE_MASK_ARB, profile});
    if (request.no_error) list.insert(list.end(), {GLX_CONTEXT_OPENGL_NO_ERROR_ARB, True});
  }
  list.push_back(None);
  return list;
}

/// Tries the requested version, then each lower one.
GLXContext create_versioned_context(Display* display, GLXFBConfig config, GLXContext share,
                                    const ContextRequest& request) {
  const auto create = glx_function<PFNGLXCREATECONTEXTATTRIBSARBPROC>("glXCreateContextAttribsARB");
  const Version wanted = std::max(Version{request.major, request.minor}, Version{1, 0});
  for (const Version& version : kVersions) {
    if (version > wanted) continue;
    if (GLXContext context = create(display, config, share, True, context_attributes(version, request).data())) {
      return context;
    }
  }
  return nullptr;
}

std::string text_of(const char* text) { return text ? text : ""; }

/// Contexts are made one at a time, so that each is measured alone, and the room that an address-space limit leaves
/// is promised to one of them at a time.
std::mutex g_context_creation;
/// What making the last context under an address-space limit took of it, in bytes; 0 until then. The driver does
/// the same for each context, but the threads of the first open the allocator's arenas, which later ones share.
std::uint64_t g_context_cost = 0;

/// Beside a context, room for the work of its first frames: the programs that the driver compiles (with LLVM, on a
/// driver that draws on the processor), its buffers and the arenas of its threads. pyrotex's fur takes 170 MB there.
constexpr std::uint64_t kFirstFramesRoom = std::uint64_t{192} << 20;

/// What a context is held to take. Until one was measured, as a driver that draws on the processor takes it
/// (llvmpipe): a thread for each core, each with a stack of the default size, and an allocator arena.
std::uint64_t context_need() {
  if (g_context_cost) return g_context_cost + kFirstFramesRoom;
  constexpr std::uint64_t kArena = std::uint64_t{64} << 20;
  std::size_t stack = 0;
  pthread_attr_t defaults;
  if (pthread_getattr_default_np(&defaults) == 0) {
    pthread_attr_getstacksize(&defaults, &stack);
    pthread_attr_destroy(&defaults);
  }
  if (stack == 0) stack = std::size_t{8} << 20;
  const std::uint64_t threads = std::max(std::thread::hardware_concurrency(), 1u);
  return threads * (stack + sysconf(_SC_PAGESIZE)) + kArena + kFirstFramesRoom;
}

void query_device_info(Display* display, gl::GlxInfo& info) {
  const auto query_integer = glx_function<PFNGLXQUERYRENDERERINTEGERMESAPROC>("glXQueryRendererIntegerMESA");
  const auto query_string = glx_function<PFNGLXQUERYRENDERERSTRINGMESAPROC>("glXQueryRendererStringMESA");
  const int screen = DefaultScreen(display);
  const auto integer = [&](int attribute, int component = 0) {
    unsigned values[3] = {};
    query_integer(display, screen, 0, attribute, values);
    return static_cast<int>(values[component]);
  };
  info.has_device_info = true;
  info.vendor_id = integer(GLX_RENDERER_VENDOR_ID_MESA);
  info.device_id = integer(GLX_RENDERER_DEVICE_ID_MESA);
  info.driver_major = integer(GLX_RENDERER_VERSION_MESA, 0);
  info.driver_minor = integer(GLX_RENDERER_VERSION_MESA, 1);
  info.driver_patch = integer(GLX_RENDERER_VERSION_MESA, 2);
  info.accelerated = integer(GLX_RENDERER_ACCELERATED_MESA);
  info.video_memory_mb = integer(GLX_RENDERER_VIDEO_MEMORY_MESA);
  info.unified_memory = integer(GLX_RENDERER_UNIFIED_MEMORY_ARCHITECTURE_MESA);
  info.vendor = text_of(query_string(display, screen, 0, GLX_RENDERER_VENDOR_ID_MESA));
  info.device = text_of(query_string(display, screen, 0, GLX_RENDERER_DEVICE_ID_MESA));
}

}  // namespace

unsigned long gl::choose_visual(void* display, const ContextRequest& request) {
  auto* x_display = static_cast<Display*>(display);
  if (!x_display || !glXQueryExtension(x_display, nullptr, nullptr)) return 0;
  const std::vector<GLXFBConfig> configs = suitable_configs(x_display, request);
  return configs.empty() ? 0 : attribute_of(x_display, configs[0], GLX_VISUAL_ID);
}

const void* gl::current_context() { return glXGetCurrentContext(); }

PreparedDisplay::PreparedDisplay(std::string name) : name_(std::move(name)) {
  try {
    thread_ = std::thread([this] {
      connection_ = x11::open_display(name_);
      Display* display = connection_.get();
      if (!display || !glXQueryExtension(display, nullptr, nullptr)) return;
      // Any question about the framebuffer configurations sets up the screen, and the driver with the first.
      int count = 0;
      const std::unique_ptr<GLXFBConfig, ReleaseWith<XFree>> list(
          glXGetFBConfigs(display, DefaultScreen(display), &count));
    });
  } catch (const std::system_error&) {
    // As when out of memory, or of threads: the connection is then opened where it is needed.
  }
}

PreparedDisplay::~PreparedDisplay() { static_cast<void>(take()); }

x11::Connection PreparedDisplay::take() {
  if (thread_.joinable()) thread_.join();
  return std::move(connection_);
}

void RenderWindowOpenGL::CloseDisplay::operator()(Display* display) const { XCloseDisplay(display); }

const char* RenderWindowOpenGL::create(void* display, unsigned long window, const ContextRequest& request,
                                       const RenderWindowOpenGL* share) {
  destroy();
  if (!display) {
    XInitThreads();
    own_display_.reset(XOpenDisplay(nullptr));
    display = own_display_.get();
  }
  if (!display) return "the X display cannot be opened";
  display_ = static_cast<Display*>(display);
  drawable_ = window;

  const ErrorTrap trap(display_);
  if (!glXQueryExtension(display_, nullptr, nullptr)) return "the X server has no GLX";
  XWindowAttributes attributes;
  if (!window || !XGetWindowAttributes(display_, window, &attributes)) return "the X window does not exist";
  extensions_ = gl::split_extensions(glXQueryExtensionsString(display_, DefaultScreen(display_)));

  const std::vector<GLXFBConfig> configs = configs_to_try(display_, request, XVisualIDFromVisual(attributes.visual));
  if (configs.empty()) return "no framebuffer configuration has the requested depth buffer";

  // GLX refuses every context that combines "no error" with debugging or robustness.
  ContextRequest possible = request;
  possible.no_error &= has_extension("GLX_ARB_create_context_no_error") && !request.debug && !request.robust_access;
  const bool versioned = request.major != 2 && has_extension("GLX_ARB_create_context");
  const GLXContext shared = share ? share->context_ : nullptr;
  // A driver that finds no room for its threads or its memory fails inside its own work, with a signal. Before a
  // context is asked for, the room that it takes is foreseen; once it is made, what it took is known, and a context
  // that leaves too little for its first frames is given back before anything is drawn with it.
  const std::scoped_lock lock(g_context_creation);
  const std::optional<std::uint64_t> left = utils::get_address_space_left();
  const auto refuse = [&](std::uint64_t need) {
    problem_ = utils::format("the address-space limit leaves %s, and an OpenGL context of this driver takes about %s",
                             utils::in_megabytes(*left).c_str(), utils::in_megabytes(need).c_str());
    set_context_refusal(problem_);
    return problem_.c_str();
  };
  if (const std::uint64_t need = context_need(); left && *left < need) return refuse(need);
  for (GLXFBConfig config : configs) {
    if (versioned) context_ = create_versioned_context(display_, config, shared, possible);
    if (!context_) context_ = glXCreateNewContext(display_, config, GLX_RGBA_TYPE, shared, True);
    if (!context_) continue;
    samples_ = attribute_of(display_, config, GLX_SAMPLES);
    if (bind(true)) {
      if (!left) return nullptr;
      const std::uint64_t after = utils::get_address_space_left().value_or(0);
      g_context_cost = *left > after ? *left - after : 0;
      if (after >= kFirstFramesRoom) return nullptr;
      bind(false);
      glXDestroyContext(display_, std::exchange(context_, nullptr));
      return refuse(g_context_cost + kFirstFramesRoom);
    }
    glXDestroyContext(display_, std::exchange(context_, nullptr));
  }
  return "the driver gives no context for this window";
}

void RenderWindowOpenGL::destroy() {
  if (context_) {
    const ErrorTrap trap(display_);  // The window may be gone already.
    if (glXGetCurrentContext() == context_) bind(false);
    glXDestroyContext(display_, std::exchange(context_, nullptr));
  }
  display_ = nullptr;
  own_display_.reset();
}

bool RenderWindowOpenGL::bind(bool current) {
  if (!context_) return false;
  if (!current) return glXMakeCurrent(display_, None, nullptr);
  return glXGetCurrentContext() == context_ || glXMakeCurrent(display_, drawable_, context_);
}

bool RenderWindowOpenGL::swap_buffers() {
  if (context_) glXSwapBuffers(display_, drawable_);
  return context_ != nullptr;
}

bool RenderWindowOpenGL::set_swap_interval(int interval) {
  if (has_extension("GLX_MESA_swap_control")) {
    return glx_function<PFNGLXSWAPINTERVALMESAPROC>("glXSwapIntervalMESA")(interval) == 0;
  }
  if (has_extension("GLX_EXT_swap_control")) {
    glx_function<PFNGLXSWAPINTERVALEXTPROC>("glXSwapIntervalEXT")(display_, drawable_, interval);
    return true;
  }
  // The SGI function treats 0 as an error.
  return interval > 0 && has_extension("GLX_SGI_swap_control") &&
         glx_function<PFNGLXSWAPINTERVALSGIPROC>("glXSwapIntervalSGI")(interval) == 0;
}

bool RenderWindowOpenGL::delay_before_swap(float seconds) {
  return seconds >= 0 && has_extension("GLX_NV_delay_before_swap") &&
         glx_function<PFNGLXDELAYBEFORESWAPNVPROC>("glXDelayBeforeSwapNV")(display_, drawable_, seconds);
}

gl::GlxInfo RenderWindowOpenGL::query_info() const {
  gl::GlxInfo info;
  if (!context_) return info;
  const int screen = DefaultScreen(display_);
  glXQueryVersion(display_, &info.major, &info.minor);
  info.server_vendor = text_of(glXQueryServerString(display_, screen, GLX_VENDOR));
  info.server_version = text_of(glXQueryServerString(display_, screen, GLX_VERSION));
  info.client_vendor = text_of(glXGetClientString(display_, GLX_VENDOR));
  info.client_version = text_of(glXGetClientString(display_, GLX_VERSION));
  info.server_extensions = gl::split_extensions(glXQueryServerString(display_, screen, GLX_EXTENSIONS));
  info.client_extensions = gl::split_extensions(glXGetClientString(display_, GLX_EXTENSIONS));
  if (has_extension("GLX_MESA_query_renderer")) query_device_info(display_, info);
  return info;
}

bool RenderWindowOpenGL::has_extension(const char* name) const {
  return display_ && std::ranges::find(extensions_, name) != extensions_.end();
}

}  // namespace tvc
