#include "sdk/demos/flame/fractal_flame_gl.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/render/gpu_program.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "sdk/demos/flame/flame.frag.h"
#include "sdk/demos/flame/flame.vert.h"
#include "sdk/demos/refusal.h"
#include "sdk/runtime/console.h"
#include "sdk/runtime/gl_functions.h"
#include "sdk/runtime/globals.h"

using namespace qz::gl;
using tvc::mat4;

namespace {

struct FF_Point {
  tvc::vec4 position;
  std::uint32_t seed;
  std::uint32_t padding = 0;
};
static_assert(sizeof(FF_Point) == 24);

/// How many random states each transform passes in a second.
constexpr float kMorphRates[] = {0.08f, 0.008f, 0.24f};
constexpr GLuint kFireUnit = 0, kGradientUnit = 1;

/// Binds a vertex array for its lifetime. The renderer remembers its own binding, so that one is put back.
class BoundVertexArray {
 public:
  explicit BoundVertexArray(GLuint array) {
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previous_);
    glBindVertexArray(array);
  }
  ~BoundVertexArray() { glBindVertexArray(previous_); }
  BoundVertexArray(const BoundVertexArray&) = delete;
  BoundVertexArray& operator=(const BoundVertexArray&) = delete;

 private:
  GLint previous_ = 0;
};

void bind_samplers(GLuint sampler) {
  for (const GLuint unit : {kFireUnit, kGradientUnit}) glBindSampler(unit, sampler);
}

}  // namespace

void QZ_Demo_FractalFlameGL::demo_init_create_params() {
  create_params.gl_version_major = 3;
  create_params.gl_version_minor = 3;
  create_params.core_profile = true;
}

bool QZ_Demo_FractalFlameGL::demo_init() {
  if (!require_opengl(*this, 3, 3, "this demo requires an OpenGL 3.3+ support.")) return false;
  if (!init_ff_shader()) return refuse_start(*this, "ff shader init failed.");
  if (!init_textures()) return refuse_start(*this, "init particle texture failed.");
  qz_gl_init_func();
  init_sampler();
  init_vertex_buffer();
  for (FF_AnimTransform& transform : anim_transforms_) transform.random(random_);
  demo_resize();
  initialization_done(true);
  return true;
}

bool QZ_Demo_FractalFlameGL::init_ff_shader() {
  ff_program_ =
      resources.gpu_program_working(resources.gpu_program_pool_create(std::string(embedded::flame_vert).c_str(),
                                                                      std::string(embedded::flame_frag).c_str()),
                                    "fractal flame GPU program");
  if (!ff_program_) {
    qz_trace("- unable to create the fractal flame GPU program.");
    return false;
  }
  ff_program_->set_uniform_1i(nullptr, "fire_tex", kFireUnit);
  return true;
}

bool QZ_Demo_FractalFlameGL::init_textures() {
  const auto load = [this](const char* name) {
    return resources.texture_pool_create_2d_rgba_u8_from_file((QZ.app_dir + name).c_str());
  };
  fire_texture_ = load("data/textures/vudadodid.jpg");
  gradient_texture_ = load("data/textures/gradient01.jpg");
  return fire_texture_ && gradient_texture_;
}

void QZ_Demo_FractalFlameGL::init_sampler() {
  glGenSamplers(1, &sampler_);
  for (const GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) glSamplerParameteri(sampler_, wrap, GL_REPEAT);
  glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameterf(sampler_, GL_TEXTURE_MAX_ANISOTROPY, resources.best_anisotropy());
}

void QZ_Demo_FractalFlameGL::init_vertex_buffer() {
  num_points_ = int(QZ.fractal_flame_points);
  std::vector<FF_Point> points(num_points_);
  for (FF_Point& point : points) point = {random_.genPoint(-1, 1), random_.gen()};

  glGenVertexArrays(1, &vertex_array_);
  const BoundVertexArray bound(vertex_array_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, points.size() * sizeof(FF_Point), points.data(), GL_STATIC_DRAW);

  const GLuint position = ff_program_->get_vertex_attrib_location(renderer, "Position");
  const GLuint seed = ff_program_->get_vertex_attrib_location(renderer, "Seed");
  glVertexAttribPointer(position, 4, GL_FLOAT, GL_FALSE, sizeof(FF_Point), nullptr);
  glVertexAttribIPointer(seed, 1, GL_UNSIGNED_INT, sizeof(FF_Point), reinterpret_cast<void*>(offsetof(FF_Point, seed)));
  glEnableVertexAttribArray(position);
  glEnableVertexAttribArray(seed);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

bool QZ_Demo_FractalFlameGL::demo_terminate() {
  if (vertex_array_) glDeleteVertexArrays(1, &vertex_array_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (sampler_) glDeleteSamplers(1, &sampler_);
  vertex_array_ = vbo_ = sampler_ = 0;
  return true;
}

bool QZ_Demo_FractalFlameGL::demo_resize() {
  projection_.buildRHPerspectiveProjectionMatrix(60, float(width) / std::max(height, 1), 1, 100);
  return true;
}

bool QZ_Demo_FractalFlameGL::demo_render_frame(double dt) {
  renderer->set_viewport(renderer_gpu, 0, 0, width, height);
  renderer->clear_color_depth_buffers(0.2f, 0.2f, 0.2f, 1, 1);
  fire_texture_->bind(renderer, kFireUnit);
  gradient_texture_->bind(renderer, kGradientUnit);
  ff_program_->bind(renderer);
  set_matrices();
  draw_points();
  // A pause leaves the last time step as it was, and shows only in `dt`.
  if (dt > 0) animate(float(get_time_step()));
  return true;
}

void QZ_Demo_FractalFlameGL::set_matrices() {
  const mat4 view = mat4().buildRHUVNCameraMatrix({0, 0, 6, 1}, {0, 0, 0, 1}, {0, 1, 0, 0});
  mat4 maps[kNumTransforms];
  for (int i = 0; i < kNumTransforms; ++i) maps[i] = anim_transforms_[i].getTransform().getMatrix();
  ff_program_->set_uniform_4x4fv(renderer, "ProjectionMatrix", projection_.ptr(), 1);
  ff_program_->set_uniform_4x4fv(renderer, "ViewMatrix", view.ptr(), 1);
  ff_program_->set_uniform_4x4fv(renderer, "Trans", maps[0].ptr(), kNumTransforms);
}

void QZ_Demo_FractalFlameGL::animate(float step) {
  for (int i = 0; i < kNumTransforms; ++i) anim_transforms_[i].advance(kMorphRates[i] * step, random_);
}

void QZ_Demo_FractalFlameGL::draw_points() const {
  renderer->set_depth_test_state(false);
  renderer->set_blend_state(true);
  renderer->set_blend_factors(tvc::BLEND_SRC_ALPHA, tvc::BLEND_ONE);
  bind_samplers(sampler_);
  glEnable(GL_PROGRAM_POINT_SIZE);  // In a core profile every point is a sprite.

  const BoundVertexArray bound(vertex_array_);
  glDrawArrays(GL_POINTS, 0, num_points_);

  glDisable(GL_PROGRAM_POINT_SIZE);
  bind_samplers(0);
  renderer->set_blend_state(false);
  renderer->set_depth_test_state(true);
}
