// script_rig FILE: runs a Lua test file in a real window of the engine. rig.lua says what such a file can use.

#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>

#include "core/node/node.h"
#include "core/render/renderer.h"
#include "core/runtime/text.h"
#include "engine/core/window3d.h"
#include "engine/host_api/imgui_input.h"
#include "engine/host_api/messages.h"
#include "engine/lua/binder.h"
#include "tests/support/engine/test_engine.h"
#include "tests/support/paths.h"
#include "tests/support/vulkan_window.h"

namespace {

using namespace tve::lua;

struct Run {
  std::string file;
  test::TempDir scratch;
  test::Engine engine;
  std::optional<bool> passed;
  lua_State* callbacks = nullptr;  ///< A Lua thread on which stand-in plug-ins call the test.
  /// The validation layer's lines that a test cleared from the log: they fail it all the same.
  std::vector<std::string> cleared_layer_lines;
};
Run* run = nullptr;

/// Whether a line of the log is an error of the validation layer. Its messages name the rule that was broken, and
/// some of its errors name none. The engine's own lines may quote a rule too, as the validator's reason for refusing
/// a module.
bool from_layer(const std::string& line) {
  return (tvc::utils::contains(line, "[Vulkan2] (") && tvc::utils::contains(line, "VUID-")) ||
         tvc::utils::contains(line, test::kValidationErrorMark);
}

/// The window's RGBA pixels, bottom row first.
struct Picture {
  Picture() : width(run->engine.window()->get_width()), height(run->engine.window()->get_height()) {
    tvc::Renderer& renderer = *run->engine.window()->get_renderer();
    bytes.resize(width * height * 4);
    renderer.get_color_buffer_v2(bytes.data(), 0, 0, width, height);
    if (renderer.get_api_type() != tvc::API3D_VULKAN) return;
    for (int y = 0; y < height / 2; ++y) std::swap_ranges(at(0, y), at(0, y + 1), at(0, height - 1 - y));
  }

  unsigned char* at(int x, int y) { return bytes.data() + (y * width + x) * 4; }

