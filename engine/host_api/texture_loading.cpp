#include "engine/host_api/texture_loading.h"

#include <algorithm>
#include <array>

#include "core/image/image_codec.h"
#include "core/render/renderer.h"
#include "core/render/texture_mgr.h"
#include "core/runtime/cipher.h"
#include "core/runtime/data_library.h"
#include "core/runtime/files.h"
#include "core/runtime/log.h"
#include "engine/core/utils.h"
#include "engine/host_api/demo_files.h"
#include "engine/host_api/loader_input.h"
#include "engine/host_api/new_texture.h"
#include "engine/host_api/texture_gpu.h"

using namespace tve;
using tvc::Bytes;
using tvc::ByteView;
using tvc::kNumCubemapFaces;
using tvc::PIXEL_FORMAT;
using tvc::Texture;
using tvc::TextureMgr;
using tvc::utils::format;
using tvc::utils::is_empty;

namespace {

enum class Range { kLow, kHigh };

template <typename T>
using Faces = std::array<T, kNumCubemapFaces>;

/// Makes a texture that `fill(Texture&, SceneNodeTexture&)` gives its pixels, or logs `complaint`.
template <typename Fill>
int create(int window, int* id, const TextureOptions& options, const std::string& complaint, Fill fill) {
  return with_window(window, [&](Window3D& w) {
    NewTexture texture(w);
    tvc::set_image_refusal("");
    bool filled = false;
    {
      // The complaint tells the console what the decoder's own line says, with the reason.
      const tvc::ConsoleQuiet quiet;
      filled = fill(texture.object(), texture.node());
    }
    if (!filled) {
      Utils::tracef_error("%s%s", complaint.c_str(), tvc::image_refusal_suffix().c_str());
      return 0;
    }
    if (texture.finish(options, id)) return 1;
    Utils::tracef_error("%s: the renderer refused its upload", complaint.c_str());
    return 0;
  });
}

/// A side of a new texture, and what it is called in a message.
struct Side {
  const char* name;
  size_t texels;
  bool bounded = true;  ///< by the renderer's largest 2D texture
};

/// Makes a texture of the given sides, each of which must be 1 or more and, where it is bounded, at most the renderer's
/// largest, or logs `complaint` with the side that is not.
template <typename Fill>
int create_sized(int window, int* id, const TextureOptions& options, const char* complaint,
                 std::initializer_list<Side> sides, Fill fill) {
  return with_window(window, [&](Window3D& w) {
    const int largest = w.get_renderer()->get_max_texture_size();
    for (const Side& side : sides) {
      if (side.texels == 0) {
        Utils::tracef_error("%s: a %s of 0 (a texture is 1 texel or more on each side)", complaint, side.name);
        return 0;
      }
      if (side.bounded && largest > 0 && side.texels > static_cast<size_t>(largest)) {
        Utils::tracef_error("%s: a %s of %zu texels, beyond this renderer's largest texture, %d", complaint, side.name,
                            side.texels, largest);
        return 0;
      }
    }
    return create(window, id, options, complaint, fill);
  });
}

TextureOptions options_of(bool upload, bool mipmaps, const char* compression, bool free_image) {
  return {.upload = upload, .mipmaps = mipmaps, .compression = compression, .free_image = free_image};
}

void name_after(Texture& texture, const char* name, const char* path) {
  texture.set_name(name);
  texture.set_filename(path);
}

int from_file(int window, int* id, const char* name, bool absolute, Range range, int pixel_format,
              const TextureOptions& options) {
  if (is_empty(name)) return 0;
  const auto [path, packed] = find_demo_file(name, absolute);
  const bool hdr = range == Range::kHigh;
  const auto load = hdr ? &TextureMgr::load_hdr_texture_2d_from_file : &TextureMgr::load_texture_2d_from_file;
  const auto decode = hdr ? &TextureMgr::load_hdr_texture_2d_from_memory : &TextureMgr::load_texture_2d_from_memory;
  const std::string complaint = format("***%sTexture loading failed (%s)", hdr ? "HDR " : "", path.c_str());
  return create(window, id, options, complaint, [&](Texture& texture, SceneNodeTexture& node) {
    node.absolute_path = absolute;
    name_after(texture, name, path.c_str());
    if (packed)
      return (TextureMgr::get()->*decode)(&texture, packed->data(), packed->size(), false, PIXEL_FORMAT(pixel_format));
    return (TextureMgr::get()->*load)(&texture, path.c_str(), false, PIXEL_FORMAT(pixel_format));
  });
}

/// `name` may be null.
int from_bytes(int window, int* id, ByteView bytes, const char* name, Range range, int pixel_format,
               const TextureOptions& options, const std::string& complaint) {
  const auto load =
      range == Range::kHigh ? &TextureMgr::load_hdr_texture_2d_from_memory : &TextureMgr::load_texture_2d_from_memory;
  return !bytes.empty() && create(window, id, options, complaint, [&](Texture& texture, SceneNodeTexture&) {
    if (name) name_after(texture, name, name);
    return (TextureMgr::get()->*load)(&texture, bytes.data(), bytes.size(), false, PIXEL_FORMAT(pixel_format));
  });
}

Bytes deciphered(Bytes bytes, const unsigned char* key, unsigned key_length) {
  if (key) tvc::utils::decypher_buffer_xor_rot(bytes, {key, key_length});
  return bytes;
}

int from_zip(int window, int* id, const char* zip, const char* file, Range range, int pixel_format,
             const TextureOptions& options, const unsigned char* key, unsigned key_length) {
  const Bytes bytes = deciphered(archive_bytes(zip, file), key, key_length);
  return !bytes.empty() && from_bytes(window, id, bytes, file, range, pixel_format, options,
                                      format("*** unable to load %stexture (%s) from zip file (%s)",
                                             range == Range::kHigh ? "HDR " : "", file, zip));
}

int from_library(int window, int* id, const char* file, bool absolute, const char* name, int pixel_format,
                 const TextureOptions& options) {
  if (is_empty(file) || is_empty(name)) return 0;
  const tvc::DynamicLibrary library(demo_path(file, absolute));
  return from_bytes(window, id, tvc::data_library_entry(library, name), nullptr, Range::kLow, pixel_format, options,
                    format("Unable to load a texture (%s) from dynlib.", name));
}

bool names_all_faces(const char* const* names) {
  if (!names) return false;
  const size_t missing = std::find(names, names + kNumCubemapFaces, nullptr) - names;
  if (missing < kNumCubemapFaces) Utils::tracef_error("***Cubemap loading failed - face %zu is missing", missing);
  return missing == kNumCubemapFaces;
}

/// `read(i)` gives the image file of face i, which `names` names.
template <typename Read>
int cube_from_bytes(int window, int* id, const char* const* names, int pixel_format, bool mipmaps,
                    const std::string& complaint, Read read) {
  Faces<decltype(read(0))> faces;
  Faces<const unsigned char*> buffers;
  Faces<size_t> sizes;
  for (size_t i = 0; i < kNumCubemapFaces; ++i) {
    faces[i] = read(i);
    if (faces[i].empty()) {
      Utils::tracef_error("***Cube texture loading failed - face %zu (%s) is missing or empty", i,
                          names[i] ? names[i] : "");
      return 0;
    }
    buffers[i] = faces[i].data();
    sizes[i] = faces[i].size();
  }
  return create(window, id, {.mipmaps = mipmaps}, complaint, [&](Texture& texture, SceneNodeTexture& node) {
    node.absolute_path = false;
    if (!TextureMgr::get()->load_texture_cube_from_memory(&texture, buffers.data(), sizes.data(), false)) return false;
    texture.update_pixel_format(PIXEL_FORMAT(pixel_format));
    return true;
  });
}

}  // namespace

