#include "engine/host_api/imagemagick.h"
#include "engine/lua/binder.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

constexpr size_t kNoProperty = 0xffffffff;

/// Writes a copy of an image file without a rectangle. Scripts get 1.0 or 0.0 from this one.
double file_chop(const char* source, const char* destination, int64_t x, int64_t y, size_t width, size_t height) {
  return tve_imagemagick_file_chop(source, destination, x, y, width, height);
}

/// Logs a file's EXIF properties.
void file_exif_to_log(const char* file) {
  tve_imagemagick_file_exif_info(file, nullptr, kNoProperty, nullptr, nullptr, nullptr, nullptr, true);
}

/// Counts a file's EXIF properties.
void file_exif_get_num_properties(const char* file, size_t* count) {
  tve_imagemagick_file_exif_info(file, count, kNoProperty, nullptr, nullptr, nullptr, nullptr, false);
}

/// Gets one EXIF property of a file.
void file_exif_get_property(const char* file, size_t index, char* name, char* value) {
  tve_imagemagick_file_exif_info(file, nullptr, index, name, value, nullptr, nullptr, false);
}

constexpr luaL_Reg kEntries[] = {
    {"file_blur", entry<tve_imagemagick_file_blur, result>},
    {"file_chop", entry<file_chop, result>},
    {"file_convert", entry<tve_imagemagick_file_convert, result>},
    {"file_crop", entry<tve_imagemagick_file_crop, result>},
    {"file_negate", entry<tve_imagemagick_file_negate, result>},
    {"file_ping", entry<tve_imagemagick_file_ping, text_size<64>>},
    {"file_posterize", entry<tve_imagemagick_file_posterize, result>},
    {"file_quantize", entry<tve_imagemagick_file_quantize, result>},
    {"file_resize", entry<tve_imagemagick_file_resize, result>},
    {"file_exif_to_log", entry<file_exif_to_log>},
    {"file_exif_get_num_properties", entry<file_exif_get_num_properties>},
    {"file_exif_get_property", entry<file_exif_get_property, param<4, Text<256>>>},
    {"texture_cleanup", in_window<tve_imagemagick_texture_cleanup>},
    {"texture_create_from_file", in_window<tve_imagemagick_texture_create_from_file>},
    {"texture_create_from_zip_file", in_window<tve_imagemagick_texture_create_from_zip_file>},
    {"texture_create_from_buffer", in_window<tve_imagemagick_texture_create_from_buffer>},
    {"texture_read", in_window<tve_imagemagick_texture_read, result>},
    {"texture_write", in_window<tve_imagemagick_texture_write, result>},
    {"texture_update", in_window<tve_imagemagick_texture_update, result>},
    {"texture_negate", in_window<tve_imagemagick_texture_negate, result>},
    {"texture_blur", in_window<tve_imagemagick_texture_blur, result>},
    {"texture_quantize", in_window<tve_imagemagick_texture_quantize, result>},
    {"texture_posterize", in_window<tve_imagemagick_texture_posterize, result>},
    {"texture_chop", in_window<tve_imagemagick_texture_chop, result>},
    {"texture_crop", in_window<tve_imagemagick_texture_crop, result>},
    {"texture_resize", in_window<tve_imagemagick_texture_resize, result>},
    {"texture_sepia", in_window<tve_imagemagick_texture_sepia, result>},
    {"texture_oil_paint", in_window<tve_imagemagick_texture_oil_paint, result>},
    {"texture_encipher", in_window<tve_imagemagick_texture_encipher, result>},
    {"texture_decipher", in_window<tve_imagemagick_texture_decipher, result>},
    {"texture_wave", in_window<tve_imagemagick_texture_wave, result>},
    {"texture_transpose", in_window<tve_imagemagick_texture_transpose, result>},
    {"texture_swirl", in_window<tve_imagemagick_texture_swirl, result>},
    {"texture_spread", in_window<tve_imagemagick_texture_spread, result>},
    {"texture_solarize", in_window<tve_imagemagick_texture_solarize, result>},
    {"texture_sketch", in_window<tve_imagemagick_texture_sketch, result>},
    {"texture_motion_blur", in_window<tve_imagemagick_texture_motion_blur, result>},
    {"texture_gaussian_blur", in_window<tve_imagemagick_texture_gaussian_blur, result>},
    {"texture_flip", in_window<tve_imagemagick_texture_flip, result>},
    {"texture_flop", in_window<tve_imagemagick_texture_flop, result>},
    {"texture_enhance", in_window<tve_imagemagick_texture_enhance, result>},
    {"texture_deskew", in_window<tve_imagemagick_texture_deskew, result>},
    {"texture_emboss", in_window<tve_imagemagick_texture_emboss, result>},
    {"texture_edge", in_window<tve_imagemagick_texture_edge, result>},
    {"texture_despeckle", in_window<tve_imagemagick_texture_despeckle, result>},
    {"texture_charcoal", in_window<tve_imagemagick_texture_charcoal, result>},
    {"texture_auto_level", in_window<tve_imagemagick_texture_auto_level, result>},
    {"texture_add_noise", in_window<tve_imagemagick_texture_add_noise, result>},
    {"texture_sharpen", in_window<tve_imagemagick_texture_sharpen, result>},
    {"_stop_dump_", _stop_dump_},
    {"texture_label", in_window<tve_imagemagick_texture_label, result>},
};

}  // namespace

const ScriptLibrary LuaLibTveImageMagick{"imagemagick", kEntries};

}  // namespace tve
