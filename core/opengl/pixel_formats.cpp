#include "core/opengl/pixel_formats.h"

#include "core/opengl/enum_tables.h"

namespace tvc::gl {
namespace {

/// In the order of PIXEL_FORMAT.
constexpr Format kFormats[] = {
    {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE},
    {GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE},
    {GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE},
    {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE},
    {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE},
    {GL_RGB32F, GL_RGB, GL_FLOAT},
    {GL_RGBA32F, GL_RGBA, GL_FLOAT},
    {GL_R32F, GL_RED, GL_FLOAT},
    {GL_RGB16F, GL_RGB, GL_FLOAT},
    {GL_RGBA16F, GL_RGBA, GL_FLOAT},
    {GL_R16F, GL_RED, GL_FLOAT},
    {GL_R8, GL_RED, GL_UNSIGNED_BYTE},
    {GL_RG8, GL_RG, GL_UNSIGNED_BYTE},
    // 13 to 30, for render targets.
    {GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT},
    {GL_RG32UI, GL_RG_INTEGER, GL_UNSIGNED_INT},
    {GL_RGBA32UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT},
    {GL_R32I, GL_RED_INTEGER, GL_INT},
    {GL_RG32I, GL_RG_INTEGER, GL_INT},
    {GL_RGBA32I, GL_RGBA_INTEGER, GL_INT},
    {GL_R16UI, GL_RED_INTEGER, GL_UNSIGNED_SHORT},
    {GL_RG16UI, GL_RG_INTEGER, GL_UNSIGNED_SHORT},
    {GL_RGBA16UI, GL_RGBA_INTEGER, GL_UNSIGNED_SHORT},
    {GL_R16I, GL_RED_INTEGER, GL_SHORT},
    {GL_RG16I, GL_RG_INTEGER, GL_SHORT},
    {GL_RGBA16I, GL_RGBA_INTEGER, GL_SHORT},
    {GL_R8UI, GL_RED_INTEGER, GL_UNSIGNED_BYTE},
    {GL_RG8UI, GL_RG_INTEGER, GL_UNSIGNED_BYTE},
    {GL_RGBA8UI, GL_RGBA_INTEGER, GL_UNSIGNED_BYTE},
    {GL_R8I, GL_RED_INTEGER, GL_BYTE},
    {GL_RG8I, GL_RG_INTEGER, GL_BYTE},
    {GL_RGBA8I, GL_RGBA_INTEGER, GL_BYTE},
};

constexpr struct {
  const char* name;
  GLenum value;
  Feature feature{};
} kCompressedFormats[] = {
    {"COMPRESSED_RED", GL_COMPRESSED_RED},
    {"COMPRESSED_RG", GL_COMPRESSED_RG},
    {"COMPRESSED_RGB", GL_COMPRESSED_RGB},
    {"COMPRESSED_RGBA", GL_COMPRESSED_RGBA},
    {"RGB_S3TC_DXT1", GL_COMPRESSED_RGB_S3TC_DXT1_EXT, kS3tc},
    {"RGBA_S3TC_DXT1", GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, kS3tc},
    {"RGBA_S3TC_DXT3", GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, kS3tc},
    {"RGBA_S3TC_DXT5", GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, kS3tc},
    {"RED_RGTC1", GL_COMPRESSED_RED_RGTC1, kRgtc},
    {"SIGNED_RED_RGTC1", GL_COMPRESSED_SIGNED_RED_RGTC1, kRgtc},
    {"RED_GREEN_RGTC2", GL_COMPRESSED_RG_RGTC2, kRgtc},
    {"SIGNED_RED_GREEN_RGTC2", GL_COMPRESSED_SIGNED_RG_RGTC2, kRgtc},
};

/// By number of channels.
constexpr GLenum kGenericCompression[] = {GL_NONE, GL_COMPRESSED_RED, GL_COMPRESSED_RG, GL_COMPRESSED_RGB,
                                          GL_COMPRESSED_RGBA};

}  // namespace

Format format_of(PIXEL_FORMAT format) {
  return kFormats[static_cast<size_t>(format) < std::size(kFormats) ? format : PIXEL_FORMAT_UNKNOWN];
}

size_t transfer_size(PIXEL_FORMAT format) {
  // Half floats are handed over as floats.
  if (format == PIXEL_FORMAT_RGB_F16) format = PIXEL_FORMAT_RGB_F32;
  if (format == PIXEL_FORMAT_RGBA_F16) format = PIXEL_FORMAT_RGBA_F32;
  if (format == PIXEL_FORMAT_R_F16) format = PIXEL_FORMAT_R_F32;
  return pixel_layout(format).size();
}

bool is_integer_format(GLenum format) {
  return format == GL_RED_INTEGER || format == GL_RG_INTEGER || format == GL_RGBA_INTEGER;
}

GLenum compressed_format(PIXEL_FORMAT format, const char* name, const ContextInfo& context) {
  const PixelLayout layout = pixel_layout(format);
  if (layout.channels == 0 || layout.is_float) return format_of(format).internal_format;
  const auto* named = find_named(kCompressedFormats, name);
  return named && context.offers(named->feature) ? named->value : kGenericCompression[layout.channels];
}

void unpack_tightly(int row_length) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, row_length);
}

void pack_tightly() {
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  for (GLenum name : {GL_PACK_ROW_LENGTH, GL_PACK_SKIP_ROWS, GL_PACK_SKIP_PIXELS}) glPixelStorei(name, 0);
}

void set_filters(GLenum target, GLenum minification, GLenum magnification) {
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minification);
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, magnification);
}

void set_wrap(GLenum target, GLenum mode) {
  // Rectangle textures cannot repeat.
  if (target == GL_TEXTURE_RECTANGLE && mode != GL_CLAMP_TO_BORDER) mode = GL_CLAMP_TO_EDGE;
  for (GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R}) glTexParameteri(target, axis, mode);
}

void set_levels(GLenum target, int base, int max) {
  glTexParameteri(target, GL_TEXTURE_BASE_LEVEL, base);
  glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, max);
}

}  // namespace tvc::gl