int tve_texture_set_current_image_codec_name(int, const char* name) {
  TextureMgr::get()->set_current_image_codec_name(name);
  return 1;
}

int tve_texture_set_compression_format(int window, int texture, const char* compression) {
  return with<Texture>(window, texture, [&](Texture& t) { return t.set_compression_format(compression); });
}

int tve_texture_create_from_file(int window, int* texture, const char* file, int format, bool absolute, bool mipmaps,
                                 bool gpu_compression, bool s3tc, bool free_image) {
  return from_file(window, texture, file, absolute, Range::kLow, format,
                   {.mipmaps = mipmaps, .gpu_compression = gpu_compression, .s3tc = s3tc, .free_image = free_image});
}

int tve_texture_create_from_file_v2(int window, int* texture, const char* file, int format, bool absolute, bool mipmaps,
                                    const char* compression, bool free_image) {
  return from_file(window, texture, file, absolute, Range::kLow, format,
                   options_of(true, mipmaps, compression, free_image));
}

int tve_texture_create_from_file_v3(int window, int* texture, const char* path, bool upload, int format, size_t, bool,
                                    bool mipmaps, const char* compression, bool free_image) {
  return from_file(window, texture, path, true, Range::kLow, format,
                   options_of(upload, mipmaps, compression, free_image));
}

