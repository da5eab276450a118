// Blending, clears, depth, the rasterizer, viewport and barriers.

#include "core/opengl/enum_tables.h"
#include "core/opengl/pixel_formats.h"
#include "core/opengl/renderer_opengl.h"
#include "core/render/texture_mgr.h"

namespace tvc {
namespace {

using gl::set_enabled;
using gl::store;

constexpr int kDefaultPatchVertices = 3;
constexpr int kRgbaBytes = 4;

constexpr GLenum kBlendFactors[] = {
    GL_ZERO,
    GL_ONE,
    GL_SRC_ALPHA,
    GL_ONE_MINUS_DST_ALPHA,
    GL_ONE_MINUS_DST_COLOR,
    GL_ONE_MINUS_SRC_ALPHA,
    GL_DST_COLOR,
    GL_DST_ALPHA,
    GL_SRC_COLOR,
    GL_ONE_MINUS_SRC_COLOR,
    GL_CONSTANT_COLOR,
    GL_ONE_MINUS_CONSTANT_COLOR,
    GL_CONSTANT_ALPHA,
    GL_ONE_MINUS_CONSTANT_ALPHA,
    GL_SRC_ALPHA_SATURATE,
};
constexpr GLenum kBlendEquations[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX};
constexpr GLenum kComparisons[] = {GL_NEVER,  GL_LESS,  GL_LEQUAL,   GL_GREATER,
                                   GL_GEQUAL, GL_EQUAL, GL_NOTEQUAL, GL_ALWAYS};
constexpr GLenum kClipOrigins[] = {GL_LOWER_LEFT, GL_UPPER_LEFT};
constexpr GLenum kClipDepthModes[] = {GL_NEGATIVE_ONE_TO_ONE, GL_ZERO_TO_ONE};
constexpr GLenum kPolygonModes[] = {GL_POINT, GL_LINE, GL_FILL};

constexpr bool kFixedFunction = true;

/// What enable_state() and disable_state() accept.
constexpr struct {
  const char* name;
  GLenum value;
  gl::Feature feature{};
  bool fixed_function = false;
} kSwitches[] = {
    {"GL_CLIP_DISTANCE0", GL_CLIP_DISTANCE0},
    {"GL_CLIP_DISTANCE1", GL_CLIP_DISTANCE1},
    {"GL_CLIP_DISTANCE2", GL_CLIP_DISTANCE2},
    {"GL_CLIP_DISTANCE3", GL_CLIP_DISTANCE3},
    {"GL_CULL_FACE", GL_CULL_FACE},
    {"GL_BLEND", GL_BLEND},
    {"GL_DEPTH_TEST", GL_DEPTH_TEST},
    {"GL_SCISSOR_TEST", GL_SCISSOR_TEST},
    {"GL_DEPTH_BOUNDS_TEST_EXT", GL_DEPTH_BOUNDS_TEST_EXT, {gl::Feature::kNoVersion, "GL_EXT_depth_bounds_test"}},
    {"GL_POLYGON_OFFSET_FILL", GL_POLYGON_OFFSET_FILL},
    {"GL_DITHER", GL_DITHER},
    {"GL_STENCIL_TEST", GL_STENCIL_TEST},
    {"GL_TEXTURE_2D", GL_TEXTURE_2D, {}, kFixedFunction},
    {"GL_PROGRAM_POINT_SIZE", GL_PROGRAM_POINT_SIZE},
    {"GL_CONSERVATIVE_RASTERIZATION_INTEL",
     GL_CONSERVATIVE_RASTERIZATION_INTEL,
     {gl::Feature::kNoVersion, "GL_INTEL_conservative_rasterization"}},
    {"GL_CONSERVATIVE_RASTERIZATION_NV",
     GL_CONSERVATIVE_RASTERIZATION_NV,
     {gl::Feature::kNoVersion, "GL_NV_conservative_raster"}},
    {"GL_MULTISAMPLE", GL_MULTISAMPLE},
    {"GL_SAMPLE_ALPHA_TO_COVERAGE", GL_SAMPLE_ALPHA_TO_COVERAGE},
    {"GL_SAMPLE_ALPHA_TO_ONE", GL_SAMPLE_ALPHA_TO_ONE},
    {"GL_POINT_SPRITE", GL_POINT_SPRITE, {}, kFixedFunction},
    {"GL_TEXTURE_CUBE_MAP_SEAMLESS", GL_TEXTURE_CUBE_MAP_SEAMLESS, {32, "GL_ARB_seamless_cube_map"}},
    {"GL_LIGHTING", GL_LIGHTING, {}, kFixedFunction},
    {"GL_LIGHT0", GL_LIGHT0, {}, kFixedFunction},
    {"GL_LIGHT1", GL_LIGHT1, {}, kFixedFunction},
    {"GL_LIGHT2", GL_LIGHT2, {}, kFixedFunction},
    {"GL_LIGHT3", GL_LIGHT3, {}, kFixedFunction},
};

/// Row n is bit n of the interface's barrier mask; the last row counts only when it is given alone.
constexpr gl::NamedConstant kBarriers[] = {
    {"GL_VERTEX_ATTRIB_ARRAY_BARRIER_BIT", GL_VERTEX_ATTRIB_ARRAY_BARRIER_BIT},
    {"GL_ELEMENT_ARRAY_BARRIER_BIT", GL_ELEMENT_ARRAY_BARRIER_BIT},
    {"GL_UNIFORM_BARRIER_BIT", GL_UNIFORM_BARRIER_BIT},
    {"GL_TEXTURE_FETCH_BARRIER_BIT", GL_TEXTURE_FETCH_BARRIER_BIT},
    {"GL_SHADER_IMAGE_ACCESS_BARRIER_BIT", GL_SHADER_IMAGE_ACCESS_BARRIER_BIT},
    {"GL_COMMAND_BARRIER_BIT", GL_COMMAND_BARRIER_BIT},
    {"GL_PIXEL_BUFFER_BARRIER_BIT", GL_PIXEL_BUFFER_BARRIER_BIT},
    {"GL_TEXTURE_UPDATE_BARRIER_BIT", GL_TEXTURE_UPDATE_BARRIER_BIT},
    {"GL_BUFFER_UPDATE_BARRIER_BIT", GL_BUFFER_UPDATE_BARRIER_BIT},
    {"GL_FRAMEBUFFER_BARRIER_BIT", GL_FRAMEBUFFER_BARRIER_BIT},
    {"GL_TRANSFORM_FEEDBACK_BARRIER_BIT", GL_TRANSFORM_FEEDBACK_BARRIER_BIT},
    {"GL_ATOMIC_COUNTER_BARRIER_BIT", GL_ATOMIC_COUNTER_BARRIER_BIT},
    {"GL_SHADER_STORAGE_BARRIER_BIT", GL_SHADER_STORAGE_BARRIER_BIT},
    {"GL_ALL_BARRIER_BITS", GL_ALL_BARRIER_BITS},
};

GLbitfield _convert_memory_barrier_type(unsigned bits) {
  constexpr size_t kAll = std::size(kBarriers) - 1;
  if (bits == 1u << kAll) return kBarriers[kAll].value;
  GLbitfield mask = 0;
  for (size_t i = 0; i < kAll; ++i) {
    if (bits & 1u << i) mask |= kBarriers[i].value;
  }
  return mask;
}

}  // namespace

GLenum gl::polygon_face(int face) {
  constexpr GLenum kFaces[] = {GL_FRONT_AND_BACK, GL_BACK, GL_FRONT};
  return translate(kFaces, face, GL_FRONT_AND_BACK);
}

int RendererOpenGL::reset_render_states() {
  state_.init(use_vertex_arrays_ && !context_.fixed_function);
  state_.init_texture_units(limit("GL_MAX_TEXTURE_SIZE"), std::max(limit("GL_MAX_TEXTURE_IMAGE_UNITS"), 1));
  // A cube face is bounded by both limits; the decode bound is the one that its upload is checked against.
  const TextureMgr::SideLimit side_2d{state_.max_texture_size(), "GL_MAX_TEXTURE_SIZE"};
  const TextureMgr::SideLimit side_cube{static_cast<size_t>(std::max(gl::get_integer(GL_MAX_CUBE_MAP_TEXTURE_SIZE), 0)),
                                        "GL_MAX_CUBE_MAP_TEXTURE_SIZE"};
  const TextureMgr::SideLimit& cube = side_cube.texels > 0 && side_cube.texels < side_2d.texels ? side_cube : side_2d;
  max_cube_size_ = cube.texels;
  TextureMgr::get()->set_texture_limits(this, {.side_2d = side_2d, .side_cube = cube});
  max_vertex_attribs_ = limit("GL_MAX_VERTEX_ATTRIBS");
  max_image_units_ = gl_.glBindImageTexture ? gl::get_integer(GL_MAX_IMAGE_UNITS) : 0;
  max_fixed_function_units_ = context_.fixed_function ? gl::get_integer(GL_MAX_TEXTURE_UNITS) : 0;

  apply_rasterizer_state({});
  for (GLenum capability : {GL_POLYGON_OFFSET_POINT, GL_POLYGON_OFFSET_LINE, GL_POLYGON_OFFSET_FILL, GL_SCISSOR_TEST,
                            GL_STENCIL_TEST, GL_BLEND}) {
    glDisable(capability);
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glBlendFunc(GL_ONE, GL_ONE);
  glEnable(GL_DITHER);
  state_.use_program(0);
  active_program_ = nullptr;
  gl_.glPatchParameteri(GL_PATCH_VERTICES, kDefaultPatchVertices);
  return 1;
}

void RendererOpenGL::switch_state(const char* name, bool enabled) {
  const auto* row = gl::find_named(kSwitches, name);
  if (!row || !context_.offers(row->feature) || (row->fixed_function && !context_.fixed_function)) return;
  state_.set_enabled(row->value, enabled);
  if (row->value == GL_MULTISAMPLE) rasterizer_.multisampling = enabled;
}

void RendererOpenGL::enable_state(const char* name) { switch_state(name, true); }

void RendererOpenGL::disable_state(const char* name) { switch_state(name, false); }

void RendererOpenGL::set_blend_state(bool enabled) { state_.set_enabled(GL_BLEND, enabled); }

void RendererOpenGL::set_blend_factors(RENDERER_BLEND_FACTOR source, RENDERER_BLEND_FACTOR destination) {
  state_.set_blend_factors(gl::translate(kBlendFactors, source, GL_ONE),
                           gl::translate(kBlendFactors, destination, GL_ONE));
}

void RendererOpenGL::set_blend_equation(RENDERER_BLEND_EQUATION equation) {
  state_.set_blend_equation(gl::translate(kBlendEquations, equation, GL_FUNC_ADD));
}

void RendererOpenGL::set_blend_color(const vec4& color) { gl_.glBlendColor(color.x, color.y, color.z, color.w); }

void RendererOpenGL::clear_color_buffer(float r, float g, float b, float a) {
  glClearColor(r, g, b, a);
  glClear(GL_COLOR_BUFFER_BIT);
}

void RendererOpenGL::clear_color_buffer(const vec4& color) { clear_color_buffer(color.x, color.y, color.z, color.w); }

void RendererOpenGL::clear_depth_buffer(float depth) {
  glClearDepth(depth);
  glClear(GL_DEPTH_BUFFER_BIT);
}

void RendererOpenGL::clear_stencil_buffer(int stencil) {
  glClearStencil(stencil);
  glClear(GL_STENCIL_BUFFER_BIT);
}

void RendererOpenGL::clear_color_depth_buffers(float r, float g, float b, float a, float depth) {
  glClearColor(r, g, b, a);
  glClearDepth(depth);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void RendererOpenGL::clear_color_depth_buffers(const vec4& color, float depth) {
  clear_color_depth_buffers(color.x, color.y, color.z, color.w, depth);
}

void RendererOpenGL::clear_color_depth_stencil_buffers(float r, float g, float b, float a, float depth, int stencil) {
  glClearColor(r, g, b, a);
  glClearDepth(depth);
  glClearStencil(stencil);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void RendererOpenGL::clear_depth_f(float depth) { gl_.glClearDepthf(depth); }

void RendererOpenGL::set_color_buffer_writing_state(bool enabled) { glColorMask(enabled, enabled, enabled, enabled); }

void RendererOpenGL::set_color_mask(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
  glColorMask(r, g, b, a);
}

void RendererOpenGL::get_color_buffer_size(int* size, int* width, int* height) {
  const auto [x, y, viewport_width, viewport_height] = state_.viewport();
  store(size, viewport_width * kRgbaBytes * viewport_height);
  store(width, viewport_width);
  store(height, viewport_height);
}

void RendererOpenGL::get_color_buffer(unsigned char* pixels) {
  const auto [x, y, width, height] = state_.viewport();
  get_color_buffer_v2(pixels, x, y, width, height);
}

void RendererOpenGL::get_color_buffer_v2(unsigned char* pixels, int x, int y, int width, int height) {
  if (!pixels) return;
  gl::pack_tightly();
  if (fbo_get_current_bound() != 0) {
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return;
  }
  // A read of a multisampled window may give one sample of each pixel where the window shows their average.
  if (read_window_resolved(pixels, x, y, width, height)) return;
  glReadBuffer(GL_BACK);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

void RendererOpenGL::set_depth_test_state(bool enabled) { state_.set_enabled(GL_DEPTH_TEST, enabled); }

void RendererOpenGL::set_depth_buffer_writing_state(bool enabled) { glDepthMask(enabled); }

void RendererOpenGL::set_depth_test_func(RENDERER_CMP_FUNC function) {
  glDepthFunc(gl::translate(kComparisons, function, GL_LESS));
}

void RendererOpenGL::set_depth_range_f(float near, float far) { gl_.glDepthRangef(near, far); }

void RendererOpenGL::set_depth_bounds(float min, float max) { gl_.glDepthBoundsEXT(min, max); }

void RendererOpenGL::set_depth_bounds_test_state(bool enabled) { switch_state("GL_DEPTH_BOUNDS_TEST_EXT", enabled); }

void RendererOpenGL::set_depth_bias_factors(float factor, float units) { glPolygonOffset(factor, units); }

void RendererOpenGL::set_depth_bias_state(bool enabled) { set_enabled(GL_POLYGON_OFFSET_FILL, enabled); }

void RendererOpenGL::set_clip_control(RENDERER_CLIP_CONTROL_ORIGIN origin, RENDERER_CLIP_CONTROL_DEPTH_MODE mode) {
  gl_.glClipControl(gl::translate(kClipOrigins, origin, GL_LOWER_LEFT),
                    gl::translate(kClipDepthModes, mode, GL_NEGATIVE_ONE_TO_ONE));
}

void RendererOpenGL::rasterizer_set_cull_state(bool enabled) { rasterizer_.culling = enabled; }

void RendererOpenGL::rasterizer_set_cull_face(RENDERER_POLYGON_FACE face) {
  rasterizer_.cull_face = gl::polygon_face(face);
}

void RendererOpenGL::rasterizer_set_ccw(bool counter_clockwise) {
  rasterizer_.front_face = counter_clockwise ? GL_CCW : GL_CW;
}

void RendererOpenGL::rasterizer_set_polygon_mode(RENDERER_POLYGON_FACE face, RENDERER_POLYGON_MODE mode) {
  rasterizer_.polygon_face = gl::polygon_face(face);
  rasterizer_.polygon_mode = gl::translate(kPolygonModes, mode, GL_FILL);
}

void RendererOpenGL::rasterizer_set_msaa_state(bool enabled) { rasterizer_.multisampling = enabled; }

void RendererOpenGL::rasterizer_set_depth_bias(float factor, float units) {
  rasterizer_.depth_bias_factor = factor;
  rasterizer_.depth_bias_units = units;
  glPolygonOffset(factor, units);
}

int RendererOpenGL::rasterizer_apply_state() {
  apply_rasterizer_state(rasterizer_);
  return 1;
}

void RendererOpenGL::apply_rasterizer_state(const Renderer_Rasterizer_State& state) {
  state_.set_enabled(GL_CULL_FACE, state.culling);
  glCullFace(state.cull_face);
  glFrontFace(state.front_face);
  // Core profiles cannot treat the two sides differently.
  state_.set_polygon_mode(context_.fixed_function ? state.polygon_face : GL_FRONT_AND_BACK, state.polygon_mode);
  set_enabled(GL_MULTISAMPLE, state.multisampling);
  glPolygonOffset(state.depth_bias_factor, state.depth_bias_units);
}

void RendererOpenGL::conservative_rasterization_set_sub_pixel_precision_bias_nv(int x_bits, int y_bits) {
  gl_.glSubpixelPrecisionBiasNV(x_bits, y_bits);
}

void RendererOpenGL::set_line_width(float width) { glLineWidth(width); }

void RendererOpenGL::tessellation_set_num_patch_vertices(int count) {
  if (!gl_.glPatchParameteri) return;
  const int maximum = limit("GL_MAX_PATCH_VERTICES");
  if (count < 1) {
    // GL refuses it and keeps the count that it had.
    tracef_warning("GL_PATCH_VERTICES value (%d) refused: a patch has 1 to GL_MAX_PATCH_VERTICES (%d) vertices", count,
                   maximum);
    return;
  }
  if (count > maximum) tracef_warning("GL_PATCH_VERTICES value (%d) set to GL_MAX_PATCH_VERTICES (%d)", count, maximum);
  gl_.glPatchParameteri(GL_PATCH_VERTICES, std::min(count, maximum));
}

void RendererOpenGL::set_viewport(RendererGpu*, int x, int y, int width, int height) {
  state_.set_viewport({x, y, width, height});
}

void RendererOpenGL::get_viewport(RendererGpu*, int* x, int* y, int* width, int* height) {
  const RendererOpenGLCtx::Viewport& viewport = state_.viewport();
  store(x, viewport[0]);
  store(y, viewport[1]);
  store(width, viewport[2]);
  store(height, viewport[3]);
}

int* RendererOpenGL::get_viewport_ptr(RendererGpu*) {
  lent_viewport_ = state_.viewport();
  return lent_viewport_.data();
}

void RendererOpenGL::set_scissor(RendererGpu*, int x, int y, int width, int height) {
  state_.set_scissor(x, y, width, height);
}

void RendererOpenGL::set_scissor_state(bool enabled) { state_.set_enabled(GL_SCISSOR_TEST, enabled); }

void RendererOpenGL::set_viewport_scissor(RendererGpu* gpu, int x, int y, int width, int height) {
  set_viewport(gpu, x, y, width, height);
  set_scissor(gpu, x, y, width, height);
}

void RendererOpenGL::memory_barrier(unsigned bits) { gl_.glMemoryBarrier(_convert_memory_barrier_type(bits)); }

void RendererOpenGL::memory_barrier_v2(unsigned gl_mask) { gl_.glMemoryBarrier(gl_mask); }

int RendererOpenGL::memory_barrier_mask_from_str(const char* names) { return gl::bits_named_in(kBarriers, names); }

void RendererOpenGL::vertex_pool_memory_barriers() {
  gl_.glMemoryBarrier(GL_VERTEX_ATTRIB_ARRAY_BARRIER_BIT | GL_SHADER_STORAGE_BARRIER_BIT);
}

int RendererOpenGL::wait_for_gpu(RendererGpu*) {
  glFinish();
  return 1;
}

void RendererOpenGL::finish_pipeline() { glFinish(); }

void RendererOpenGL::flush_pipeline() { glFlush(); }

}  // namespace tvc
