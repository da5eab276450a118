#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/lua/binder.h"

// The entries of tv_utils that depart from their host functions. The library's table is in utils.cpp.

namespace tvc {
class Font;
class Renderer;
class RenderWindow;
}  // namespace tvc

namespace tve::lua::utils {

// --- Information

/// The version of Lua.
void get_lua_version(int* major, int* minor, int* release);

/// Whether the scripts run on LuaJIT. They never do.
int is_luajit();

/// The text of the clipboard and its length; empty when it holds none.
void clipboard_get_text(std::string* text, size_t* length);

/// The title that a script has set, or an empty text.
const char* get_app_title_bar();

/// Splits a duration into a text like 01:02:05, and its hours, minutes and seconds.
void time_to_hour_min_sec(float duration, char* text, int* parts);

/// Takes the oldest text that came from the network: its length, then up to 255 of its characters.
void network_message_pop(size_t* length, char* text, size_t max_length);

// --- Texts and files

/// Writes a line of up to 2047 characters to the log.
void trace_w(const char* text);

/// (text, mode) -> text. A copy of `text` with only the characters that `mode` keeps: with 0, the printable ASCII ones
/// (32 to 126); with 1, letters, digits, '_' and '-'; with 8, all of them, each '%' doubled. 2 drops those below 32,
/// 4 those from 127 on, and 6 both. Nothing for an empty text.
int sanitize_string(lua_State* L);

/// The file name and the folder of a path; two empty texts when it has no separator.
void extract_filename_from_path(const char* path, char* name, size_t max_name, char* directory, size_t max_directory);

/// (unused, path) -> text, size. Reads the file named by the second argument: its text up to the first zero byte (nil
/// when it is missing or empty), and its size.
int file_read(lua_State* L);

/// Creates or replaces a file with a text, up to its first zero byte. An empty text writes nothing and gives 0.
int file_write(const char* path, const char* text);

/// Writes a copy of a file through the engine's cipher, which only obscures, or undoes that. 0 without a key.
int cypher_file(const char* input, const char* output, const char* key);
int decypher_file(const char* input, const char* output, const char* key);

/// Has every zip entry that is extracted from now on deciphered with this key. An empty key ends that.
void zip_set_decypher_key(const char* key);

/// Keeps an archive in memory under its path, deciphered as a whole when a key is given.
int memory_zip_open(const char* path, const char* key);

/// Enciphers a text with AES-256 and gives it in base64, or undoes that. Empty on failure.
std::string aes256_encrypt_cbc_b64(const char* key, const char* iv, const char* text);
std::string aes256_decrypt_cbc_b64(const char* key, const char* iv, const char* base64);

/// Has no effect on this platform, and gives 0.
int win_registry_write_value_string(const char* root, const char* key, const char* name, const char* value);

// --- Memory

/// Up to `max_length` characters of the text at an offset of a block, and their number.
void buffer_read_string(void* buffer, size_t offset, std::int64_t max_length, std::string* text, size_t* length);

/// The line at a position of a block of `size` bytes, and what to add to the position to reach the next; 0 at the end.
void buffer_read_line(void* buffer, size_t size, size_t position, std::string* line, size_t* advance);

/// Up to 4095 characters of an element of the global array of texts.
std::string global_array_char_get(size_t index);

// --- Scripts and libraries

/// The last error of the live-coded script of that name, or of any Lua script; empty when there is none.
const char* script_get_error_message(const char* name);
const char* scripting_get_last_error_message();

/// Pauses the calling thread for milliseconds; a negative number counts as 0. A script thread wakes when the demo
/// stops, and raises the error that says so.
int thread_sleep(lua_State* L);

/// Calls a library's frame entry point and gets its result.
void dylib_frame(int library, float time, const char* message, int* result);

/// A library's message; empty when it has none.
const char* dylib_get_message(int library);

// --- Numbers

/// The square root, in single precision.
float math_sqrt(float value);

/// A random number from 0 to 1.
float random();

/// A random whole number of the Poisson distribution with this mean.
double random_poisson(float mean);

/// A random number of the normal distribution with this mean and standard deviation.
float random_normal(float mean, float deviation);

/// The shortest rotation from one direction to another, as nine numbers: the images of the three axes, in turn.
void math_from_to_rotation_matrix3x3(const float* from, const float* to, float* matrix);

/// The four bytes of a packed colour, red first.
void unpack_rgba_u8(unsigned packed, float* rgba);

/// The point of a spline at a time.
void spline_get_value(int spline, float time, float* point);

/// (mesh, origin[3], direction[3], test_sphere) -> triangle, distance, point[3]. Casts a ray at a mesh: the index of
/// the triangle that it hits first, the distance and the point, or just -1. The first form takes no `test_sphere`
/// and always tries the bounding sphere first.
int raycast_cast_ray(lua_State* L);
int raycast_cast_ray_v2(lua_State* L);

// --- Pictures and text

/// Saves the window as a JPEG: into the demo's folder unless `absolute_path`, and upright on either renderer. A picture
/// taken after `tv_imgui.frame_end` holds that UI frame (on Vulkan, the last frame that the window showed). It logs a
/// picture that it could not save.
void do_screenshot(const char* name, bool absolute_path);
/// Saves the window as a JPEG, and logs a picture that it could not save. `flip` 1 mirrors the picture top to bottom:
/// OpenGL reads rows from the bottom up, so that its pictures need it to be upright, and Vulkan from the top down, so
/// that its pictures are upright without it. A picture taken after `tv_imgui.frame_end` holds that UI frame: on OpenGL
/// the UI is drawn then, under what the script draws after it, and on Vulkan the picture is the last frame that the
/// window showed, which in a frame's script is the frame before.
void do_screenshot_v2(const char* path, bool flip);
/// Saves a rectangle of the window as a JPEG or in the given format, and logs a picture that it could not save. As for
/// every screenshot, the rectangle's `x` and `y` count from the window's bottom left on OpenGL and from its top left on
/// Vulkan. `flip` 1 mirrors the picture top to bottom: OpenGL reads rows from the bottom up, so that its pictures need
/// it to be upright, and Vulkan from the top down, so that its pictures are upright without it. A picture taken after
/// `tv_imgui.frame_end` holds that UI frame: on OpenGL the UI is drawn then, under what the script draws after it, and
/// on Vulkan the picture is the last frame that the window showed, which in a frame's script is the frame before.
void do_screenshot_v3(const char* path, int x, int y, int width, int height, bool flip);
void do_screenshot_v4(const char* path, int x, int y, int width, int height, bool flip, const char* format,
                      const char* options);
/// Saves a rectangle of the window at once with the named codec: "stb", which writes the formats "jpg" (the default),
/// "png", "bmp" and "tga", or an image codec plug-in's name, such as "FreeImage"; another name, or none, is named in
/// the log, with the codecs that there are, and so is a picture that it could not save. As for every screenshot, the
/// rectangle's `x` and `y` count from the window's bottom left on OpenGL and from its top left on Vulkan. `flip` 1
/// mirrors the picture top to bottom: OpenGL reads rows from the bottom up, so that its pictures need it to be upright,
/// and Vulkan from the top down, so that its pictures are upright without it. A picture taken after
/// `tv_imgui.frame_end` holds that UI frame: on OpenGL the UI is drawn then, under what the script draws after it, and
/// on Vulkan the picture is the last frame that the window showed, which in a frame's script is the frame before.
void do_screenshot_v5(const char* path, int x, int y, int width, int height, bool flip, const char* format,
                      const char* options, const char* codec);
/// Reads a rectangle of the window now and leaves its file to a background thread, which writes it with the named
/// codec: "stb", which writes the formats "jpg" (the default), "png", "bmp" and "tga", or an image codec plug-in's
/// name, such as "FreeImage". Another name, or none, is named in the log, with the codecs that there are, and so is a
/// file that the thread could not write. Each picture keeps its own format and options. As for every screenshot, the
/// rectangle's `x` and `y` count from the window's bottom left on OpenGL and from its top left on Vulkan. `flip` 1
/// mirrors the picture top to bottom: OpenGL reads rows from the bottom up, so that its pictures need it to be upright,
/// and Vulkan from the top down, so that its pictures are upright without it. A picture taken after
/// `tv_imgui.frame_end` holds that UI frame: on OpenGL the UI is drawn then, under what the script draws after it, and
/// on Vulkan the picture is the last frame that the window showed, which in a frame's script is the frame before.
void do_screenshot_v6(const char* path, int x, int y, int width, int height, bool flip, const char* format,
                      const char* options, const char* codec);

/// Reads the first QR code in a texture: its text, its length (0 when there is none), and x and y of its corners.
void qr_code_scan(int texture, int threshold, std::string* payload, int* length, int* corners);

/// Hands text to the window system's own font, with which neither renderer draws anything: use tv_font.
void font_render(int font, int x, int y, float r, float g, float b, float a, const char* text);
void font_render3d(int font, float x, float y, float z, float r, float g, float b, float a, const char* text);
void font_render_ptr(tvc::Renderer* renderer, tvc::RenderWindow* render_window, tvc::Font* font, int x, int y, float r,
                     float g, float b, float a, const char* text);
void font_render3d_ptr(tvc::Renderer* renderer, tvc::Font* font, float x, float y, float z, float r, float g, float b,
                       float a, const char* text);

// --- The network

/// A remote file's size, and its time in seconds since 1970 and as a text.
void curl_get_file_time_and_size(const char* library, const char* url, std::int64_t* size, double* time,
                                 char* time_text);

/// (library, url, capacity) -> text, result. Downloads a text of at most `capacity` bytes; the result is 0 for a
/// failure.
int curl_get_data_v1(lua_State* L);

/// Asks a web server for the newest version: 1 when it is newer than the given one, 0 when not and -1 for no answer,
/// then the server's four numbers. With `post` and a form-encoded `body` the request is a POST.
int check_for_new_version_v3(const char* host, unsigned short port, const char* path, const char* user_agent, bool post,
                             const char* body, const int* version, std::int64_t wait_ms, int timeout_s, int* newest);

// --- Tweak bars

/// Adds the global variable of that name to a bar: (bar, name, definition). It must be a number; for a boolean, one
/// that is 0 or not.
int twbar_add_var_float(lua_State* L);
int twbar_add_var_integer(lua_State* L);
int twbar_add_var_boolean(lua_State* L);

/// Adds the global table of that name to a bar: (bar, name, definition). It has the fields x, y and z; r, g, b and a;
/// or x, y, z and w.
int twbar_add_var_dir3f(lua_State* L);
int twbar_add_var_rgba(lua_State* L);
int twbar_add_var_quat4f(lua_State* L);

/// (). Writes the values of all bars back into their global variables. Raises an error for a table that is one no more.
int twbar_update(lua_State* L);

}  // namespace tve::lua::utils