int tve_texture_create_hdr_from_file_v1(int window, int* texture, const char* path, bool upload, int format, size_t,
                                        bool, bool mipmaps, const char* compression, bool free_image) {
  return from_file(window, texture, path, true, Range::kHigh, format,
                   options_of(upload, mipmaps, compression, free_image));
}

int tve_texture_create_from_zip_file_v1(int window, int* texture, const char* zip, const char* file, bool upload,
                                        int format, size_t, bool, bool mipmaps, const char* compression,
                                        bool free_image, const unsigned char* key, unsigned key_length) {
  return from_zip(window, texture, zip, file, Range::kLow, format, options_of(upload, mipmaps, compression, free_image),
                  key, key_length);
}

int tve_texture_create_hdr_from_zip_file_v1(int window, int* texture, const char* zip, const char* file, bool upload,
                                            int format, size_t, bool, bool mipmaps, const char* compression,
                                            bool free_image, const unsigned char* key, unsigned key_length) {
  return from_zip(window, texture, zip, file, Range::kHigh, format,
                  options_of(upload, mipmaps, compression, free_image), key, key_length);
}

int tve_texture_create_from_sqlite3_blob(int window, int* texture, int database, int column, bool upload, int format,
                                         size_t, bool, bool mipmaps, const char* compression, bool free_image,
                                         const unsigned char* key, unsigned key_length) {
  const Bytes bytes = deciphered(tvc::to_bytes(blob_bytes(database, column)), key, key_length);
  return from_bytes(window, texture, bytes, nullptr, Range::kLow, format,
                    options_of(upload, mipmaps, compression, free_image),
                    "*** unable to load texture from SQLite3 blob");
}

int tve_texture_create_from_buffer(int window, int* texture, const unsigned char* data, size_t size, bool upload,
                                   int format, size_t, bool, bool mipmaps, const char* compression, bool free_image,
                                   const unsigned char*, unsigned) {
  return from_bytes(window, texture, caller_bytes(data, size), nullptr, Range::kLow, format,
                    options_of(upload, mipmaps, compression, free_image),
                    "*** unable to load texture from memory buffer");
}

int tve_texture_create_from_memory(int window, int* texture, const unsigned char* data, size_t size, int format,
                                   bool mipmaps, bool gpu_compression, bool s3tc, bool free_image) {
  return from_bytes(window, texture, caller_bytes(data, size), nullptr, Range::kLow, format,
                    {.mipmaps = mipmaps, .gpu_compression = gpu_compression, .s3tc = s3tc, .free_image = free_image},
                    "***Texture loading from memory failed");
}

int tve_texture_create_from_truetype_file(int window, int* texture, const char* path, float pixel_height, int width,
                                          int height) {
  if (is_empty(path)) return 0;
  return create(window, texture, {.mipmaps = false, .free_image = true}, format("***Texture loading failed (%s)", path),
                [&](Texture& t, SceneNodeTexture&) {
                  name_after(t, path, path);
                  const std::optional<tvc::Bytes> font = read_demo_path(path);
                  if (!font) return tvc::refuse_image(kNotInDemo);
                  // The line that names the texture gives the font's reason.
                  std::string why;
                  if (TextureMgr::get()->load_texture_2d_from_truetype_memory(&t, *font, path, pixel_height, width,
                                                                              height, &why)) {
                    return 1;
                  }
                  return tvc::refuse_image(std::move(why));
                });
}

int tve_texture_create_from_dynlib(int window, const char* library, bool absolute, const char* name, int* texture,
                                   int format) {
  return from_library(window, texture, library, absolute, name, format, {});
}

int tve_texture_create_from_dynlib_v2(int window, const char* library, const char* name, int* texture, int format,
                                      bool upload, int mipmaps, const char* compression, bool free_image, size_t) {
  return from_library(window, texture, library, true, name, format,
                      options_of(upload, mipmaps != 0, compression, free_image));
}

