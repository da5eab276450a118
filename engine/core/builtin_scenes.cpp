#include "engine/core/builtin_scenes.h"

#include <map>
#include <string>
#include <string_view>

#include "core/runtime/text.h"
#include "engine/core/core3d.h"
#include "engine/core/default_scene.xml.h"
#include "engine/core/error_scene.xml.h"
#include "engine/core/script_modules.h"
#include "engine/core/xml_scene.h"

namespace tve {
namespace {

using Words = std::map<std::string_view, std::string>;

/// Replaces each @word@ of a template. What is put in is not searched again.
std::string fill_in(std::string_view text, Words& words) {
  std::string result(tvc::utils::take_until(text, '@'));
  while (!text.empty()) {
    result += words[tvc::utils::take_until(text, '@')];
    result += tvc::utils::take_until(text, '@');
  }
  return result;
}

/// The text as it may stand between the quotes of a Lua string inside a CDATA section.
std::string escaped(std::string_view text) {
  std::string result;
  for (const unsigned char c : text) {
    const bool plain = c >= ' ' && c <= '~' && c != '"' && c != '\\' && c != ']';
    result += plain ? std::string(1, c) : tvc::utils::format("\\%03d", c);
  }
  return result;
}

Words tarvon_look(const std::string& lib) {
  return {
      {"root", "tarvon"},
      {"global", ""},
      {"tagline", " - scriptable real-time 3D engine"},
      {"corner_colors", "{0.2, 0.45, 0.65}, {0.4, 0.4, 0.45}, {0.4, 0.4, 0.45}, {0.2, 0.45, 0.65}"},
      {"scissor", "1"},
      {"after_init", ""},
      {"after_resize", lib + "utils.font_set_viewport_info(default_font, 0, 0, winW, winH)"},
  };
}

Words vantorel_look() {
  return {
      {"root", "vantorel"},
      {"global", "tv_"},
      {"tagline", " - default scene"},
      {"corner_colors",
       "{10/255, 10/255, 10/255}, {10/255, 10/255, 10/255}, {50/255, 100/255, 100/255}, {50/255, 100/255, 100/255}"},
      {"scissor", "0"},
      {"after_init", "tv_frame_counter, tv_pb_size, tv_init_percent = 0, 0, 0"},
      {"after_resize", ""},
  };
}

int load_template(Core3D& core, std::string_view text, Words words) {
  words["lib"] = core.script_modules().get_scripting_lib_prefix();
  return load_xml_scene_graph_from_memory(core, fill_in(text, words).c_str(), 0, 0);
}

}  // namespace

int load_default_xml_scene_graph(Core3D& core, int width, int height) {
  const bool is_tarvon = std::string_view(core.get_app_name(true)).starts_with("tarvon");
  Words words = is_tarvon ? tarvon_look(core.script_modules().get_scripting_lib_prefix()) : vantorel_look();
  words["width"] = std::to_string(width);
  words["height"] = std::to_string(height);
  words["app_name"] = escaped(core.get_app_name(false));
  return load_template(core, embedded::default_scene_xml, std::move(words));
}

int load_default_error_xml_scene_graph(Core3D& core) { return load_template(core, embedded::error_scene_xml, {}); }

}  // namespace tve
