#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tvc::gl {

/// Something that is part of OpenGL from a version on, and that an extension may offer earlier.
struct Feature {
  static constexpr int kNoVersion = 1000;
  int version;  ///< Ten times the major version plus the minor one.
  const char* extension = nullptr;
};

inline constexpr Feature kAnisotropy{46, "GL_EXT_texture_filter_anisotropic"};
inline constexpr Feature kArrayTextures{30, "GL_EXT_texture_array"};
inline constexpr Feature kMultisampleTextures{32, "GL_ARB_texture_multisample"};
inline constexpr Feature kRectangleTextures{31, "GL_ARB_texture_rectangle"};
inline constexpr Feature kRgtc{30, "GL_EXT_texture_compression_rgtc"};
inline constexpr Feature kS3tc{Feature::kNoVersion, "GL_EXT_texture_compression_s3tc"};

/// What a GL context is and offers.
struct ContextInfo {
  int major = 0;
  int minor = 0;
  bool es = false;
  bool fixed_function = false;  ///< False in core and forward-compatible contexts.
  std::vector<std::string> extensions;

  /// Asks the context that is current on this thread; everything is 0 or empty when there is none.
  static ContextInfo of_current_context();

  bool has_extension(std::string_view name) const;
  bool offers(Feature feature) const;
};

/// Reads the version out of a GL_VERSION text such as "4.5 (Core Profile)" or "OpenGL ES 3.2". False when it has none.
bool parse_version(const char* text, int& major, int& minor);

/// The names of a blank-separated extension string, which may be null.
std::vector<std::string> split_extensions(const char* text);

/// glGetString() as plain characters.
const char* get_string(unsigned name);

using Integers = std::array<int, 4>;

/// The first values of a GL integer query; 0 where the context gives none.
Integers get_integers(unsigned name);
inline int get_integer(unsigned name) { return get_integers(name)[0]; }

}  // namespace tvc::gl

namespace tvc {

bool _is_gl_version_supported(int have_major, int have_minor, int want_major, int want_minor);

/// Writes the greater of two versions.
void _gl_version_max(int a_major, int a_minor, int b_major, int b_minor, int* out_major, int* out_minor);

}  // namespace tvc
