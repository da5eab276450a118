#pragma once

#include <cstdint>

#include "core/runtime/thread.h"
#include "engine/core/types.h"

namespace tve {

/// The kind of rendering context that a window asks for.
struct ContextFlags {
  bool core_profile = false;
  bool debug = false;
  bool forward_compatible = false;
  bool no_error = false;
  bool robust = false;
  bool release_none = false;
  bool software_renderer = false;
  bool vsync = false;
};

/// Everything that goes into the creation of a window. The texts are borrowed for the call.
struct Window3DDesc {
  const char* renderer_file = nullptr;  ///< a renderer plug-in; null or empty for the built-in OpenGL renderer
  tvc::Thread thread;                   ///< the thread for which window id 0 will mean this window
  void* display = nullptr;              ///< the X `Display*`
  void* native_window = nullptr;        ///< points at the X window id, for as long as the window lives
  bool worker = false;
  int width = 0;
  int height = 0;
  int color_bits = 32;
  int depth_bits = 24;
  const char* msaa = nullptr;  ///< null or empty for "Off"
  bool fullscreen = false;
  int gl_version_major = 2;
  int gl_version_minor = 1;
  ContextFlags flags;
  uint64_t gpu_index = 0;  ///< an index that no GPU has means the first
  create_window3d_params params;
};

}  // namespace tve
