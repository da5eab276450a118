#include "engine/host_api/font.h"

#include "core/runtime/text.h"
#include "engine/lua/binder.h"
#include "engine/lua/libraries.h"
#include "engine/lua/printed.h"

namespace tve {
namespace {

using namespace lua;

constexpr size_t kFirstCharacter = 32;
constexpr size_t kNumCharacters = 256;

constexpr Substitutes kBare{"nil", "0", ""};
constexpr Substitutes kBracketed{"[nil]", "[_NOT_ALLOWED_]", "[_NOT_ALLOWED_]"};

/// (font, unit?). Turns the baked atlas into the font's texture, uploaded through a texture unit (0 by default).
int build_texture(lua_State* L) {
  tve_utils_stbtt_font_build_texture(0, arg<int>(L, 1), lua_type(L, 2) == LUA_TNUMBER ? arg<size_t>(L, 2) : 0);
  return 0;
}

/// Bakes the characters 32 to 287 of a font file into an atlas of `width` by `height` pixels.
void create(const char* path, float pixel_height, size_t width, size_t height, int* font) {
  tve_utils_stbtt_font_load(0, font, path, pixel_height, width, height, kFirstCharacter, kNumCharacters);
}

/// Queues up to 255 characters of UTF-8 text at a pixel position.
void wtext_2d(int font, int x, int y, float r, float g, float b, float a, const char* text) {
  tve_utils_stbtt_font_draw_wtext_2d(0, font, x, y, r, g, b, a, tvc::utils::utf8_to_wide(text).c_str());
}

/// Queues up to 255 characters of UTF-8 text where the string before it ends.
void wtext_2d_v2(int font, float r, float g, float b, float a, const char* text) {
  tve_utils_stbtt_font_draw_wtext_2d_v2(0, font, r, g, b, a, tvc::utils::utf8_to_wide(text).c_str());
}

/// Gets the width of a UTF-8 text in pixels, before scaling.
void get_text_width_w(int font, const char* text, size_t* width) {
  if (text) tve_utils_stbttf_get_string_width_w(0, font, tvc::utils::utf8_to_wide(text).c_str(), width);
}

constexpr luaL_Reg kEntries[] = {
    {"build_texture", body<build_texture>},
    {"clear", in_window<tve_utils_stbtt_font_draw_reset>},
    {"create", entry<create, param<1, StringOnly>>},
    {"create_v2", in_window<tve_utils_stbtt_font_load_built_in, param<3, StringOnly>>},
    {"create_v3", in_window<tve_utils_stbtt_font_load, param<3, StringOnly>>},
    {"create_from_zip", in_window<tve_utils_stbtt_font_load_from_zip>},
    {"create_from_sqlite3_blob", in_window<tve_utils_stbtt_font_load_from_sqlite3_blob>},
    {"create_from_buffer", in_window<tve_utils_stbtt_font_load_from_buffer>},
    {"update_texture_2d_array_layer", in_window<tve_utils_stbtt_font_update_texture_2d_array_layer>},
    {"get_texture", in_window<tve_utils_stbtt_font_get_texture>},
    {"get_text_width", in_window<tve_utils_stbttf_get_string_width, param<3, StringOnly>>},
    {"get_text_width_w", entry<get_text_width_w, param<2, StringOnly>>},
    {"render", in_window<tve_utils_stbtt_font_render>},
    {"set_scale", in_window<tve_utils_bm_font_set_scale>},
    {"text_2d", in_window<tve_utils_stbtt_font_draw_text_2d, param<9, Printed<kBare>>>},
    {"text_2d_v2", in_window<tve_utils_stbtt_font_draw_text_2d_v2, param<7, Printed<kBare>>>},
    {"text_3d", in_window<tve_utils_bm_font_draw_text_3d, param<10, Printed<kBracketed>>>},
    {"wtext_2d", entry<wtext_2d, param<8, Printed<kBracketed>>>},
    {"wtext_2d_v2", entry<wtext_2d_v2, param<6, Printed<kBracketed>>>},
    {"update", in_window<tve_utils_stbtt_font_update>},
    {"set_dynamic_state", in_window<tve_utils_stbttf_set_dynamic_state>},
    {"get_num_strings", in_window<tve_utils_bm_font_get_num_strings>},
    {"get_string_num_chars", in_window<tve_utils_bm_font_get_string_num_chars>},
    {"set_string_char_position_offset", in_window<tve_utils_bm_font_set_string_char_position_offset>},
    {"set_string_char_color_factor", in_window<tve_utils_bm_font_set_string_char_color>},
    {"_stop_dump_", _stop_dump_},
    {"map_gpu_memory_for_update", in_window<tve_utils_font_map_gpu_memory_for_update>},
};

}  // namespace

const ScriptLibrary LuaLibTveFont{"font", kEntries};

}  // namespace tve
