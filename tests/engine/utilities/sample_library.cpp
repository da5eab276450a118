// One shared object that is both a demo's own library, without a stop entry point, and a data library.

#include <cstdint>
#include <string>

#include "core/runtime/text.h"
#include "engine/host_api/user_library.h"

namespace {

using namespace std::string_view_literals;

/// The last call and its arguments.
char last_call[128];

template <typename... Values>
int note(int result, const char* format, Values... values) {
  tvc::utils::copy_text(last_call, tvc::utils::format(format, values...));
  return result;
}

std::string_view entry(std::string_view name) {
  if (name == "script") return "from_library = 7";
  if (name == "font")
    return "<font><common lineHeight='1' scaleW='1' scaleH='1'/><pages><page id='0' file='glyphs'/></pages></font>";
  if (name == "glyphs") return "\0\0\2\0\0\0\0\0\0\0\0\0\1\0\1\0\x18\x20\xff\xff\xff"sv;  // A TGA file of one pixel.
  return {};
}

}  // namespace

extern "C" {

int tve_dylib_start(TVE_DyLibWindow* window, int a, int b, const char* message, int reserved) {
  const bool complete = window->display && window->x_window && *static_cast<void**>(window->gl_context);
  return note(complete ? 11 : -1, "start %d %d %s %d", a, b, message, reserved);
}
int tve_dylib_frame(float time, const char* message, int reserved) {
  return note(12, "frame %g %s %d", time, message, reserved);
}
int tve_dylib_resize(int width, int height, const char* message, int reserved) {
  return note(13, "resize %d %d %s %d", width, height, message, reserved);
}
int tve_dylib_set_message(const char* message) { return note(14, "message %s", message); }
const char* tve_dylib_get_message() { return last_call; }

std::uint64_t data_get_buffer_size(const char* name) { return entry(name).size(); }
const unsigned char* data_get_buffer(const char* name) {
  return reinterpret_cast<const unsigned char*>(entry(name).data());
}
}
