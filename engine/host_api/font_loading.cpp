// Making fonts and their textures.

#include <string_view>

#include "core/drawables/font.h"
#include "core/render/texture.h"
#include "core/runtime/data_library.h"
#include "core/runtime/files.h"
#include "core/runtime/log.h"
#include "engine/core/core3d.h"
#include "engine/core/default_nodes.h"
#include "engine/host_api/built_in_fonts.h"
#include "engine/host_api/demo_files.h"
#include "engine/host_api/font.h"
#include "engine/host_api/loader_input.h"
#include "engine/host_api/new_node.h"

using namespace tve;
using tvc::Font;
using tvc::utils::is_empty;

namespace {

/// Makes a font and keeps it if `load(Font&, Window3D&)` succeeds.
template <typename Load>
int create(int window, int* font, Load load) {
  return with_window(window, [&](Window3D& w) {
    NewNode<Font, SceneNodeFont> made(w, scene_graph_create_default_node_font);
    return load(made.object(), w) && made.keep(font);
  });
}

// The characters that a font baked from bytes brings: 32 to 287.
constexpr size_t kFirstCharacter = 32, kCharacters = 256;

/// A refusal names the font `source`: the file it came from, where it has one.
int bake(int window, int* font, tvc::ByteView file, float pixel_height, size_t width, size_t height,
         std::string_view source = "of a glyph atlas") {
  return !file.empty() && create(window, font, [&](Font& f, Window3D& w) {
    return f.stbttf_load_font_texture_from_memory_v2(w.get_renderer(), file.data(), file.size(), pixel_height, width,
                                                     height, kFirstCharacter, kCharacters, source);
  });
}

/// Gives a font's texture a scene node, unless it has one, so that its id can be used.
int expose(Window3D& window, tvc::Texture* texture, int* id) {
  if (!texture) return 0;
  if (!find<tvc::Texture>(window, texture->getid())) {
    SceneNode* node = Kernel::get()->get_scene_data()->create_node<SceneNodeTexture>(texture);
    node->set_compiled(true);
    window.add_scene_node(node);
  }
  put(id, texture->getid());
  return 1;
}

}  // namespace

int TVE_C_Utils_BitmapFontCreate(int window, int* font, const char*, int) {
  return create(window, font,
                [](Font& f, Window3D& w) { return f.set_viewport_info(0, 0, w.get_width(), w.get_height()); });
}

int TVE_C_Utils_GetFontPtr(int font, void** pointer) {
  put(pointer, with<Font>(font, [](Font& f) { return &f; }));
  return pointer != nullptr;
}

int tve_utils_bm_font_create(int window, int* font, const char* file, const char* directory, bool absolute) {
  if (!file) return 0;
  const std::string folder(tvc::utils::view(directory));
  return create(window, font, [&](Font& f, Window3D& w) {
    const std::string charset = folder + file;
    const std::optional<tvc::Bytes> xml = read_demo_file(charset.c_str(), absolute);
    if (!xml) {
      tvc::tracef_error("Font %s - unable to load a charset from file (%s)", f.get_name(),
                        demo_path(charset.c_str(), absolute).c_str());
      return false;
    }
    if (!f.bm_load_charset_from_memory(std::string(tvc::as_text(*xml)).c_str()) ||
        is_empty(f.bm_get_charset_image_filename()))
      return false;
    const std::string image_file = folder + f.bm_get_charset_image_filename();
    const std::optional<tvc::Bytes> image = read_demo_file(image_file.c_str(), absolute);
    if (!image) {
      tvc::tracef_error("Font %s - unable to load the charset's image (%s)", f.get_name(),
                        demo_path(image_file.c_str(), absolute).c_str());
      return false;
    }
    return f.bm_load_charset_texture_from_memory(w.get_renderer(), image->data(), image->size()) != 0;
  });
}

int tve_utils_bm_font_create_from_dynlib(int window, const char* library, bool absolute, const char* name, int* font) {
  if (is_empty(library)) return 0;
  const tvc::DynamicLibrary data(demo_path(library, absolute));
  const std::string description(tvc::as_text(tvc::data_library_entry(data, name)));
  return !description.empty() && create(window, font, [&](Font& f, Window3D& w) {
    if (!f.bm_load_charset_from_memory(description.c_str())) {
      tvc::tracef_error("Unable to load the font (%s) from dynlib.", name);
      return false;
    }
    const tvc::ByteView image = tvc::data_library_entry(data, f.bm_get_charset_image_filename());
    return !image.empty() && f.bm_load_charset_texture_from_memory(w.get_renderer(), image.data(), image.size());
  });
}

int tve_utils_bm_font_get_charset_texture(int window, int font, int* texture) {
  return with<Font>(window, font, [&](Font& f, Window3D& w) { return expose(w, f.bm_get_charset_texture(), texture); });
}

int tve_utils_stbtt_font_load(int window, int* font, const char* path, float pixel_height, size_t width, size_t height,
                              size_t first, size_t count) {
  return !is_empty(path) && create(window, font, [&](Font& f, Window3D& w) {
    // A font that is read and refused has its reason logged, with the path: one line for each refusal.
    const std::optional<tvc::Bytes> file = read_demo_path(path);
    if (!file) {
      tvc::tracef_error("Font %s - unable to load a TrueType font from file (%s): %s", f.get_name(), path, kNotInDemo);
      return 0;
    }
    return f.stbttf_load_font_texture_from_memory_v2(w.get_renderer(), file->data(), file->size(), pixel_height, width,
                                                     height, first, count, path);
  });
}

int tve_utils_stbtt_font_load_from_zip(int window, int* font, const char* zip, const char* file, float pixel_height,
                                       size_t width, size_t height, size_t, size_t) {
  return bake(window, font, archive_bytes(zip, file), pixel_height, width, height, file ? file : "");
}

int tve_utils_stbtt_font_load_from_sqlite3_blob(int window, int* font, int database, int column, float pixel_height,
                                                size_t width, size_t height, size_t, size_t) {
  return bake(window, font, blob_bytes(database, column), pixel_height, width, height);
}

int tve_utils_stbtt_font_load_from_buffer(int window, int* font, const void* data, size_t size, float pixel_height,
                                          size_t width, size_t height, size_t, size_t) {
  return bake(window, font, caller_bytes(data, size), pixel_height, width, height);
}

int tve_utils_stbtt_font_load_built_in(int window, int* font, const char* name, float pixel_height, size_t width,
                                       size_t height) {
  const tvc::ByteView file = built_in_font(tvc::utils::view(name));
  if (file.empty()) tvc::tracef_error("There is no built-in font named \"%s\".", name ? name : "");
  return bake(window, font, file, pixel_height, width, height);
}

int tve_utils_stbtt_font_build_texture(int window, int font, size_t unit) {
  return with<Font>(window, font,
                    [&](Font& f, Window3D& w) { return f.stbttf_build_font_texture(w.get_renderer(), unit); });
}

int tve_utils_stbtt_font_update_texture_2d_array_layer(int window, int font, int texture, size_t layer) {
  return with<Font>(window, font, [&](Font& f, Window3D& w) {
    return f.stbttf_add_layer_to_texture_2d_array(w.get_renderer(), find<tvc::Texture>(w, texture), layer);
  });
}

int tve_utils_stbtt_font_get_texture(int window, int font, int* texture) {
  return with<Font>(window, font,
                    [&](Font& f, Window3D& w) { return expose(w, f.stbttf_get_font_texture(), texture); });
}

int tve_utils_stbtt_font_kill(int window, int font) {
  return with<Font>(window, font, [](Font& f, Window3D& w) { f._cleanup(w.get_renderer()); });
}
