#include "engine/host_api/freetype_gl.h"

#include "core/drawables/font.h"
#include "core/interfaces/freetype_gl.h"
#include "core/render/gpu_program.h"
#include "engine/core/default_nodes.h"
#include "engine/host_api/bridge.h"

using namespace tve;

namespace {

using tvc::Font;
using tvc::GpuProgram;
using Ftgl = tvc::FreeTypeGLPluginInterface;
using Loaded = Bridge<Ftgl, PluginKind::kFreeTypeGl, Access::kIfLoaded>;
using Loading = Bridge<Ftgl, PluginKind::kFreeTypeGl, Access::kLoad>;

/// Calls an operation whose first parameter is the window's renderer.
template <typename Way = Loaded, typename Operation, typename... Arguments>
int call(Operation operation, Arguments... arguments) {
  return Way::with_window(
      0, [&](Ftgl& plugin, Window3D& w) { return (plugin.*operation)(w.get_renderer(), arguments...); });
}

}  // namespace

tvc::Plugin* tve_ftgl_get_plugin() { return Loading::plugin(); }

int tve_utils_ftgl_font_load(int* font, const char* path, float size, size_t a, size_t b, int c, float d) {
  const int id = call<Loading>(&Ftgl::font_load, path, a, b, c, size, d);
  put(font, id);
  return id > 0;
}

int tve_utils_ftgl_font_kill(int font) { return call(&Ftgl::font_kill, font); }
int tve_utils_ftgl_font_killall() { return call(&Ftgl::font_killall); }

int tve_utils_ftgl_text2d_init(int* object, int font, const char* text) {
  put(object, 0);
  return font != 0 && Loading::with_window(0, [&](Ftgl& plugin, Window3D& w) {
           const SceneNodeFont* node = create_node(&w, scene_graph_create_default_node_font);
           if (node) plugin.text2d_init(tvc::node_cast<Font>(node->get_TVC_node()), font, text);
           return put_id(object, node);
         });
}

int tve_utils_ftgl_text2d_cleanup(int object) {
  return with<Font>(object, [](Font& f) { return call(&Ftgl::text2d_cleanup, &f); });
}

int tve_utils_ftgl_text2d_add(int object, float a, float b, float c, float d, float e, float f, const char* text) {
  if (!text) return 0;
  return with<Font>(object, [&](Font& font) { return Loaded::call(&Ftgl::text2d_add, &font, text, a, b, c, d, e, f); });
}

int tve_utils_ftgl_text3d_add(int object, float a, float b, float c, float d, float e, float f, float g,
                              const char* text) {
  return with<Font>(object,
                    [&](Font& font) { return Loaded::call(&Ftgl::text3d_add, &font, text, a, b, c, d, e, f, g); });
}

int tve_utils_ftgl_text2d_render(int object) {
  return with<Font>(object, [](Font& f) { return call(&Ftgl::text2d_render, &f); });
}

int tve_utils_ftgl_text2d_clear(int object) {
  return with<Font>(object, [](Font& f) { return call(&Ftgl::text2d_clear, &f); });
}

int tve_utils_ftgl_text2d_render_setup(int program) {
  return with<GpuProgram>(program, [](GpuProgram& p) { return call(&Ftgl::text2d_render_setup, &p); });
}

int tve_utils_ftgl_text2d_render_draw(int object, int program) {
  return with_both<Font, GpuProgram>(0, object, program,
                                     [](Font& f, GpuProgram& p) { return call(&Ftgl::text2d_render_draw, &f, &p); });
}

int tve_utils_ftgl_text2d_render_finish() { return call(&Ftgl::text2d_render_finish); }
int tve_utils_ftgl_demo_start(const char* font_path) { return call<Loading>(&Ftgl::demo_start, font_path); }
int tve_utils_ftgl_demo_stop() { return call(&Ftgl::demo_stop); }
int tve_utils_ftgl_demo_render() { return call(&Ftgl::demo_render); }