  int width;
  int height;
  std::vector<unsigned char> bytes;
};

/// Red, green, blue and alpha at (x, y) from the bottom left; -1 outside the window.
void pixel(int x, int y, int* color) {
  Picture picture;
  if (x >= 0 && x < picture.width && y >= 0 && y < picture.height) std::copy_n(picture.at(x, y), 4, color);
}

/// How many pixels have this colour, within `tolerance` in each of the three bytes.
int count_pixels(int r, int g, int b, int tolerance) {
  const Picture picture;
  int count = 0;
  for (size_t i = 0; i < picture.bytes.size(); i += 4) {
    const unsigned char* p = &picture.bytes[i];
    count += std::max({std::abs(p[0] - r), std::abs(p[1] - g), std::abs(p[2] - b)}) <= tolerance;
  }
  return count;
}

/// Writes the window as a PNG file, for a person to look at.
void screenshot(const char* path) {
  Picture picture;
  for (size_t i = 3; i < picture.bytes.size(); i += 4) picture.bytes[i] = 255;
  stbi_write_png(path, picture.width, picture.height, 4, picture.at(0, picture.height - 1), -picture.width * 4);
}

int count_log(std::string_view text) { return run->engine.count_log(text); }
void clear_log() {
  std::ranges::copy_if(run->engine.log(), std::back_inserter(run->cleared_layer_lines), from_layer);
  run->engine.clear_log();
}
void resize(int width, int height) { run->engine.resize(width, height); }
void finish(bool passed) { run->passed = passed; }

// For the stand-ins of outside plug-ins.
void register_plugin(const char* name, const char* file) { run->engine->register_plugin_filename(name, file); }
std::string_view read_bytes(void* address, size_t size) { return {static_cast<const char*>(address), size}; }
void write_bytes(void* address, std::string_view bytes) { bytes.copy(static_cast<char*>(address), bytes.size()); }
int node_id_at(void* nodes, int index) { return static_cast<tvc::Node**>(nodes)[index]->getid(); }

constexpr luaL_Reg kRig[] = {
    {"register_plugin", entry<register_plugin>},
    {"read", entry<read_bytes, result>},
    {"write", entry<write_bytes>},
    {"node_id_at", entry<node_id_at, result>},
    {"pixel", entry<pixel, param<3, Outs<4, -1>>>},
    {"count_pixels", entry<count_pixels, result, param<4, Default<2>>>},
    {"screenshot", entry<screenshot>},
    {"count_log", entry<count_log, result>},
    {"clear_log", entry<clear_log>},
    {"resize", entry<resize>},
    {"ui_character", entry<tve_imgui_add_input_char>},
    {"ui_key", entry<tve_imgui_set_key>},
    {"network_message", entry<tve_utils_network_messages_push>},
    {"source_path", entry<test::source_path, result>},
    {"build_path", entry<test::build_path, result>},
    {"finish", entry<finish, flags>},
    {nullptr, nullptr},
};

/// What follows `marker` on the lines of `text` that begin with it.
std::string settings(std::string_view text, std::string_view marker) {
  std::string found;
  while (!text.empty()) {
    const std::string_view line = tvc::utils::take_until(text, '\n');
    if (line.starts_with(marker)) found += line.substr(marker.size());
  }
  return found;
}

/// Whether the window of a test that asks for the validation layer runs without it, so that no rule of the layer
/// could fail the test.
bool lacks_validation_layer(const std::string& source) {
  if (!tvc::utils::contains(settings(source, "-- window:"), "vulkan_enable_validation_layer")) return false;
  tve::Window3D* window = run->engine.window();
  tvc::Renderer* renderer = window ? window->get_renderer() : nullptr;
  if (!renderer || renderer->get_api_type() != tvc::API3D_VULKAN) return false;
  for (size_t i = 0; i < renderer->vk_instance_get_num_layers(0); ++i) {
    if (tvc::utils::view(renderer->vk_instance_get_layer_name(0, i)) == "VK_LAYER_KHRONOS_validation") return false;
  }
  return true;
}

std::string scene_for(const std::string& source) {
  std::string window = settings(source, "-- window:");
  if (!tvc::utils::contains(window, "width=")) window += " width='64'";
  if (!tvc::utils::contains(window, "height=")) window += " height='64'";
  const std::string rig = test::source_path("tests/support/script_rig/rig.lua");
  return test::scene("<window " + window + "/>" + settings(source, "-- scene:") +
                     test::script("INIT", "dofile [[" + rig + "]]") + test::script("FRAME", "rig.step()"));
}

}  // namespace

extern "C" lua_State* rig_callback_state() { return run->callbacks; }

extern "C" int luaopen_rig(lua_State* L) {
  run->callbacks = lua_newthread(L);
  luaL_ref(L, LUA_REGISTRYINDEX);
  luaL_newlib(L, kRig);
  push(L, run->file);
  lua_setfield(L, -2, "file");
  push(L, run->scratch.path());
  lua_setfield(L, -2, "scratch");
  return 1;
}

int main(int argc, char** argv) {
  if (argc != 2) return std::fputs("usage: script_rig FILE\n", stderr), 2;
  Run state{.file = argv[1]};
  run = &state;

  const std::string source = test::read_file(argv[1]);
  bool running = state.engine.start_scene_file(state.scratch.write("main.xml", scene_for(source)));
  while (running && !state.passed.has_value()) running = state.engine.frames();
  state.callbacks = nullptr;
  const bool unwatched = lacks_validation_layer(source);
  if (unwatched) std::fputs("  the validation layer that the window asks for is not loaded\n", stderr);
  state.engine.restart();

  const bool passed = state.passed.value_or(false) && !unwatched && state.cleared_layer_lines.empty() &&
                      std::ranges::none_of(state.engine.log(), from_layer);
  if (!passed) {
    for (const std::string& line : state.cleared_layer_lines) std::fprintf(stderr, "  cleared: %s\n", line.c_str());
    for (const std::string& line : state.engine.log()) std::fprintf(stderr, "  log: %s\n", line.c_str());
  }
  return passed ? 0 : 1;
}
