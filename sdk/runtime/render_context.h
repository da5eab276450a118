#pragma once

#include <string>
#include <string_view>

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

/// Names on the console what a renderer that has started goes without: the GPU `gpu_index` when it is not there, the
/// validation layer that --vk-debug or the scene's `renderer_options` ask for, and the Vulkan names of `lists` (the
/// scene's, in the order of tvc::VulkanList) that it does not offer.
void qz_name_what_the_renderer_lacks(tvc::Renderer& renderer, size_t gpu_index, const std::string* lists = nullptr,
                                     std::string_view renderer_options = {});
