#include <tinyexr.h>

#include <cstdlib>
#include <exception>
#include <string>

#include "core/assets/image_codecs.h"
#include "core/image/image.h"
#include "core/runtime/dynamic_library.h"
#include "core/runtime/handle.h"

namespace tvc {
namespace {

struct Tinyexr {
  DynamicLibrary library{"libtinyexr.so.1d"};
  Export<decltype(LoadEXR)> load{library, "LoadEXR"};
  Export<decltype(FreeEXRErrorMessage)> free_message{library, "FreeEXRErrorMessage"};
};

}  // namespace

ImageCodecTinyEXR::ImageCodecTinyEXR() {
  set_identity(PLUGIN_TYPE_IMAGE_CODEC, "tinyexr", "EXR image loader.", {0, 1, 0});
}

int ImageCodecTinyEXR::load_image_from_file(Image* image, const char* path, bool, PIXEL_FORMAT) try {
  if (!image || utils::is_empty(path)) return 0;
  // A missing library is one more reason for a load to fail, which the first load that needs it names.
  bool reported = false;
  const Tinyexr* tinyexr = open_on_first_use<Tinyexr>([&](const std::string& error) {
    tracef_error("loading %s failed: %s", path, error.c_str());
    reported = true;
  });
  if (!tinyexr) {
    if (!reported) tracef_error("loading %s failed.", path);
    return 0;
  }
  float* rgba = nullptr;
  int width = 0, height = 0;
  const char* message = nullptr;
  const int result = tinyexr->load(&rgba, &width, &height, path, &message);
  const std::unique_ptr<const char, decltype(tinyexr->free_message)> error(message, tinyexr->free_message);
  if (result < 0) {
    if (utils::is_empty(message)) {
      tracef_error("loading %s failed.", path);
    } else {
      tracef_error("loading %s failed: %s", path, message);
    }
    return 0;
  }

  const std::unique_ptr<float, ReleaseWith<std::free>> pixels(rgba);
  if (!pixels || !image->create(width, height, 1, PIXEL_FORMAT_RGBA_F32)) return 0;
  image->update_pixmap_rgba_f32(rgba);
  tracef("EXR image (%s) loaded - Size: %d x %d", path, width, height);
  return 1;
} catch (const std::exception& error) {
  tracef_error("loading %s failed: %s", path, error.what());
  return 0;
}

}  // namespace tvc
