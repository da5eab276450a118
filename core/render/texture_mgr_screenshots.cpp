// Saving the colour buffer.

#include <algorithm>
#include <climits>
#include <vector>

#include "core/render/renderer.h"
#include "core/render/texture_mgr_data.h"

namespace tvc {
namespace {

/// Room for a read-back. The label says BGRA whatever the renderer delivers; codecs save both orders alike.
std::optional<Image> blank_screenshot(int width, int height) {
  constexpr int kPixelSize = pixel_layout(PIXEL_FORMAT_BGRA_U8).size();
  Image image;
  if (width < 1 || height < 1 || width > INT_MAX / kPixelSize / height) return std::nullopt;
  // Zeroed, because the part of a rectangle that lies outside the window is not written.
  if (!image.create(width, height, 1, PIXEL_FORMAT_BGRA_U8, true)) return std::nullopt;
  return image;
}

std::optional<Image> read_rectangle(Renderer& renderer, int x, int y, int width, int height) {
  std::optional<Image> image = blank_screenshot(width, height);
  if (image) renderer.get_color_buffer_v2(image->get_u8_ptr(), x, y, width, height);
  return image;
}

/// The codec of that name, or null and the reason for the caller's line.
ImageCodec* codec_named(const std::vector<ImageCodec*>& codecs, const char* name) {
  const auto found = std::ranges::find(codecs, utils::view(name), &ImageCodec::get_name);
  if (found != codecs.end()) return *found;
  std::string loaded;
  for (const ImageCodec* codec : codecs) loaded.append(loaded.empty() ? "" : ", ").append(codec->get_name());
  set_image_refusal(utils::format(
      "%s (the codecs are %s)",
      utils::is_empty(name) ? "no image codec is named" : utils::format("there is no image codec \"%s\"", name).c_str(),
      loaded.empty() ? "none" : loaded.c_str()));
  return nullptr;
}

std::optional<std::string> text_if_given(const char* text) {
  return text ? std::optional<std::string>(text) : std::nullopt;
}

}  // namespace

int TextureMgr::do_screenshot(Renderer* renderer, const char* path, bool flip, const char* type, const char* options) {
  if (!renderer || !path) return 0;
  int bytes = 0, width = 0, height = 0;
  renderer->get_color_buffer_size(&bytes, &width, &height);
  std::optional<Image> image = blank_screenshot(width, height);
  if (!image) return 0;
  renderer->get_color_buffer(image->get_u8_ptr());
  if (flip) image->flip_vertical();
  return write_image_to_file(&*image, path, type, options);
}

int TextureMgr::do_screenshot_v2(Renderer* renderer, const char* path, int x, int y, int width, int height, bool flip,
                                 const char* type, const char* options) {
  if (!renderer || utils::is_empty(path)) return 0;
  std::optional<Image> image = read_rectangle(*renderer, x, y, width, height);
  if (!image) return 0;
  if (flip) image->flip_vertical();
  return write_image_to_file(&*image, path, type, options);
}

int TextureMgr::do_screenshot_v3(Renderer* renderer, const char* codec_name, const char* path, int x, int y, int width,
                                 int height, bool flip, const char* type, const char* options) {
  if (!renderer || utils::is_empty(path)) return 0;
  ImageCodec* codec = codec_named(data_->codecs, codec_name);
  if (!codec) return 0;
  std::optional<Image> image = read_rectangle(*renderer, x, y, width, height);
  if (!image) return 0;
  if (flip && codec_name == kFallbackCodecName) image->flip_vertical();
  return codec->save_image_to_file(&*image, path, type, options);
}

int TextureMgr::do_screenshot_v4(Renderer* renderer, const char* codec_name, const char* path, int x, int y, int width,
                                 int height, bool flip, const char* type, const char* options) {
  if (!renderer || !path) return 0;
  ImageCodec* codec = codec_named(data_->codecs, codec_name);
  if (!codec) return 0;
  std::optional<Image> image = read_rectangle(*renderer, x, y, width, height);
  if (!image) return 0;
  data_->saver.push({std::move(*image), flip, path, codec, text_if_given(type), text_if_given(options)});
  return 1;
}

std::size_t TextureMgr::screenshot_get_num_image_saved() const { return data_->saver.saved(); }

std::size_t TextureMgr::screenshot_get_image_queue_size() const { return data_->saver.waiting(); }

void TextureMgr::screenshot_reset_num_image_saved_counter() { data_->saver.reset_saved(); }

int TextureMgr::screenshot_stop_image_saving_thread() {
  stop_save_image_thread();
  return 1;
}

void TextureMgr::stop_save_image_thread() { data_->saver.stop(); }

}  // namespace tvc
