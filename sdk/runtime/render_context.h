#pragma once

#include <string>

namespace tvc {
class Renderer;
class RendererGpu;
class RenderWindow;
struct RenderWindowData;
}  // namespace tvc

/// A renderer with its objects for one X window. All three are null while the context is down.
struct QZ_RenderContext {
  static constexpr int kDepthBits = 16;

  tvc::Renderer* renderer = nullptr;
  tvc::RenderWindow* render_window = nullptr;
  tvc::RendererGpu* gpu = nullptr;

  /// Brings up a renderer of its own, current on the calling thread: a plug-in, or for an empty file name the
  /// built-in OpenGL renderer. An unknown GPU index means the first GPU. A failure is printed, and leaves nothing.
  bool open_context(const std::string& plugin_file, tvc::RenderWindowData request, int vk_max_concurrent_frames);
  /// Undoes open_context(); false when there is nothing to undo.
  bool close_context();
};
