#include "host/gl_report.h"

#include <string>

#include "core/render/renderer.h"
#include "core/runtime/log.h"
#include "host/about.h"

// After our own headers, whose names some of Xlib's macros would replace.
#include <GL/glx.h>

namespace host {
namespace {

using tvc::simple_tracef;
using tvc::tracef;

constexpr const char* kMainLimits[] = {
    "GL_MAX_VERTEX_ATTRIBS",
    "GL_MAX_VERTEX_UNIFORM_COMPONENTS",
    "GL_MAX_FRAGMENT_UNIFORM_COMPONENTS",
    "GL_MAX_TEXTURE_SIZE",
    "GL_MAX_VIEWPORT_DIMS",
    "GL_MAX_TEXTURE_IMAGE_UNITS",
    "GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS",
};

void trace_heading(const char* heading) {
  const std::string rule(57, '=');
  for (const char* line : {rule.c_str(), heading, rule.c_str()}) simple_tracef("%s", line);
}

void trace_extension_list(const char* extensions, const char* kind) {
  if (!extensions) return;
  std::string_view rest = extensions;
  int count = 0;
  for (auto name = tvc::utils::take_word(rest); !name.empty(); name = tvc::utils::take_word(rest), ++count) {
    simple_tracef("<li>%s</li>", std::string(name).c_str());
  }
  simple_tracef("- Number of %s extensions: %d", kind, count);
}

/// `query` answers GLX_VENDOR, GLX_VERSION and GLX_EXTENSIONS.
template <typename Query>
void trace_glx_side(const std::string& side, Query query) {
  trace_heading((side + " information:").c_str());
  if (const char* vendor = query(GLX_VENDOR)) simple_tracef("- GLX_VENDOR: %s", vendor);
  if (const char* version = query(GLX_VERSION)) simple_tracef("- GLX_VERSION: %s", version);
  simple_tracef("- %s extensions:", side.c_str());
  trace_extension_list(query(GLX_EXTENSIONS), side.c_str());
}

void host_trace_glx_info(Display* display) {
  const int screen = DefaultScreen(display);
  int major = 0, minor = 0;
  glXQueryVersion(display, &major, &minor);
  simple_tracef("GLX version: %d.%d", major, minor);
  trace_glx_side("GLX server", [&](int name) { return glXQueryServerString(display, screen, name); });
  trace_glx_side("GLX client", [&](int name) { return glXGetClientString(display, name); });
  trace_heading("GLX extensions:");
  trace_extension_list(glXQueryExtensionsString(display, screen), "GLX");
}

void trace_identity(tvc::Renderer& renderer, tvc::RenderWindow* window, void (*trace)(const char*, ...)) {
  int major = 0, minor = 0;
  renderer.get_opengl_version(&major, &minor);
  trace("GL_RENDERER: %s", renderer.get_renderer_model());
  trace("GL_VENDOR: %s", renderer.get_renderer_vendor());
  trace("GL_VERSION: %s", renderer.get_api_version());
  trace("GL_SHADING_LANGUAGE_VERSION: %s", renderer.get_shading_language_version());
  trace("OpenGL version detected: %d.%d", major, minor);
  trace("OpenGL extensions: %lu", renderer.get_num_opengl_extensions(window));
}

void host_trace_gl_limit(tvc::Renderer& renderer, const char* name) {
  int values[4] = {};
  if (!name || !renderer.capability_get_4i(name, &values[0], &values[1], &values[2], &values[3])) return;
  std::string numbers = std::to_string(values[0]);
  for (const int value : {values[1], values[2], values[3]}) {
    if (value != 0) numbers += ' ' + std::to_string(value);
  }
  tracef("  %s: %s", name, numbers.c_str());
}

}  // namespace

void trace_quick_gl_report(tvc::Renderer& renderer, tvc::RenderWindow* window) {
  tracef("Quick OpenGL information (use /glinfo for more limits):");
  trace_identity(renderer, window, tracef);
  tracef("OpenGL hardware limits:");
  for (const char* name : kMainLimits) host_trace_gl_limit(renderer, name);
}

void trace_full_gl_report(tvc::Renderer& renderer, tvc::RenderWindow* window, void* display) {
  const std::string stars(41, '*');
  simple_tracef("%s", stars.c_str());
  simple_tracef("%s - GLinfo", about::kName);
  simple_tracef("%s", about::kNotice);
  simple_tracef("%s", stars.c_str());
  host_trace_glx_info(static_cast<Display*>(display));

  trace_heading("OpenGL information:");
  trace_identity(renderer, window, simple_tracef);
  for (size_t i = 0; i < renderer.get_num_opengl_extensions(window); ++i) {
    if (const char* name = renderer.get_opengl_extension(window, i)) simple_tracef("%s", name);
  }
  tracef("OpenGL hardware limits:");
  for (size_t i = 0; i < renderer.capability_get_num(); ++i) {
    host_trace_gl_limit(renderer, renderer.capability_get_name(i));
  }
}

}  // namespace host
