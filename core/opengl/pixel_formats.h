#pragma once

#include <GL/gl.h>

#include <cstddef>

#include "core/image/pixel_format.h"
#include "core/opengl/context_info.h"

namespace tvc::gl {

inline constexpr int kCubeFaces = 6;

/// How GL stores a PIXEL_FORMAT, and how pixels of it are handed over.
struct Format {
  GLenum internal_format;
  GLenum format;
  GLenum type;
};

/// RGBA bytes for a value that names no format.
Format format_of(PIXEL_FORMAT format);

/// Bytes of one pixel as a texture's CPU copy holds it; 0 for a format that textures cannot have.
size_t transfer_size(PIXEL_FORMAT format);

/// Whether shaders see whole numbers. Such textures cannot be filtered.
bool is_integer_format(GLenum format);

/// The compressed internal format for pixels of `format`: the one called `name` when the context has it, else the
/// driver's choice. Formats that are never compressed keep their own.
GLenum compressed_format(PIXEL_FORMAT format, const char* name, const ContextInfo& context);

/// Call these before every transfer: the rows of the engine's images are never padded.
/// `row_length` is the width, in pixels, of the image that a rectangle is cut from.
void unpack_tightly(int row_length = 0);
void pack_tightly();

// These act on the texture that is bound to `target`.
void set_filters(GLenum target, GLenum minification, GLenum magnification);
void set_wrap(GLenum target, GLenum mode);
void set_levels(GLenum target, int base, int max);

/// An offset into the bound buffer, in the pointer's clothes that GL wants.
inline const void* buffer_offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace tvc::gl
