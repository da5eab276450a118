#include "engine/core/xml_scene.h"

#include <cstring>
#include <string_view>

#include "core/render/shader_check/shader_check.h"
#include "core/runtime/files.h"
#include "core/runtime/text.h"
#include "core/runtime/xml.h"
#include "engine/core/builtin_scenes.h"
#include "engine/core/core3d.h"
#include "engine/core/default_nodes.h"
#include "engine/core/demo_files.h"
#include "engine/core/required_version.h"
#include "engine/core/scene_data.h"
#include "engine/core/script_modules.h"
#include "engine/core/utils.h"
#include "engine/core/xml_attributes.h"
#include "engine/core/xml_elements.h"

namespace tve {
namespace {

void read_required_version(Core3D& core, const xml::Element& root) {
  const auto field = [&](const char* name) { return xml::read_or(root, name, -1); };
  core.required_version().set_engine_version_required(field("required_version_major"), field("required_version_minor"),
                                                      field("required_version_patch"), field("required_version_build"));
}

void warn_of_extra_roots(const Core3D& core) {
  constexpr const char* kFrame = "**********************************************";
  Utils::tracef_warning("%s", kFrame);
  Utils::tracef_warning(
      "XML scene parser - the XML has some nodes outside root node <%s>. Check the XML file for extra root nodes.",
      core.get_xml_scene_root_name());
  Utils::tracef_warning("%s", kFrame);
}

/// The root element; null, and the reason in the log, when there is none.
const xml::Element* parse(tinyxml2::XMLDocument& document, const char* text, size_t length) {
  if (const std::string excess = tvc::utils::xml_attribute_excess({text, length}); !excess.empty()) {
    Utils::tracef_error("XML scene parser - the scene has %s. Loading aborted.", excess.c_str());
    return nullptr;
  }
  if (document.Parse(text, length) != tinyxml2::XML_SUCCESS) {
    Utils::tracef_error("XML scene parser: the xml code has some syntax errors.");
    Utils::tracef_error("XML error name:%s", document.ErrorName());
    Utils::tracef_error("XML error description:%s", document.ErrorStr());
    return nullptr;
  }
  if (!document.RootElement()) {
    Utils::tracef_error("XML scene parser - unable to find the XML root element. Loading aborted.");
  }
  return document.RootElement();
}

}  // namespace

int load_xml_scene_graph(Core3D& core, const char* path, int width, int height) {
  if (tvc::utils::is_empty(path)) return load_default_xml_scene_graph(core, width, height);
  const auto text = tvc::utils::file_text_read(path);
  if (!text) {
    Utils::tracef_error("XML scene parser - unable to open the file %s. Loading aborted.", path);
    return 0;
  }
  core.demo_files().set_scenegraph_filename(path);
  core.demo_files().init_script_directory(path);
  if (load_xml_scene_graph_from_memory(core, text->empty() ? nullptr : text->c_str(), width, height)) return 1;
  Utils::tracef_error("XML scene parser - loading %s failed.", path);
  return 0;
}

int load_xml_scene_graph_from_memory(Core3D& core, const char* text, int width, int height) {
  return load_xml_scene_graph_from_memory_v2(core, text, 0, width, height);
}

int load_xml_scene_graph_from_memory_v2(Core3D& core, const char* text, size_t length, int width, int height) {
  SceneData* scene = core.get_scene_data();
  if (!scene) return 0;
  if (!text) return load_default_xml_scene_graph(core, width, height);

  tinyxml2::XMLDocument document;
  const std::string_view whole(text, length > 0 ? length : std::strlen(text));
  const xml::Element* root = parse(document, whole.data(), whole.size());
  if (!root) return 0;
  // What reading the GLSL texts that it names needs is begun before the window and its context are made.
  tvc::GlslVerdicts::user().prepare(whole);
  core.script_modules().init_scripting_plugins_lib_prefix();
  if (root != document.LastChildElement()) warn_of_extra_roots(core);

  read_required_version(core, *root);
  xml::for_each_child(*root, nullptr, [&](const xml::Element& element) { read_scene_element(core, element); });
  if (scene->get_num_nodes(SCENE_NODE_WINDOW) == 0) scene_graph_create_default_node_window(*scene);
  return 1;
}

int read_xml_scene_version_required(Core3D& core, const char* path) {
  if (tvc::utils::is_empty(path)) return 0;
  const auto text = tvc::utils::file_text_read(path);
  if (!text) {
    Utils::tracef_debug("XML scene parser - unable to open the file %s", path);
    return 0;
  }
  return read_xml_scene_version_required_from_memory(core, text->c_str());
}

int read_xml_scene_version_required_from_memory(Core3D& core, const char* text) {
  tinyxml2::XMLDocument document;
  if (!text || !tvc::utils::xml_attribute_excess(text).empty() || document.Parse(text) != tinyxml2::XML_SUCCESS) {
    return 0;
  }
  const xml::Element* root = document.RootElement();
  if (!root || std::strcmp(root->Name(), core.get_xml_scene_root_name()) != 0) return 0;
  read_required_version(core, *root);
  return 1;
}

}  // namespace tve
