#pragma once

#include <tinyxml2.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

// Reading XML attributes into variables. An attribute that is absent, or whose text does not convert, leaves the
// variable as it was and answers false.
namespace tve::xml {

using Element = tinyxml2::XMLElement;

inline bool read(const Element& element, const char* name, int& value) {
  return element.QueryIntAttribute(name, &value) == tinyxml2::XML_SUCCESS;
}

inline bool read(const Element& element, const char* name, float& value) {
  return element.QueryFloatAttribute(name, &value) == tinyxml2::XML_SUCCESS;
}

inline bool read(const Element& element, const char* name, uint64_t& value) {
  return element.QueryUnsigned64Attribute(name, &value) == tinyxml2::XML_SUCCESS;
}

/// A flag is an integer: 0 is off, anything else on.
inline bool read(const Element& element, const char* name, bool& value) {
  int number = 0;
  if (!read(element, name, number)) return false;
  value = number != 0;
  return true;
}

inline bool read(const Element& element, const char* name, std::string& value) {
  const char* text = element.Attribute(name);
  if (text) value = text;
  return text != nullptr;
}

/// The attribute's value, or `fallback`.
template <typename T>
T read_or(const Element& element, const char* name, T fallback) {
  read(element, name, fallback);
  return fallback;
}

/// The value that the attribute's exact text stands for, or `fallback`.
template <typename T, size_t N>
T read_keyword(const Element& element, const char* name, const std::pair<std::string_view, T> (&keywords)[N],
               T fallback) {
  const char* text = element.Attribute(name);
  for (const auto& [keyword, value] : keywords) {
    if (text && keyword == text) return value;
  }
  return fallback;
}

/// One row of a table that maps attributes to the members of a record.
template <typename Record>
struct Field {
  const char* name;
  std::variant<int Record::*, bool Record::*, float Record::*, uint64_t Record::*, std::string Record::*> member;
};

/// Reads the rows in order, so of two that set one member the later wins. `suffix` is appended to every name.
template <typename Record, size_t N>
void read_fields(const Element& element, const Field<Record> (&fields)[N], Record& record,
                 std::string_view suffix = {}) {
  for (const Field<Record>& field : fields) {
    const std::string name = std::string(field.name).append(suffix);
    std::visit([&](auto member) { read(element, name.c_str(), record.*member); }, field.member);
  }
}

/// The element's first child as text, in practice a CDATA section; empty when there is none.
inline const char* text_of(const Element& element) {
  const char* text = element.GetText();
  return text ? text : "";
}

/// Calls `visit` for each child element with this name, or for every one.
template <typename Visit>
void for_each_child(const Element& parent, const char* name, Visit visit) {
  for (const Element* child = parent.FirstChildElement(name); child; child = child->NextSiblingElement(name)) {
    visit(*child);
  }
}

}  // namespace tve::xml
