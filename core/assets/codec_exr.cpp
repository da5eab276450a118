// OpenEXR files, read by the OpenEXR reader's library (core/assets/exr), which is opened on the first file read: this
// side holds the image to memory and to the renderer's bound, and makes it.

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "core/assets/exr/exr_reader.h"
#include "core/assets/image_codecs.h"
#include "core/assets/image_files.h"
#include "core/image/image.h"
#include "core/image/image_codec.h"
#include "core/image/pixel_format.h"
#include "core/runtime/dynamic_library.h"
#include "core/runtime/files.h"
#include "core/runtime/system.h"
#include "core/runtime/text.h"

namespace tvc {
namespace {

/// The reader beside this library, where the build installs it. Its name alone is looked for along the search path of
/// whatever calls dlopen, which is this library but under the sanitizers their run-time, which intercepts the call.
std::string reader_beside_this_library() {
  Dl_info found{};
  if (dladdr(reinterpret_cast<const void*>(&reader_beside_this_library), &found) == 0 || !found.dli_fname)
    return TVC_EXR_READER_FILE;
  const std::string_view path = found.dli_fname;
  const std::size_t slash = path.rfind('/');
  return slash == path.npos ? TVC_EXR_READER_FILE : std::string(path.substr(0, slash + 1)) + TVC_EXR_READER_FILE;
}

/// The reader's functions, opened on first use.
struct ExrReader {
  DynamicLibrary library{std::string(TVC_EXR_READER_FILE), reader_beside_this_library()};
  Export<TvcExrPlanFunction> plan{library, "tvc_exr_plan"};
  Export<TvcExrDecodeFunction> decode{library, "tvc_exr_decode"};
};

/// Why the reader could not be opened, which names its file; set once, by the first file read.
std::string reader_fault;

/// The reader, or null when it cannot be opened, and then `reader_fault` says why.
const ExrReader* exr_reader() {
  return open_on_first_use<ExrReader>([](const std::string& error) { reader_fault = error; });
}

/// A reason as long as the library's longest messages, with room to spare.
using Reason = std::array<char, 1024>;

/// Why the image, the decoder's buffers and the pixels in `format` after it do not fit in what the process's
/// address-space limit leaves, or "".
std::string decoding_memory_fault(const TvcExrPlan& plan, PIXEL_FORMAT format) {
  constexpr std::size_t kRgbaFloats = 4 * sizeof(float);
  const std::size_t converted =
      pixel_layout(format) == pixel_layout(PIXEL_FORMAT_RGBA_F32) ? 0 : pixel_layout(format).size();
  const std::uint64_t pixels = std::uint64_t(plan.width) * std::uint64_t(plan.height);
  const std::uint64_t bytes = pixels * (kRgbaFloats + converted) + plan.decoder_bytes;
  const std::optional<std::uint64_t> left = utils::get_address_space_left();
  if (!left || bytes <= *left) return "";
  return utils::format(
      "its %lld x %lld pixels need %s of memory while they are decoded, and the address-space limit leaves %s",
      static_cast<long long>(plan.width), static_cast<long long>(plan.height), utils::in_megabytes(bytes).c_str(),
      utils::in_megabytes(*left).c_str());
}

/// Decodes an OpenEXR file into `image`, or leaves the reason in `image_refusal()` and the image as it was. Bytes that
/// are no OpenEXR file leave no reason, so that the codec that reads them is the one that speaks of them.
int decode(Image& image, ByteView file, PIXEL_FORMAT format) {
  if (!is_openexr_file(file)) return 0;
  const ExrReader* reader = exr_reader();
  if (!reader) return refuse_image("the OpenEXR reader could not be opened: " + reader_fault);
  const std::uint64_t largest = image_side_bound();
  Reason reason{};
  TvcExrPlan plan{};
  switch (reader->plan(file.data(), file.size(), largest, &plan, reason.data(), reason.size())) {
    case TVC_EXR_READ:
      break;
    case TVC_EXR_BEYOND_SIDE:
      return refuse_image(image_side_fault(std::size_t(plan.width), std::size_t(plan.height)));
    case TVC_EXR_SHORT_OF_MEMORY:
      return refuse_image("its headers need more memory than could be had");
    default:
      return refuse_image(reason.data());
  }
  if (const std::string fault = decoding_memory_fault(plan, format); !fault.empty()) return refuse_image(fault);
  Image decoded;
  // Cleared, so that pixels that a damaged file leaves out are black and clear rather than what the memory held.
  if (!decoded.create(plan.width, plan.height, 1, PIXEL_FORMAT_RGBA_F32, true))
    return refuse_image(memory_shortage(plan.width, plan.height, 4 * sizeof(float)));
  const std::uint64_t pixels = std::uint64_t(plan.width) * std::uint64_t(plan.height);
  switch (
      reader->decode(file.data(), file.size(), largest, decoded.get_f32_ptr(), pixels, reason.data(), reason.size())) {
    case TVC_EXR_READ:
      image = std::move(decoded);
      return 1;
    case TVC_EXR_SHORT_OF_MEMORY:
      return refuse_image(
          utils::format("its %lld x %lld pixels need %s of memory while they are decoded, which could not be had",
                        static_cast<long long>(plan.width), static_cast<long long>(plan.height),
                        utils::in_megabytes(pixels * 4 * sizeof(float) + plan.decoder_bytes).c_str()));
    default:
      return refuse_image(reason.data());
  }
}

int refuse_as_hdr(ByteView file) {
  if (!is_openexr_file(file)) return 0;
  return refuse_image(
      "the codec \"tinyexr\" has no HDR loader: load the file as any other image, in a float pixel format");
}

}  // namespace

bool is_openexr_file(ByteView file) {
  constexpr std::uint8_t kMagic[] = {0x76, 0x2f, 0x31, 0x01};
  return std::ranges::equal(file.first(std::min(file.size(), sizeof kMagic)), kMagic);
}

ImageCodecTinyEXR::ImageCodecTinyEXR() {
  set_identity(PLUGIN_TYPE_IMAGE_CODEC, "tinyexr", "EXR image loader.", {0, 1, 0});
}

int ImageCodecTinyEXR::load_image_from_file(Image* image, const char* path, bool, PIXEL_FORMAT format) try {
  if (!image || utils::is_empty(path)) return 0;
  const std::optional<Bytes> file = utils::file_content_read(path);
  if (!file || !decode(*image, *file, format)) return 0;
  tracef("EXR image (%s) loaded - Size: %zu x %zu", path, image->get_width(), image->get_height());
  return 1;
} catch (const std::exception& error) {
  return refuse_image(error.what());
}

int ImageCodecTinyEXR::load_image_from_memory(Image* image, const unsigned char* data, std::size_t size, bool,
                                              PIXEL_FORMAT format) try {
  return image && data && size > 0 && decode(*image, ByteView(data, size), format);
} catch (const std::exception& error) {
  return refuse_image(error.what());
}

int ImageCodecTinyEXR::load_hdr_image_from_file(Image*, const char* path, bool, PIXEL_FORMAT) {
  if (utils::is_empty(path)) return 0;
  std::ifstream file(path, std::ios::binary);
  std::uint8_t head[4] = {};
  file.read(reinterpret_cast<char*>(head), sizeof head);
  return refuse_as_hdr(ByteView(head, static_cast<std::size_t>(file.gcount())));
}

int ImageCodecTinyEXR::load_hdr_image_from_memory(Image*, const unsigned char* data, std::size_t size, bool,
                                                  PIXEL_FORMAT) {
  return data ? refuse_as_hdr(ByteView(data, size)) : 0;
}

}  // namespace tvc