int tve_texture_load_texture_2d_array_layer_from_file(int window, int texture, size_t layer, const char* path) {
  return !is_empty(path) && with<Texture>(window, texture, [&](Texture& t) {
    name_after(t, path, path);
    const std::optional<Bytes> file = read_demo_path(path);
    if (!file) {
      Utils::tracef_error("***Texture 2D array loading failed (%s) for layer %zu: %s", path, layer, kNotInDemo);
      return 0;
    }
    tvc::set_image_refusal("");
    if (TextureMgr::get()->load_texture_2d_array_layer_from_memory(&t, layer, *file, path, false)) return 1;
    Utils::tracef_error("***Texture 2D array loading failed (%s) for layer %zu%s", path, layer,
                        tvc::image_refusal_suffix().c_str());
    return 0;
  });
}

int tve_texture_upload_texture_2d_array(int window, int texture, size_t unit, bool d3d12_flag, bool mipmaps,
                                        const char* compression, bool free_image) {
  return with<Texture>(window, texture, [&](Texture& t) {
    t.gen_mipmaps(mipmaps);
    t.set_compression_format(compression);
    return tve_texture_upload_to_gpu_memory(window, texture, unit, d3d12_flag, free_image);
  });
}

int tve_texture_cube_create_from_file(int window, int* texture, const char* const* files, int format, bool absolute,
                                      bool mipmaps) {
  if (!names_all_faces(files)) return 0;
  FoundDemoFiles faces = find_demo_files({files, kNumCubemapFaces}, absolute);
  if (faces.bytes) {
    return cube_from_bytes(window, texture, files, format, mipmaps, "***Cube texture loading failed",
                           [&](size_t i) { return std::move((*faces.bytes)[i]); });
  }
  Faces<const char*> texts;
  std::ranges::transform(faces.paths, texts.begin(), &std::string::c_str);
  return create(window, texture, {.mipmaps = mipmaps}, "***Cube texture loading failed",
                [&](Texture& t, SceneNodeTexture& node) {
                  node.absolute_path = absolute;
                  if (!TextureMgr::get()->load_texture_cube_from_files(&t, texts.data(), false)) return false;
                  t.update_pixel_format(PIXEL_FORMAT(format));
                  return true;
                });
}

int tve_texture_cube_create_from_zip_file(int window, int* texture, const char* zip, const char* const* files,
                                          int format, bool mipmaps) {
  return !is_empty(zip) && names_all_faces(files) &&
         cube_from_bytes(window, texture, files, format, mipmaps, "***Cubemap loading from zip failed.",
                         [&](size_t i) { return archive_bytes(zip, files[i]); });
}

int tve_texture_cube_create_from_dynlib(int window, const char* library, bool absolute, const char* const* names,
                                        int* texture, int format) {
  if (is_empty(library) || !names || !names[0]) return 0;
  const tvc::DynamicLibrary data(demo_path(library, absolute));
  return cube_from_bytes(window, texture, names, format, true,
                         tvc::utils::format("Unable to load cube texture (posx name: %s) from dynlib.", names[0]),
                         [&](size_t i) { return tvc::data_library_entry(data, names[i]); });
}

int tve_texture_create_1d(int window, int* texture, size_t width, int format) {
  return create_sized(window, texture, {.mipmaps = false}, "***Texture 1D creation / loading failed",
                      {{"width", width}},
                      [&](Texture& t, SceneNodeTexture&) { return t.create_1d(width, PIXEL_FORMAT(format), true); });
}

int tve_texture_create_2d(int window, int* texture, size_t width, size_t height, int format, bool mipmaps) {
  return create_sized(window, texture, {.mipmaps = mipmaps}, "***Texture creation / loading failed",
                      {{"width", width}, {"height", height}}, [&](Texture& t, SceneNodeTexture&) {
                        return t.create_2d(width, height, PIXEL_FORMAT(format), true);
                      });
}

int tve_texture_create_2d_array(int window, int* texture, size_t width, size_t height, size_t layers, int format) {
  return create_sized(window, texture, {.upload = false}, "***Texture 2D array creation / loading failed",
                      {{"width", width}, {"height", height}, {"layer count", layers, false}},
                      [&](Texture& t, SceneNodeTexture&) {
                        return t.create_2d_array(width, height, layers, PIXEL_FORMAT(format), true);
                      });
}

int tve_texture_create_cubemap(int window, int* texture, size_t size, int format, bool mipmaps) {
  return create_sized(
      window, texture, {.mipmaps = mipmaps}, "***Texture cubemap creation / loading failed", {{"size", size, false}},
      [&](Texture& t, SceneNodeTexture&) { return t.create_cubemap(size, PIXEL_FORMAT(format), false); });
}
