#include "core/render/qrcode.h"

#include <qrcodegen.h>
#include <zbar.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "core/render/qrcode_format.h"
#include "core/render/texture_data.h"
#include "core/runtime/bytes.h"
#include "core/runtime/dynamic_library.h"
#include "core/runtime/log.h"

namespace tvc::qrcode {
namespace {

using namespace zbar;

/// The decoder brings a dozen libraries with it, and most runs never scan.
struct Decoder {
  DynamicLibrary library{"libzbar.so.0"};
  Export<decltype(zbar_version)> version{library, "zbar_version"};
  Export<decltype(zbar_image_scanner_create)> create_scanner{library, "zbar_image_scanner_create"};
  Export<decltype(zbar_image_scanner_destroy)> destroy_scanner{library, "zbar_image_scanner_destroy"};
  Export<decltype(zbar_image_scanner_set_config)> set_config{library, "zbar_image_scanner_set_config"};
  Export<decltype(zbar_image_create)> create_image{library, "zbar_image_create"};
  Export<decltype(zbar_image_destroy)> destroy_image{library, "zbar_image_destroy"};
  Export<decltype(zbar_image_set_format)> set_format{library, "zbar_image_set_format"};
  Export<decltype(zbar_image_set_size)> set_size{library, "zbar_image_set_size"};
  Export<decltype(zbar_image_set_data)> set_data{library, "zbar_image_set_data"};
  Export<decltype(zbar_scan_image)> scan_image{library, "zbar_scan_image"};
  Export<decltype(zbar_image_first_symbol)> first_symbol{library, "zbar_image_first_symbol"};
  Export<decltype(zbar_symbol_get_data)> symbol_data{library, "zbar_symbol_get_data"};
  Export<decltype(zbar_symbol_get_data_length)> symbol_length{library, "zbar_symbol_get_data_length"};
  Export<decltype(zbar_symbol_get_loc_x)> symbol_x{library, "zbar_symbol_get_loc_x"};
  Export<decltype(zbar_symbol_get_loc_y)> symbol_y{library, "zbar_symbol_get_loc_y"};
};

const Decoder* decoder() { return open_on_first_use<Decoder>("QR code scanner"); }

struct Encoder {
  DynamicLibrary library{"libqrcodegen.so.1"};
  Export<decltype(qrcodegen_encodeText)> encode_text{library, "qrcodegen_encodeText"};
  Export<decltype(qrcodegen_getSize)> get_size{library, "qrcodegen_getSize"};
  Export<decltype(qrcodegen_getModule)> get_module{library, "qrcodegen_getModule"};
};

constexpr int kBorder = 6;
constexpr std::uint8_t kWhite = 255;
constexpr std::uint8_t kBlack = 0;

// The scanner needs several pixels for a module, so small images are enlarged.
constexpr int kMaxEnlargement = 4;
constexpr int kEnlargedSide = 2048;

struct Code {
  std::string payload;
  std::array<int, 8> corners;
  std::optional<Format> format;
};

Bytes enlarge(const unsigned char* grey, std::size_t width, std::size_t height, std::size_t factor) {
  Bytes large;
  large.reserve(width * height * factor * factor);
  for (std::size_t y = 0; y < height * factor; ++y) {
    for (std::size_t x = 0; x < width * factor; ++x) large.push_back(grey[y / factor * width + x / factor]);
  }
  return large;
}

/// `pixels` and `width` are those of the enlarged image.
Code read_symbol(const Decoder& zbar, const zbar_symbol_t* symbol, ByteView pixels, int width, int factor) {
  Code code{{zbar.symbol_data(symbol), zbar.symbol_length(symbol)}};
  std::array<vec2, 4> corners;
  for (unsigned i = 0; i < corners.size(); ++i) {
    const unsigned anticlockwise = (4 - i) % 4;
    corners[i] = vec2(zbar.symbol_x(symbol, anticlockwise), zbar.symbol_y(symbol, anticlockwise));
    code.corners[2 * i] = std::lround(corners[i].x / factor);
    code.corners[2 * i + 1] = std::lround(corners[i].y / factor);
  }
  code.format = read_format(pixels, width, corners);
  return code;
}

std::optional<Code> find_code(const Decoder& zbar, const unsigned char* grey, int width, int height) {
  const int factor = std::clamp(kEnlargedSide / std::max(width, height), 1, kMaxEnlargement);
  const Bytes pixels = enlarge(grey, width, height, factor);

  const std::unique_ptr<zbar_image_scanner_t, decltype(zbar.destroy_scanner)> scanner(zbar.create_scanner(),
                                                                                      zbar.destroy_scanner);
  const std::unique_ptr<zbar_image_t, decltype(zbar.destroy_image)> image(zbar.create_image(), zbar.destroy_image);
  zbar.set_config(scanner.get(), ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
  zbar.set_config(scanner.get(), ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
  zbar.set_config(scanner.get(), ZBAR_QRCODE, ZBAR_CFG_BINARY, 1);
  zbar.set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
  zbar.set_size(image.get(), width * factor, height * factor);
  zbar.set_data(image.get(), pixels.data(), pixels.size(), nullptr);
  if (zbar.scan_image(scanner.get(), image.get()) < 1) return std::nullopt;
  return read_symbol(zbar, zbar.first_symbol(image.get()), pixels, width * factor, factor);
}

const char* _data_type_str(int type) {
  constexpr std::pair<int, const char*> kNames[] = {{1, "NUMERIC"}, {2, "ALPHA"}, {4, "BYTE"}, {8, "KANJI"}};
  for (const auto& [number, name] : kNames) {
    if (number == type) return name;
  }
  return "unknown";
}

void report(const Code& code) {
  tracef("QR code info:");
  if (const auto& format = code.format) {
    tracef("- version: %d", format->version);
    tracef("- ECC level: %c", "MLHQ"[format->ecc_level]);
    tracef("- mask: %d", format->mask);
    tracef("- data type: %d (%s)", format->data_type, _data_type_str(format->data_type));
  } else {
    for (const char* property : {"version", "ECC level", "mask", "data type"}) tracef("- %s: unknown", property);
  }
  tracef("- length: %d", static_cast<int>(code.payload.size()));
  tracef("- payload: %s", code.payload.c_str());
}

int scan(const unsigned char* grey, int width, int height, int limit, int* length, char* payload, int* corners) {
  if (!grey || width < 1 || height < 1) return 0;
  const Decoder* zbar = decoder();
  if (!zbar) return 0;
  const std::optional<Code> code = find_code(*zbar, grey, width, height);
  if (!code) return 1;
  report(*code);
  const std::size_t count = std::min<std::size_t>(code->payload.size(), limit);
  if (length) *length = static_cast<int>(count);
  if (payload) code->payload.copy(payload, count);
  if (corners) std::ranges::copy(code->corners, corners);
  return 1;
}

bool can_scan(PIXEL_FORMAT format) {
  return format == PIXEL_FORMAT_RGB_U8 || format == PIXEL_FORMAT_BGR_U8 || format == PIXEL_FORMAT_RGBA_U8 ||
         format == PIXEL_FORMAT_R_U8;
}

}  // namespace

const char* get_version() {
  static const std::string version = [] {
    unsigned major = 0, minor = 0, patch = 0;
    if (const Decoder* zbar = decoder()) zbar->version(&major, &minor, &patch);
    return utils::format("%u.%u.%u", major, minor, patch);
  }();
  return version.c_str();
}

int scan_v1(const unsigned char* grey, int width, int height, int* length, char* payload, int* corners) {
  return scan(grey, width, height, kMaxPayload, length, payload, corners);
}

int scan_v2(TextureData* texture, int threshold, int* length, char* payload, int* corners) {
  const unsigned char* pixel = texture ? texture->get_pixmap_u8_ptr() : nullptr;
  if (!pixel || !can_scan(texture->get_pixel_format())) return 0;
  const int pixel_size = texture->get_bytes_per_pixel();
  Bytes black_and_white(texture->get_width() * texture->get_height());
  for (std::uint8_t& value : black_and_white) {
    const int grey = pixel_size < 3 ? pixel[0] : (pixel[0] + pixel[1] + pixel[2]) / 3;
    value = grey > threshold ? kWhite : kBlack;
    pixel += pixel_size;
  }
  const int limit = length && *length > 0 ? *length : kMaxPayload;
  return scan(black_and_white.data(), texture->get_width(), texture->get_height(), limit, length, payload, corners);
}

int gen_v1(const char* text, TextureData* texture, int error_correction) {
  if (!text || !texture || error_correction < qrcodegen_Ecc_LOW || error_correction > qrcodegen_Ecc_HIGH) return 0;
  const Encoder* qrcodegen = open_on_first_use<Encoder>("QR code generator");
  if (!qrcodegen) return 0;
  std::array<std::uint8_t, qrcodegen_BUFFER_LEN_MAX> code, scratch;
  if (!qrcodegen->encode_text(text, scratch.data(), code.data(), static_cast<qrcodegen_Ecc>(error_correction),
                              qrcodegen_VERSION_MIN, qrcodegen_VERSION_MAX, qrcodegen_Mask_AUTO, true)) {
    return 0;
  }
  const int side = qrcodegen->get_size(code.data()) + 2 * kBorder;
  if (!texture->image.create(side, side, 1, PIXEL_FORMAT_R_U8)) return 0;
  std::uint8_t* pixel = texture->image.get_u8_ptr();
  for (int y = 0; y < side; ++y) {
    // Modules outside the code read as light.
    for (int x = 0; x < side; ++x)
      *pixel++ = qrcodegen->get_module(code.data(), x - kBorder, y - kBorder) ? kBlack : kWhite;
  }
  texture->type = TEXTURE_TYPE_2D;
  texture->layers.clear();
  texture->update_pending = true;
  return 1;
}

}  // namespace tvc::qrcode
