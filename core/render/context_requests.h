#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What a program may ask of a window's context, and the words in which the programs say what it cannot have, so
// that a value one program refuses is refused by the others in the same words.
namespace tvc {

class Renderer;
class RendererGpu;

/// The newest minor version of each OpenGL major version, from 1: the versions that exist are 1.0 to 1.5, 2.0 and 2.1,
/// 3.0 to 3.3 and 4.0 to 4.6.
inline constexpr int kOpenGlNewestMinors[] = {5, 1, 3, 6};
inline constexpr int kOpenGlNewestMajor = static_cast<int>(std::size(kOpenGlNewestMinors));
inline constexpr int kOpenGlNewestMinor = std::ranges::max(kOpenGlNewestMinors);

/// Whether OpenGL `major`.`minor` exists.
constexpr bool opengl_version_exists(int major, int minor) {
  return major >= 1 && major <= kOpenGlNewestMajor && minor >= 0 && minor <= kOpenGlNewestMinors[major - 1];
}

/// "OpenGL 3.6 does not exist: there are 1.0 to 1.5, 2.0 to 2.1, 3.0 to 3.3 and 4.0 to 4.6".
std::string opengl_missing_version_text(int major, int minor);

/// The four lists of Vulkan names that a window may ask for.
enum class VulkanList { kInstanceLayers, kInstanceExtensions, kDeviceLayers, kDeviceExtensions };

/// "instance_layers" and so on: the list's name in switches and scene attributes, after "vulkan_".
std::string_view vulkan_list_name(VulkanList list);

/// Of `names`, separated by blanks, those that `renderer` does not offer in `list`, each as the words that name it:
/// "the Vulkan instance layer VK_LAYER_X, which is not installed", "the Vulkan device extension VK_X, which GPU 0 does
/// not offer". A device's names are those of GPU `gpu`.
std::vector<std::string> vulkan_names_not_offered(Renderer& renderer, VulkanList list, std::string_view names,
                                                  size_t gpu);

/// "a window of 20000 x 120 pixels is larger than GPU 0 draws with Vulkan, 16384 x 16384 at most", for a window that
/// GPU `gpu` (number `index`) of a Vulkan renderer cannot draw into; empty for one that it can, and for other
/// renderers.
std::string vulkan_window_size_failure(Renderer& renderer, RendererGpu* gpu, size_t index, int width, int height);
/// The same for a GPU whose pictures are at most `widest` x `highest` pixels.
std::string vulkan_window_size_failure(size_t index, int width, int height, int64_t widest, int64_t highest);

/// Why the last window that this thread asked a renderer for has no context, when the renderer refused it before its
/// driver was asked ("the address-space limit leaves 90 MB, and ..."), or "". Each request empties it first.
const std::string& context_refusal();
void set_context_refusal(std::string reason);

/// "There is no GPU 7 for Vulkan: GPU 0 draws", for a line of its own.
std::string missing_gpu_text(size_t index, const char* api);

}  // namespace tvc
