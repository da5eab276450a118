#include "engine/lua/ui/utils_entries.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/image/image_codec.h"
#include "core/math/random.h"
#include "core/render/qrcode.h"
#include "core/runtime/files.h"
#include "core/runtime/text.h"
#include "engine/core/globals.h"
#include "engine/core/script_threads.h"
#include "engine/core/utils.h"
#include "engine/host_api/app.h"
#include "engine/host_api/calculations.h"
#include "engine/host_api/clock.h"
#include "engine/host_api/console.h"
#include "engine/host_api/desktop.h"
#include "engine/host_api/digests.h"
#include "engine/host_api/download.h"
#include "engine/host_api/files.h"
#include "engine/host_api/font.h"
#include "engine/host_api/memory_buffer.h"
#include "engine/host_api/messages.h"
#include "engine/host_api/other_platforms.h"
#include "engine/host_api/qr_code.h"
#include "engine/host_api/screenshot.h"
#include "engine/host_api/scripts.h"
#include "engine/host_api/shapes.h"
#include "engine/host_api/system_info.h"
#include "engine/host_api/update_check.h"
#include "engine/host_api/user_library.h"

namespace tve::lua::utils {
namespace {

using tvc::utils::copy_text;
using tvc::utils::view;

const char* or_empty(const char* text) { return text ? text : ""; }

int cast_ray(lua_State* L, bool test_sphere) {
  Arguments in{L};
  const int object = in.take<int>();
  float ray[6];
  for (float& value : ray) value = in.take<float>();
  size_t triangle = 0;
  float distance = 0, point[3] = {};
  if (!tve_utils_raycast_object(0, ray, ray + 3, object, &triangle, &distance, point, test_sphere)) return push(L, -1);
  return push(L, triangle, distance, point[0], point[1], point[2]);
}

/// Screenshots answer nothing to the script. The reason is that of the codec forms, which clear it first.
void report_unsaved(const char* path, const std::string& reason = {}) {
  Utils::tracef_error("Unable to write the screenshot %s%s", path ? path : "", reason.c_str());
}

}  // namespace

void get_lua_version(int* major, int* minor, int* release) {
  *major = LUA_VERSION_NUM / 100;
  *minor = LUA_VERSION_NUM % 100;
  *release = LUA_VERSION_RELEASE_NUM % 100;
}

int is_luajit() { return 0; }

void clipboard_get_text(std::string* text, size_t* length) {
  char* copy = nullptr;
  tve_utils_clipboard_get_text(&copy, length);
  *text = view(copy);
  tve_utils_clipboard_free_ptr(reinterpret_cast<unsigned char*>(copy));
}

const char* get_app_title_bar() { return or_empty(tve_app_get_title_bar()); }

void time_to_hour_min_sec(float duration, char* text, int* parts) {
  tve_utils_time_to_hour_min_sec(duration, parts, text);
}

void network_message_pop(size_t* length, char* text, size_t max_length) {
  tve_utils_network_messages_pop(text, max_length, length);
}

void trace_w(const char* text) {
  constexpr size_t kMaxLength = 2047;
  if (text) Utils::trace_w(tvc::utils::utf8_to_wide(text).substr(0, kMaxLength).c_str());
}

int sanitize_string(lua_State* L) {
  const char* text = arg<const char*>(L, 1);
  const int mode = arg<int>(L, 2);
  if (text && !*text) return 0;
  const std::span<char> clean = scratch<char>(L, 2 * view(text).size() + 1);
  return push(L, tve_utils_sanitize_string(text, clean.data(), clean.size(), mode) ? clean.data() : nullptr);
}

void extract_filename_from_path(const char* path, char* name, size_t max_name, char* directory, size_t max_directory) {
  const auto parts = tvc::utils::split_path(view(path));
  if (!parts) return;
  copy_text(name, max_name + 1, parts->file_name);
  copy_text(directory, max_directory + 1, parts->directory);
}

int file_read(lua_State* L) {
  size_t size = 0;
  char* content = tve_utils_file_read(arg<const char*>(L, 2), &size);
  const int count = push(L, content, size);
  tve_utils_file_free_buffer(reinterpret_cast<unsigned char*>(content));
  return count;
}

int file_write(const char* path, const char* text) { return tve_utils_file_write(path, text, view(text).size()); }

int cypher_file(const char* input, const char* output, const char* key) {
  return tve_utils_cypher_file(input, output, key, view(key).size());
}

int decypher_file(const char* input, const char* output, const char* key) {
  return tve_utils_decypher_file(input, output, key, view(key).size());
}

void zip_set_decypher_key(const char* key) { tve_utils_zip_set_decypher_key(key, view(key).size()); }

int memory_zip_open(const char* path, const char* key) {
  return tve_utils_memory_zip_open(path, key, view(key).size());
}

std::string aes256_encrypt_cbc_b64(const char* key, const char* iv, const char* text) {
  const std::unique_ptr<char, tvc::ReleaseWith<std::free>> base64(
      const_cast<char*>(tve_utils_aes256_encrypt_cbc_b64(key, iv, text)));
  return or_empty(base64.get());
}

std::string aes256_decrypt_cbc_b64(const char* key, const char* iv, const char* base64) {
  const std::unique_ptr<char[]> text(tve_utils_aes256_decrypt_cbc_b64(key, iv, base64));
  return or_empty(text.get());
}

int win_registry_write_value_string(const char* root, const char* key, const char* name, const char* value) {
  return tve_utils_win_registry_write_value_string(root, key, name, value, view(value).size());
}

void buffer_read_string(void* buffer, size_t offset, std::int64_t max_length, std::string* text, size_t* length) {
  // In pieces: the limit may be far beyond the text, and in unchecked memory nothing past the limit may be looked at.
  char piece[4096];
  size_t count = sizeof piece;
  while (count == sizeof piece && std::ssize(*text) < max_length &&
         tve_utils_buffer_read_string(buffer, offset + text->size(), piece,
                                      std::min(sizeof piece, max_length - text->size()), &count)) {
    text->append(piece, count);
  }
  *length = text->size();
}

void buffer_read_line(void* buffer, size_t size, size_t position, std::string* line, size_t* advance) {
  if (!tve_utils_buffer_read_line_len(buffer, size, position, advance)) return;
  line->resize(*advance);
  tve_utils_buffer_read_line(buffer, size, position, line->data());
  line->resize(line->find('\0'));
}

std::string global_array_char_get(size_t index) {
  constexpr size_t kMaxLength = 4095;
  return G.script_array_char.get(index).substr(0, kMaxLength);
}

const char* script_get_error_message(const char* name) { return or_empty(tve_script_get_error_message(name)); }

const char* scripting_get_last_error_message() {
  return or_empty(tve_utils_get_scripting_last_error_message(SCRIPT_LANGUAGE_LUA));
}

int thread_sleep(lua_State* L) {
  constexpr std::int64_t kLongest = std::chrono::milliseconds(ScriptThreads::kLongestSleep).count();
  if (ScriptThreads::sleep(std::chrono::milliseconds(std::clamp<std::int64_t>(truncated(L, 1), 0, kLongest)))) return 0;
  return luaL_error(L, "%s", kDemoIsStopping);
}

void dylib_frame(int library, float time, const char* message, int* result) {
  tve_utils_dylib_frame(0, library, message, result, time);
}

const char* dylib_get_message(int library) { return or_empty(tve_utils_dylib_get_message(0, library)); }

float math_sqrt(float value) { return std::sqrt(value); }
float random() { return tvc::Math::rnd(0, 1); }
double random_poisson(float mean) { return tvc::Math::random_poisson(mean); }
float random_normal(float mean, float deviation) {
  return static_cast<float>(tvc::Math::random_normal(mean, deviation));
}

void math_from_to_rotation_matrix3x3(const float* from, const float* to, float* matrix) {
  float axes[3][3];
  tve_utils_math_from_to_rotation(from, to, axes);
  for (const auto& axis : axes) matrix = std::ranges::copy(axis, matrix).out;
}

void unpack_rgba_u8(unsigned packed, float* rgba) {
  unsigned char bytes[4];
  tve_utils_unpack_rgba(packed, &bytes[0], &bytes[1], &bytes[2], &bytes[3]);
  std::ranges::copy(bytes, rgba);
}

void spline_get_value(int spline, float time, float* point) {
  float xyzw[4] = {};
  tve_utils_spline_get_value(0, spline, time, xyzw);
  std::copy_n(xyzw, 3, point);
}

int raycast_cast_ray(lua_State* L) { return cast_ray(L, true); }
int raycast_cast_ray_v2(lua_State* L) { return cast_ray(L, arg<bool>(L, 8)); }

void do_screenshot(const char* name, bool absolute_path) {
  if (tve_do_screenshot(0, name, absolute_path)) return;
  // The log names the file that it could not write, as the other forms do.
  const char* folder = nullptr;
  if (name && !absolute_path) TVE_C_Utils_GetScenegraphDirectory(&folder);
  report_unsaved((or_empty(folder) + std::string(or_empty(name))).c_str());
}

void do_screenshot_v2(const char* path, bool flip) {
  if (!tve_do_screenshot_v2(0, path, flip)) report_unsaved(path);
}

void do_screenshot_v3(const char* path, int x, int y, int width, int height, bool flip) {
  if (!tve_do_screenshot_v3(0, path, x, y, width, height, flip)) report_unsaved(path);
}

void do_screenshot_v4(const char* path, int x, int y, int width, int height, bool flip, const char* format,
                      const char* options) {
  if (!tve_do_screenshot_v4(0, path, x, y, width, height, flip, format, options)) report_unsaved(path);
}

void do_screenshot_v5(const char* path, int x, int y, int width, int height, bool flip, const char* format,
                      const char* options, const char* codec) {
  tvc::set_image_refusal("");
  if (!tve_do_screenshot_v5(0, codec, path, x, y, width, height, flip, format, options))
    report_unsaved(path, tvc::image_refusal_suffix());
}

// The saving thread logs a file that it cannot write.
void do_screenshot_v6(const char* path, int x, int y, int width, int height, bool flip, const char* format,
                      const char* options, const char* codec) {
  tvc::set_image_refusal("");
  if (!tve_do_screenshot_v6(0, codec, path, x, y, width, height, flip, format, options))
    report_unsaved(path, tvc::image_refusal_suffix());
}

void qr_code_scan(int texture, int threshold, std::string* payload, int* length, int* corners) {
  *length = tvc::qrcode::kMaxPayload;
  payload->resize(*length);
  tve_utils_qr_code_scan(texture, threshold, length, payload->data(), corners);
  payload->resize(*length);
}

void font_render(int font, int x, int y, float r, float g, float b, float a, const char* text) {
  static std::atomic_flag warned;
  if (!warned.test_and_set()) Utils::tracef_warning("font_render() draws nothing with these renderers: use tv_font.");
  TVE_C_Utils_BitmapFontRender(0, font, x, y, r, g, b, a, text, view(text).size());
}

void font_render3d(int font, float x, float y, float z, float r, float g, float b, float a, const char* text) {
  tve_utils_bitmap_font_render_3d(0, font, x, y, z, r, g, b, a, text, view(text).size());
}

void font_render_ptr(tvc::Renderer* renderer, tvc::RenderWindow* render_window, tvc::Font* font, int x, int y, float r,
                     float g, float b, float a, const char* text) {
  TVE_C_Utils_BitmapFontRender_Ptr(font, renderer, render_window, x, y, r, g, b, a, text, view(text).size());
}

void font_render3d_ptr(tvc::Renderer* renderer, tvc::Font* font, float x, float y, float z, float r, float g, float b,
                       float a, const char* text) {
  tve_utils_bitmap_font_render_3d_ptr(renderer, font, x, y, z, r, g, b, a, text, view(text).size());
}

void curl_get_file_time_and_size(const char* library, const char* url, std::int64_t* size, double* time,
                                 char* time_text) {
  tve_utils_curl_get_file_time_and_size(library, url, time, time_text, size);
}

int curl_get_data_v1(lua_State* L) {
  // The capacity is an int; a larger number is a slip, not a wish for a longer text.
  constexpr std::int64_t kMaxCapacity = INT_MAX;
  const char* library = arg<const char*>(L, 1);
  const char* url = arg<const char*>(L, 2);
  const std::int64_t capacity = truncated(L, 3);
  if (capacity > kMaxCapacity) {
    Utils::tracef_error("tv_utils.curl_get_data_v1 - a capacity of %lld bytes is more than the %lld it takes.",
                        static_cast<long long>(capacity), static_cast<long long>(kMaxCapacity));
  }
  if (capacity <= 0 || capacity > kMaxCapacity) return push(L, "", 0);
  const std::optional<std::string> text = curl_get_text(library, url, static_cast<size_t>(capacity));
  return push(L, text ? text->c_str() : "", text.has_value());
}

int check_for_new_version_v3(const char* host, unsigned short port, const char* path, const char* user_agent, bool post,
                             const char* body, const int* version, std::int64_t wait_ms, int timeout_s, int* newest) {
  return tve_utils_check_for_new_version_func_v3(host, port, path, user_agent, post, body, version, newest,
                                                 std::max<std::int64_t>(wait_ms, 0), timeout_s, false);
}

}  // namespace tve::lua::utils
