#include "core/drawables/bm_charset.h"

#include <tinyxml2.h>

#include <charconv>
#include <span>

#include "core/runtime/text.h"
#include "core/runtime/xml.h"

namespace tvc {
namespace {

using tinyxml2::XMLElement;

constexpr std::size_t kMaxPageFileLength = 1023;

/// Leaves `field` alone when the attribute is missing or no integer.
template <typename Field>
void read(const XMLElement& element, const char* attribute, Field& field) {
  field = static_cast<Field>(element.IntAttribute(attribute, field));
}

void read_list(const XMLElement& element, const char* attribute, std::span<int> values) {
  std::string_view list = utils::view(element.Attribute(attribute));
  for (int& value : values) {
    const std::string_view number = utils::trim(utils::take_until(list, ','));
    std::from_chars(number.data(), number.data() + number.size(), value);
  }
}

void read_character(const XMLElement& element, BMCharset& charset) {
  const auto id = static_cast<std::size_t>(element.IntAttribute("id"));
  if (id >= charset.characters.size()) return;
  BMCharDescriptor& character = charset.characters[id];
  read(element, "x", character.x);
  read(element, "y", character.y);
  read(element, "width", character.width);
  read(element, "height", character.height);
  read(element, "xoffset", character.x_offset);
  read(element, "yoffset", character.y_offset);
  read(element, "xadvance", character.x_advance);
  read(element, "page", character.page);
}

void read_section(const XMLElement& section, BMCharset& charset) {
  const std::string_view name = section.Name();
  if (name == "info") {
    read_list(section, "padding", charset.padding);
    read_list(section, "spacing", charset.spacing);
  } else if (name == "common") {
    read(section, "lineHeight", charset.line_height);
    read(section, "base", charset.base);
    read(section, "scaleW", charset.texture_width);
    read(section, "scaleH", charset.texture_height);
  } else if (name == "pages" && charset.page_file.empty()) {
    const XMLElement* page = section.FirstChildElement();
    if (page && utils::view(page->Name()) == "page") {
      charset.page_file = utils::view(page->Attribute("file")).substr(0, kMaxPageFileLength);
    }
  } else if (name == "chars") {
    for (auto* each = section.FirstChildElement("char"); each; each = each->NextSiblingElement("char"))
      read_character(*each, charset);
  }
}

}  // namespace

std::unique_ptr<BMCharset> BMCharset::parse(const char* xml) {
  tinyxml2::XMLDocument document;
  if (!xml || !utils::xml_attribute_excess(xml).empty() || document.Parse(xml) != tinyxml2::XML_SUCCESS ||
      !document.RootElement()) {
    return nullptr;
  }
  auto charset = std::make_unique<BMCharset>();
  for (auto* section = document.RootElement()->FirstChildElement(); section; section = section->NextSiblingElement()) {
    read_section(*section, *charset);
  }
  return charset;
}

}  // namespace tvc
