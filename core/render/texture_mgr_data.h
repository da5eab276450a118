#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/image/image_codec.h"
#include "core/render/screenshot_saver.h"
#include "core/render/texture_mgr.h"

namespace tvc {

inline constexpr std::string_view kFallbackCodecName = "stb";

/// Only the texture manager's own sources include this.
struct TextureMgr::TextureMgrData {
  ImageCodec* find_codec(std::string_view name) const {
    const auto found = std::ranges::find_if(codecs, [name](ImageCodec* codec) { return codec->get_name() == name; });
    return found == codecs.end() ? nullptr : *found;
  }

  /// Tries `attempt(ImageCodec&)` with the current codec and then with the fallback, until it gives true. When both
  /// fail, the reason that the current codec left stays: the fallback would only say that it does not know the file.
  template <typename Attempt>
  bool try_codecs(Attempt attempt) const {
    ImageCodec* current = find_codec(current_codec_name);
    if (current && attempt(*current)) return true;
    ImageCodec* fallback = find_codec(kFallbackCodecName);
    if (!fallback || fallback == current) return false;
    std::string reason = image_refusal();
    if (attempt(*fallback)) return true;
    if (!reason.empty()) set_image_refusal(std::move(reason));
    return false;
  }

  /// What a decoded image becomes, and so the bound that it is held to.
  enum class Shape { k2d, kCubeFace };

  /// The image of a file or of its bytes, with pixels of its own and, where it can be converted, in `format`.
  /// A failure is logged.
  std::optional<Image> decode(const char* path, bool hdr, bool flip, PIXEL_FORMAT format,
                              Shape shape = Shape::k2d) const;
  std::optional<Image> decode(const unsigned char* bytes, std::size_t size, bool hdr, bool flip, PIXEL_FORMAT format,
                              Shape shape = Shape::k2d) const;
  TextureLimits least_limits() const;
  /// The bound of the running renderers for an image of that shape.
  ImageSideBound side_bound(Shape shape) const;

  int load_face(Texture& texture, CUBEMAP_FACE face, const char* path, bool flip, bool first_of_six) const;
  /// Makes `texture` a cube map and gives true when a running renderer takes none, with the reason logged and left in
  /// `image_refusal()`: nothing is decoded for it then.
  bool refuses_cube(Texture& texture) const;

  /// The renderers are started and stopped on their own threads, and images are decoded on any.
  mutable std::mutex limits_lock;
  std::vector<std::pair<const Renderer*, TextureLimits>> limits;

  /// The ids of shared textures by their keys; an id whose texture is gone is dropped when it is next looked up.
  mutable std::mutex shared_lock;
  mutable std::unordered_map<std::string, int> shared;
  std::size_t shared_living = 32;  ///< The table's size when it was last swept.

  std::vector<ImageCodec*> codecs;  ///< Each holds a plug-in reference.
  std::string current_codec_name{kFallbackCodecName};
  ScreenshotSaver saver;
};

}  // namespace tvc
