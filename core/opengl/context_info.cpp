#include "core/opengl/context_info.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <utility>

#include "core/opengl/entry_points.h"

namespace tvc::gl {
namespace {

std::vector<std::string> read_extensions(int major) {
  if (major < 3) return split_extensions(get_string(GL_EXTENSIONS));
  const auto get_string_at = reinterpret_cast<PFNGLGETSTRINGIPROC>(_TVC_get_proc_address("glGetStringi"));
  std::vector<std::string> names;
  for (int i = 0, count = get_integer(GL_NUM_EXTENSIONS); i < count; ++i) {
    if (const GLubyte* name = get_string_at(GL_EXTENSIONS, i)) names.emplace_back(reinterpret_cast<const char*>(name));
  }
  return names;
}

bool has_fixed_function(const ContextInfo& context) {
  if (context.es) return false;
  if (context.major < 3) return true;
  if (get_integer(GL_CONTEXT_FLAGS) & GL_CONTEXT_FLAG_FORWARD_COMPATIBLE_BIT) return false;
  if (context.offers({32})) return !(get_integer(GL_CONTEXT_PROFILE_MASK) & GL_CONTEXT_CORE_PROFILE_BIT);
  return context.minor == 0 || context.has_extension("GL_ARB_compatibility");
}

}  // namespace

ContextInfo ContextInfo::of_current_context() {
  ContextInfo context;
  const char* version = get_string(GL_VERSION);
  if (!parse_version(version, context.major, context.minor)) return context;
  context.es = std::strstr(version, "OpenGL ES") != nullptr;
  context.extensions = read_extensions(context.major);
  context.fixed_function = has_fixed_function(context);
  return context;
}

bool ContextInfo::has_extension(std::string_view name) const {
  return std::ranges::find(extensions, name) != extensions.end();
}

bool ContextInfo::offers(Feature feature) const {
  return major * 10 + minor >= feature.version || (feature.extension && has_extension(feature.extension));
}

bool parse_version(const char* text, int& major, int& minor) {
  major = minor = 0;
  const char* digits = text ? std::strpbrk(text, "0123456789") : nullptr;
  return digits && std::sscanf(digits, "%d.%d", &major, &minor) >= 1 && major > 0;
}

std::vector<std::string> split_extensions(const char* text) {
  std::vector<std::string> names;
  std::istringstream words(text ? text : "");
  for (std::string name; words >> name;) names.push_back(name);
  return names;
}

const char* get_string(unsigned name) { return reinterpret_cast<const char*>(glGetString(name)); }

Integers get_integers(unsigned name) {
  // Scripts choose the name, and some names answer with a list, such as that of all compressed formats.
  GLint values[1024] = {};
  glGetIntegerv(name, values);
  return {values[0], values[1], values[2], values[3]};
}

}  // namespace tvc::gl

namespace tvc {

bool _is_gl_version_supported(int have_major, int have_minor, int want_major, int want_minor) {
  return std::pair(have_major, have_minor) >= std::pair(want_major, want_minor);
}

void _gl_version_max(int a_major, int a_minor, int b_major, int b_minor, int* out_major, int* out_minor) {
  const bool first = _is_gl_version_supported(a_major, a_minor, b_major, b_minor);
  if (out_major) *out_major = first ? a_major : b_major;
  if (out_minor) *out_minor = first ? a_minor : b_minor;
}

}  // namespace tvc
