#pragma once

#include <GL/gl.h>

#include <span>
#include <string_view>

namespace tvc::gl {

/// A GL constant under the name by which scripts ask for it.
struct NamedConstant {
  const char* name;
  GLenum value;
};

/// The row of a table whose `name` is exactly that; null when there is none or `name` is null.
template <typename Row, size_t N>
constexpr const Row* find_named(const Row (&table)[N], const char* name) {
  for (const Row& row : table) {
    if (name && std::string_view(row.name) == name) return &row;
  }
  return nullptr;
}

template <size_t N>
constexpr GLenum value_named(const NamedConstant (&table)[N], const char* name, GLenum otherwise) {
  const NamedConstant* row = find_named(table, name);
  return row ? row->value : otherwise;
}

constexpr const char* name_of(std::span<const NamedConstant> table, GLenum value, const char* otherwise) {
  for (const NamedConstant& row : table) {
    if (row.value == value) return row.name;
  }
  return otherwise;
}

/// The union of the bits whose names occur anywhere in `text`, which may be null.
constexpr GLbitfield bits_named_in(std::span<const NamedConstant> table, const char* text) {
  GLbitfield bits = 0;
  for (const NamedConstant& row : table) {
    if (text && std::string_view(text).find(row.name) != std::string_view::npos) bits |= row.value;
  }
  return bits;
}

/// Translates an enumerator of the renderer interface through a table in the enumeration's order.
/// Scripts pass these as plain numbers, so any value may come.
constexpr GLenum translate(std::span<const GLenum> table, int value, GLenum otherwise) {
  return value >= 0 && static_cast<size_t>(value) < table.size() ? table[value] : otherwise;
}

/// The constant of a limit that the capabilities read, such as "GL_MAX_TEXTURE_SIZE"; 0 for any other name, or null.
GLenum limit_named(const char* name);

/// The constant that glGetIntegerv answers under `name`: a limit of the capabilities, a state that scripts read by
/// name, or another of the integers that a program asks for ("GL_VIEWPORT", "GL_MAJOR_VERSION" ...). 0 for a name
/// that is none of them, or null.
GLenum integer_query_named(const char* name);

/// The GL shader type of a GPU_SHADER_TYPE; GL_NONE for a stage that OpenGL does not have.
GLenum shader_type(int stage);

/// The GL face of a RENDERER_POLYGON_FACE.
GLenum polygon_face(int face);

inline void set_enabled(GLenum capability, bool enabled) { enabled ? glEnable(capability) : glDisable(capability); }

/// Writes an optional out-parameter.
template <typename T, typename Value>
void store(T* out, Value value) {
  if (out) *out = value;
}

}  // namespace tvc::gl
