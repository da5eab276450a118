#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/render/renderer_types.h"

struct _XDisplay;
struct __GLXcontextRec;

namespace tvc::gl {

/// What a window asks of its framebuffer and context.
struct ContextRequest {
  int major = 2;
  int minor = 1;
  bool core_profile = false;
  bool debug = false;
  bool forward_compatible = false;
  bool no_error = false;
  bool robust_access = false;
  int depth_bits = 24;
  int samples = 0;
};

/// What GLX says about itself and the device behind it.
struct GlxInfo {
  std::string server_vendor, server_version, client_vendor, client_version;
  int major = 0;
  int minor = 0;
  std::vector<std::string> server_extensions, client_extensions;

  bool has_device_info = false;  ///< Whether the rest was filled; it needs GLX_MESA_query_renderer.
  std::string vendor, device;
  int vendor_id = 0;
  int device_id = 0;
  int driver_major = 0;
  int driver_minor = 0;
  int driver_patch = 0;
  int accelerated = 0;
  int video_memory_mb = 0;
  int unified_memory = 0;
};

/// The visual of the framebuffer configuration that suits `request`; 0 when there is none.
unsigned long choose_visual(void* display, const ContextRequest& request);

/// The GLX context that is current on the calling thread, as an address to compare; null when there is none.
const void* current_context();

}  // namespace tvc::gl

namespace tvc {

/// The GLX context of one X window.
class RenderWindowOpenGL : public BackendData {
 public:
  RenderWindowOpenGL() = default;
  RenderWindowOpenGL(const RenderWindowOpenGL&) = delete;
  ~RenderWindowOpenGL() override { destroy(); }

  /// Makes the richest context that `request` and the driver allow, and makes it current. A null `display` opens
  /// the default one until destroy(). Returns null on success, else what went wrong, valid until the next call; no X
  /// error escapes. Under an address-space limit that leaves less than a context of the driver takes, the driver is
  /// not asked, and the reason is also the thread's context_refusal().
  const char* create(void* display, unsigned long window, const gl::ContextRequest& request,
                     const RenderWindowOpenGL* share);
  void destroy();

  /// Makes the context current on the calling thread, or leaves that thread without one.
  bool bind(bool current);
  bool swap_buffers();
  /// These two return false when GLX lacks the extension.
  bool set_swap_interval(int interval);
  bool delay_before_swap(float seconds);

  gl::GlxInfo query_info() const;
  /// Samples per pixel of the framebuffer, which may be fewer than were asked for.
  int samples() const { return samples_; }
  void* display() const { return display_; }
  /// Where the GLXContext is kept.
  void* context_address() { return &context_; }

 private:
  struct CloseDisplay {
    void operator()(_XDisplay* display) const;
  };

  bool has_extension(const char* name) const;

  std::unique_ptr<_XDisplay, CloseDisplay> own_display_;
  _XDisplay* display_ = nullptr;
  unsigned long drawable_ = 0;
  __GLXcontextRec* context_ = nullptr;
  int samples_ = 0;
  std::vector<std::string> extensions_;
  std::string problem_;
};

}  // namespace tvc
