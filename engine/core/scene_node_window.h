#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/scene_node.h"

namespace tve {

class Window3D;

/// What a scene file says about one window. The host reads it and creates the window.
struct WindowAttributes {
  static constexpr size_t kMaxCaptionLength = 255;
  static constexpr size_t kMaxSharedWindowLength = 255;
  static constexpr size_t kMaxMsaaLength = 127;
  static constexpr size_t kMaxRendererTypeLength = 31;

  int width = 800;
  int height = 600;
  int x_offset = -1;
  int y_offset = -1;
  int no_dpi_scale_width = 800;
  int no_dpi_scale_height = 600;
  int color_bits = 32;
  int depth_bits = 24;
  tvc::vec4 bg_color{0, 0, 0, 1};
  bool fullscreen = false;
  bool use_desktop_resolution = false;
  bool vsync = true;
  bool ref_grid = true;
  std::string caption = "Tarvon demo";
  std::string shared_window;  ///< the name of the window whose context this one shares
  std::string msaa = "Off";
  int gl_version_major = 2;
  int gl_version_minor = 1;
  bool gl_core_profile = false;
  bool gl_debug_profile = false;
  bool gl_forward_compatible = false;
  bool gl_context_no_error = false;
  bool gl_context_robustness = false;
  bool gl_context_release_none = false;
  bool double_buffer = true;
  bool sw_renderer = false;
  bool build_opengl_extensions_list = true;
  int init_delay = 0;
  bool display_progress_bar = false;
  bool resizable = true;
  int style = 1;
  bool topmost = false;
  bool menubar = false;
  float alpha = 1;
  int rpi_alpha_flag = 1;
  int render_timer_interval = -1;  ///< milliseconds; -1 for no timer
  bool separate_render_thread = true;
  bool osx_syphon_enabled = true;
  bool update_title_bar = true;
  float dpi_scale = -1;
  uint64_t gpu_index = 0;
  int vk_present_mode = 0;
  int vk_max_concurrent_frames = 0;
  std::string renderer_type = "OpenGL";
  /// Space-separated names.
  std::string vulkan_instance_layers;
  std::string vulkan_instance_extensions;
  std::string vulkan_device_layers;
  std::string vulkan_device_extensions;
  std::string renderer_options;
  std::array<std::string, 8> python3_home;  ///< of Python 3.7 to 3.14
};

class SceneNodeWindow : public SceneNodeOf<SCENE_NODE_WINDOW>, public WindowAttributes {
 public:
  SceneNodeWindow();

  /// Binds the node to the window made for it: the window takes the node's name, layer and unscaled size, and
  /// the node takes the window's id. The window unbinds itself when it is cleaned up.
  void set_win3d(Window3D* window);
  Window3D* get_win3d() const { return window_; }

  /// These ignore a null text and cut a long one to its limit.
  void set_caption(const char* text);
  void set_shared_win3d_name(const char* name);
  void set_msaa(const char* mode);
  void set_renderer_type(const char* type);

 private:
  std::atomic<Window3D*> window_ = nullptr;
};

}  // namespace tve
