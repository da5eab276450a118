// The legacy pipeline. Contexts that lack it ignore these operations, so that scenes need not ask first.

#include "core/opengl/enum_tables.h"
#include "core/opengl/renderer_opengl.h"

namespace tvc {
namespace {

void load_matrix(GLenum mode, const float* matrix) {
  glMatrixMode(mode);
  matrix ? glLoadMatrixf(matrix) : glLoadIdentity();
}

void load_identity(GLenum mode) { load_matrix(mode, nullptr); }

void colored_vertex(const vec4& position, const vec4& color) {
  glColor4fv(&color.x);
  glVertex4fv(&position.x);
}

vec4 with_unit_w(const vec4& value) { return {value.x, value.y, value.z, 1}; }

}  // namespace

void RendererOpenGL::set_projection_matrix(const mat4& matrix, bool upload) {
  projection_ = matrix;
  camera_changed();
  if (upload && context_.fixed_function) load_matrix(GL_PROJECTION, matrix.m);
}

void RendererOpenGL::set_view_matrix(const mat4& matrix, bool upload) {
  view_ = matrix;
  camera_changed();
  if (upload && context_.fixed_function) load_matrix(GL_MODELVIEW, matrix.m);
}

// Hot, for every object drawn asks for the two.
[[gnu::hot]] const mat4* RendererOpenGL::get_projection_matrix() { return &projection_; }

[[gnu::hot]] const mat4* RendererOpenGL::get_view_matrix() { return &view_; }

void RendererOpenGL::gl2_matrix_load(const float* projection, const float* view, const float* model,
                                     const float* texture) {
  if (!context_.fixed_function) return;
  if (projection) load_matrix(GL_PROJECTION, projection);
  if (view) load_matrix(GL_MODELVIEW, view);
  if (model) {
    glMatrixMode(GL_MODELVIEW);
    glMultMatrixf(model);
  }
  if (texture) load_matrix(GL_TEXTURE, texture);
}

void RendererOpenGL::gl2_matrix_load_identity(bool projection, bool model_view, bool texture) {
  if (!context_.fixed_function) return;
  if (projection) load_identity(GL_PROJECTION);
  if (model_view) load_identity(GL_MODELVIEW);
  if (texture) load_identity(GL_TEXTURE);
}

void RendererOpenGL::push_all_attribs() {
  if (!context_.fixed_function) return;
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushMatrix();
}

void RendererOpenGL::pop_all_attribs() {
  if (!context_.fixed_function) return;
  glPopMatrix();
  glPopAttrib();
  state_.forget();
}

void RendererOpenGL::set_light(unsigned index, GLenum property, const vec4& value) {
  if (context_.fixed_function) glLightfv(GL_LIGHT0 + index, property, &value.x);
}

void RendererOpenGL::light_set_colors(unsigned index, const vec4& ambient, const vec4& diffuse, const vec4& specular) {
  set_light(index, GL_AMBIENT, ambient);
  set_light(index, GL_DIFFUSE, diffuse);
  set_light(index, GL_SPECULAR, specular);
}

void RendererOpenGL::light_set_ambient(unsigned index, const vec4& color) { set_light(index, GL_AMBIENT, color); }

void RendererOpenGL::light_set_diffuse(unsigned index, const vec4& color) { set_light(index, GL_DIFFUSE, color); }

void RendererOpenGL::light_set_specular(unsigned index, const vec4& color) { set_light(index, GL_SPECULAR, color); }

void RendererOpenGL::light_set_position(unsigned index, const vec4& position) {
  set_light(index, GL_POSITION, position);
}

void RendererOpenGL::light_model_double_side(bool enabled) {
  if (context_.fixed_function) glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, enabled);
}

void RendererOpenGL::set_material(GLenum face, GLenum property, const vec4& color) {
  if (context_.fixed_function) glMaterialfv(face, property, &color.x);
}

void RendererOpenGL::material_set_colors(const vec4& ambient, const vec4& diffuse, const vec4& specular,
                                         float shininess) {
  set_material(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
  set_material(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  set_material(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
  material_set_shininess(shininess);
}

void RendererOpenGL::material_set_ambient(const vec4& color, RENDERER_POLYGON_FACE face) {
  set_material(gl::polygon_face(face), GL_AMBIENT, color);
}

void RendererOpenGL::material_set_diffuse(const vec4& color, RENDERER_POLYGON_FACE face) {
  set_material(gl::polygon_face(face), GL_DIFFUSE, color);
}

void RendererOpenGL::material_set_specular(const vec4& color, RENDERER_POLYGON_FACE face) {
  set_material(gl::polygon_face(face), GL_SPECULAR, color);
}

void RendererOpenGL::material_set_shininess(float shininess) {
  if (context_.fixed_function) glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
}

void RendererOpenGL::set_line_stipple(int factor, unsigned short pattern) {
  if (context_.fixed_function) glLineStipple(factor, pattern);
}

void RendererOpenGL::render_line(const vec4& p0, const vec4& c0, const vec4& p1, const vec4& c1) {
  if (!context_.fixed_function) return;
  glBegin(GL_LINES);
  colored_vertex(p0, c0);
  colored_vertex(p1, c1);
  glEnd();
}

void RendererOpenGL::render_triangle_gl2(const vec4& p0, const vec4& p1, const vec4& p2, const vec4& c0, const vec4& c1,
                                         const vec4& c2) {
  if (!context_.fixed_function) return;
  constexpr int kBandHeight = 200;
  const auto [x, y, width, height] = state_.viewport();
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  for (GLenum mode : {GL_PROJECTION, GL_MODELVIEW}) {
    glMatrixMode(mode);
    glPushMatrix();
    glLoadIdentity();
  }
  set_viewport_scissor(nullptr, 0, height / 2 - kBandHeight / 2, width, kBandHeight);
  glEnable(GL_SCISSOR_TEST);
  state_.bind_texture(0, GL_TEXTURE_2D, 0);
  for (GLenum capability : {GL_DEPTH_TEST, GL_CULL_FACE, GL_BLEND, GL_TEXTURE_2D}) glDisable(capability);
  state_.use_program(0);
  clear_color_buffer(0.4f, 0.3f, 0.3f, 1);

  glBegin(GL_TRIANGLES);
  colored_vertex(with_unit_w(p0), with_unit_w(c0));
  colored_vertex(with_unit_w(p1), with_unit_w(c1));
  colored_vertex(with_unit_w(p2), with_unit_w(c2));
  glEnd();

  for (GLenum mode : {GL_PROJECTION, GL_MODELVIEW}) {
    glMatrixMode(mode);
    glPopMatrix();
  }
  glPopAttrib();
  state_.forget();
}

void RendererOpenGL::gl1_draw_rgb_triangle_v1() {
  if (!context_.fixed_function) return;
  gl2_matrix_load_identity(true, true, false);
  glBegin(GL_TRIANGLES);
  glNormal3f(0, 0, 1);
  colored_vertex({-1, -1, 0, 1}, {1, 0, 0, 1});
  colored_vertex({0, 1, 0, 1}, {0, 1, 0, 1});
  colored_vertex({1, -1, 0, 1}, {0, 0, 1, 1});
  glEnd();
}

}  // namespace tvc
