#include "engine/core/scene_detection.h"

#include <tinyxml2.h>

#include <cstdio>
#include <optional>
#include <string_view>

#include "core/runtime/files.h"
#include "core/runtime/text.h"
#include "core/runtime/xml.h"
#include "core/runtime/zip.h"
#include "engine/core/binary_scene.h"
#include "engine/core/utils.h"

namespace tve {
namespace {

using tvc::utils::is_empty;

constexpr std::string_view kContainerMagic = "TVEZ";
constexpr size_t kContainerHeaderSize = 8;

int is_scene(const std::optional<tvc::Bytes>& bytes, bool xml) {
  return bytes && is_scene_file_from_memory(bytes->data(), bytes->size(), xml);
}

}  // namespace

int is_xml_valid(const char* path) {
  if (is_empty(path)) return 0;
  const auto text = tvc::utils::file_text_read(path);
  return text && !text->empty() && is_xml_valid_from_memory(text->data(), text->size());
}

int is_xml_valid_from_memory(const char* text, size_t length) {
  if (!text) return 0;
  if (const std::string excess = tvc::utils::xml_attribute_excess({text, length}); !excess.empty()) {
    Utils::tracef_error("XML parser - error: the text has %s", excess.c_str());
    return 0;
  }
  tinyxml2::XMLDocument document;
  if (document.Parse(text, length) != tinyxml2::XML_SUCCESS) {
    Utils::tracef_error("XML parser - error: %s on line %d", document.ErrorName(), document.ErrorLineNum());
    return 0;
  }
  if (!document.RootElement()) {
    Utils::tracef_error("XML parser - invalid XML buffer (no root element).");
    return 0;
  }
  return 1;
}

int is_xml_scene_graph(const char* path) {
  if (is_empty(path)) return 0;
  const auto text = tvc::utils::file_text_read(path);
  if (!text) {
    Utils::tracef_debug("XML scene parser - unable to open the file %s. Checking XML file aborted.", path);
    return 0;
  }
  if (is_xml_scene_graph_from_memory(text->data(), text->size())) return 1;
  Utils::tracef_debug("XML scene parser - %s is not a valid Tarvon file. Loading failed.", path);
  return 0;
}

int is_xml_scene_graph_from_memory(const char* text, size_t length) {
  return text && xml_scene_problem({text, length}).empty();
}

std::string xml_scene_problem(std::string_view text) {
  if (text.find_first_not_of(" \t\r\n") == text.npos) return "is empty";
  if (const std::string excess = tvc::utils::xml_attribute_excess(text); !excess.empty()) return "has " + excess;
  tinyxml2::XMLDocument document;
  if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
    return tvc::utils::format("is not well-formed XML (%s on line %d)", document.ErrorName(), document.ErrorLineNum());
  }
  const tinyxml2::XMLElement* root = document.RootElement();
  if (!root) return "holds no element";
  const std::string_view name = root->Name();
  if (name == "vantorel" || name == "tarvon") return {};
  return tvc::utils::format("has the root <%s> instead of <tarvon> or <vantorel>", root->Name());
}

bool xml_scene_has_script(std::string_view text) {
  tinyxml2::XMLDocument document;
  if (!tvc::utils::xml_attribute_excess(text).empty() ||
      document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
    return false;
  }
  const tinyxml2::XMLElement* root = document.RootElement();
  return root && root->FirstChildElement("script");
}

int is_tarvon_xml(const char* path) { return is_xml_valid(path) && is_xml_scene_graph(path); }

int is_tarvon_xml_from_memory(const char* text, size_t length) {
  return is_xml_valid_from_memory(text, length) && is_xml_scene_graph_from_memory(text, length);
}

int is_scene_file_from_memory(const unsigned char* data, size_t length, bool xml) {
  if (!data || length == 0) return 0;
  return xml ? is_tarvon_xml_from_memory(reinterpret_cast<const char*>(data), length)
             : check_binary_scene_buffer(data, length);
}

int is_zip_scene_file(const char* zip, const char* entry, bool xml) {
  return !is_empty(zip) && entry && is_scene(tvc::utils::zip_extract_file(zip, entry), xml);
}

int is_zip_scene_file_from_memory(const unsigned char* zip, size_t length, const char* entry, bool xml) {
  return zip && length > 0 && entry && is_scene(tvc::utils::zip_extract_file_from_memory({zip, length}, entry), xml);
}

int is_ciphered_scene_file(const char* path) {
  const tvc::File file = path ? tvc::utils::file_open(path, "rb") : nullptr;
  char start[kContainerHeaderSize + 1];
  return file && std::fread(start, sizeof start, 1, file.get()) == 1 &&
         std::string_view(start, sizeof start).starts_with(kContainerMagic);
}

}  // namespace tve
