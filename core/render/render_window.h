#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "core/render/renderer_types.h"

namespace tvc {

/// A window's anti-aliasing text and the samples that it asks for.
struct MsaaMode {
  std::string_view name;
  int samples;
};
/// The texts that renderers know besides "Off". The OpenGL renderer knows those of up to 8 samples.
inline constexpr MsaaMode kMsaaModes[] = {{"2X MSAA", 2}, {"4X MSAA", 4}, {"8X MSAA", 8}, {"16X MSAA", 16}};
inline constexpr int kMaxOpenGlMsaaSamples = 8;

/// The samples that `msaa` asks for: 0 for "Off" and for a text that no renderer knows.
int msaa_samples_of(std::string_view msaa);
/// "Off" and the names of kMsaaModes, each in double quotes, separated by commas.
std::string known_msaa_modes();

/// An id from the process-wide source, and a place for what the renderer keeps for itself.
class RendererRecord {
 public:
  RendererRecord();
  virtual ~RendererRecord() = default;

  int getid() const { return id_; }

  /// The renderer's own data, as the type that it stored.
  template <typename T = BackendData>
  T* getrdata() const {
    return static_cast<T*>(rdata_.get());
  }
  void setrdata(std::unique_ptr<BackendData> rdata) { rdata_ = std::move(rdata); }

 private:
  int id_;
  std::unique_ptr<BackendData> rdata_;
};

/// One GPU as a renderer sees it.
class RendererGpu : public RendererRecord {
 public:
  size_t getindex() const { return index_; }
  void setindex(size_t index) { index_ = index; }

 private:
  size_t index_ = 0;
};

/// What a window's creator asks of the renderer.
struct RenderWindowData {
  size_t gpu_index = 0;
  void* display = nullptr;                       ///< The X `Display*`; with null, OpenGL opens its own.
  const unsigned long* window_handle = nullptr;  ///< Where the X window id is read from, during initialisation.
  int width = 0;
  int height = 0;
  int gl_version_major = 2;
  int gl_version_minor = 1;
  bool core_profile = false;
  bool debug_context = false;
  bool forward_compatible = false;
  bool no_error = false;
  bool robust_access = false;
  bool release_none = false;
  bool double_buffer = true;
  bool present_surface = true;  ///< False for Vulkan without a swapchain.
  bool fullscreen = false;
  bool vsync = false;
  bool software_renderer = false;
  int vk_present_mode = 0;  ///< Without vsync: 0 prefers immediate presentation, anything else mailbox.
  int depth_bits = 24;
  int stencil_bits = 8;
  int color_bits = 32;
  std::string msaa = "Off";  ///< One of kMsaaModes; anything else is off.
  bool worker = false;       ///< The off-screen window of a script thread, which shares its window's context.
};

/// A window as a renderer sees it. The renderer fills the fields in `render_window_initialize`.
class RenderWindow : public RendererRecord {
 public:
  void update_size(int width, int height) {
    data.width = width;
    data.height = height;
  }
  int get_width() const { return data.width; }
  int get_height() const { return data.height; }
  bool is_size_valid() const { return data.width > 0 && data.height > 0; }
  bool check_GL_ATI_meminfo() const { return has_ati_meminfo; }

  RenderWindowData data;
  bool has_ati_meminfo = false;
  bool initialized = false;
  void* display = nullptr;
  unsigned long native_window = 0;
};

}  // namespace tvc
