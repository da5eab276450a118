#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/math/mat4.h"
#include "core/opengl/capabilities.h"
#include "core/opengl/driver_judge.h"
#include "core/opengl/entry_points.h"
#include "core/opengl/glx_context.h"
#include "core/opengl/opengl.h"
#include "core/opengl/state_cache.h"
#include "core/render/inert_renderer.h"
#include "core/render/memory_budget.h"
#include "core/render/shader_check/shader_check.h"

namespace tvc {

struct GpuProgramStage;
class VertexAttribArray;
namespace gl {
class TargetAttachments;
}

/// What the rasterizer setters collect until `rasterizer_apply_state`.
struct Renderer_Rasterizer_State {
  GLenum polygon_mode = GL_FILL;
  GLenum polygon_face = GL_FRONT_AND_BACK;
  GLenum cull_face = GL_BACK;
  GLenum front_face = GL_CCW;
  bool culling = false;
  bool multisampling = false;
  float depth_bias_factor = 0;
  float depth_bias_units = 0;
};

/// The renderer on OpenGL 2.1 to 4.6, through GLX. Renderer documents the operations; those that are not overridden
/// here belong to other APIs. Everything but construction runs on the thread whose context is current.
/// An operation that the context lacks does nothing and, where it has a result, gives 0.
class RendererOpenGL : public InertRenderer {
 public:
  RendererOpenGL();
  ~RendererOpenGL() override;

  // For code that draws with GL beside the renderer, between start() and stop(). Programs, vertex arrays, textures
  // and the viewport must be set through state(), or else yield_opengl_state() called first.
  const TVC_Renderer_OpenGL_Func& entry_points() const { return gl_; }
  const gl::ContextInfo& context_info() const { return context_; }
  RendererOpenGLCtx& state() { return state_; }

  // "OpenGL renderer - message" to the default log.
  void k_log(const char* format, ...) TVC_PRINTF(2, 3);
  void k_log_warning(const char* format, ...) TVC_PRINTF(2, 3);
  void k_log_error(const char* format, ...) TVC_PRINTF(2, 3);
  void k_log_debug(const char* format, ...) TVC_PRINTF(2, 3);

  /// The GLSL versions that the driver lists; 0 before OpenGL 4.3.
  int get_num_shading_language_versions();
  /// Null unless `index` is below `count`.
  const char* get_shading_language_version_by_index(int count, int index);

  virtual int index_buffer_gcore_bind(GeometryCore* geometry);
  virtual int index_buffer_gcore_unbind(GeometryCore* geometry);
  /// The 2D texture that is bound to a unit.
  virtual int gl_texture_get_current(size_t unit);

  // Life cycle, errors and GPU records (renderer_opengl.cpp)
  int initialize() override;
  int terminate() override;
  int start_v2(bool log_entry_points) override;
  int start() override;
  int stop() override;
  int get_opengl_error(bool verbose, const char* context) override;
  const char* opengl_error_code_to_str(int code) override;
  int init_debug_callback(void* callback, void* user_param) override;
  int enable_all_gpu_bugfixes(const char* gpu_name, bool) override;
  int renderer_gpu_initialize(RendererGpu* gpu, RenderWindow*) override;
  int renderer_gpu_cleanup(RendererGpu*, RenderWindow*) override;
  const char* renderer_gpu_get_name(RendererGpu* gpu) override;

  // Windows and extension lists (windows.cpp)
  RenderWindow* render_window_create() override;
  int render_window_initialize(RenderWindow* window, const RenderWindowData* settings,
                               RenderWindow* shared_window) override;
  int render_window_cleanup(RenderWindow* window) override;
  int render_window_bind(RenderWindow* window, bool bind) override;
  int render_window_display_framebuffer(RendererGpu*, RenderWindow* window) override;
  int render_window_flip_framebuffer(RendererGpu*, RenderWindow*) override;
  int render_window_acquire_framebuffer(RendererGpu*, RenderWindow*) override;
  int render_window_reset(RendererGpu*, RenderWindow*) override;
  int render_window_vsync(RenderWindow* window, bool on) override;
  int render_window_opengl_delay_before_swap(RenderWindow* window, float seconds) override;
  void* render_window_opengl_get_ctx(RenderWindow* window) override;
  int build_opengl_extensions_list(RenderWindow* window) override;
  int destroy_opengl_extensions_list(RenderWindow*) override;
  int check_opengl_extension(RenderWindow*, const char* name) override;
  size_t get_num_opengl_extensions(RenderWindow*) override;
  size_t get_num_GL_extensions(RenderWindow*) override;
  size_t get_num_GLX_extensions(RenderWindow*) override;
  const char* get_opengl_extension(RenderWindow*, size_t index) override;
  int glx_get_server_num_extensions(RenderWindow*) override;
  const char* glx_get_server_extension(RenderWindow*, size_t index) override;
  int glx_get_client_num_extensions(RenderWindow*) override;
  const char* glx_get_client_extension(RenderWindow*, size_t index) override;
  void glx_get_renderer_info_int(int code, int* out) override;
  void glx_get_renderer_info_str(int code, char* out) override;

  // Information (information.cpp)
  const char* get_renderer_model() override;
  const char* get_renderer_vendor() override;
  const char* get_api_version() override;
  const char* get_shading_language_version() override;
  const char* get_renderer_gl_extensions_raw_string() override;
  int is_opengl_es() override;
  int get_api_version_major() override;
  int get_api_version_minor() override;
  int get_opengl_version(int* major, int* minor) override;
  int is_opengl_version_supported(int major, int minor) override;
  int check_gl_extension(const char* name) override;
  size_t capability_get_num() override;
  const char* capability_get_name(size_t index) override;
  int capability_is_registered(const char* name) override;
  int capability_get_4i(const char* name, int* x, int* y, int* z, int* w) override;
  void gl_get_integerv_1i(int name, int* value) override;
  void gl_get_integerv_4i(int name, int* x, int* y, int* z, int* w) override;
  void gl_get_integeri_1i(int name, int index, int* value) override;
  int get_render_state_1i(const char* name, int* value) override;
  int get_max_texture_units() override;
  int get_max_texture_size() override;
  float get_max_texture_anisotropy() override;
  int get_active_gpu_program() override;
  int get_active_texture_binding(size_t unit) override;
  int is_geometry_instancing_supported() override;
  void shader_thread_group_get_properties_nv(int* warp_size, int* warps_per_sm, int* sm_count) override;
  void conservative_rasterization_get_properties_nv(int* x_bits, int* y_bits, int* max_bias_bits) override;
  int get_gpu_memory_dedicated_vidmem_kb_nv() override;
  int get_gpu_memory_total_available_kb_nv() override;
  int get_gpu_memory_current_available_kb_nv() override;
  int get_gpu_memory_usage_kb_nv() override;
  int get_gpu_free_texture_memory_amd() override;
  int get_gpu_free_vbo_memory_amd() override;
  int get_gpu_free_renderbuffer_memory_amd() override;
  int get_gpu_total_physical_memory_amd() override;
  int get_gpu_memory_usage_kb_amd() override;

  // Queries (queries.cpp)
  unsigned query_create() override;
  void query_kill(unsigned query) override;
  int query_start(unsigned query, const char* target) override;
  int query_stop(unsigned, const char* target) override;
  int query_is_available(unsigned query) override;
  int query_get(unsigned query) override;
  unsigned gpu_timer_begin() override;
  void gpu_timer_end(unsigned) override;
  unsigned gpu_timer_read(unsigned query) override;

  // Render state (render_state.cpp)
  int reset_render_states() override;
  void enable_state(const char* name) override;
  void disable_state(const char* name) override;
  void set_blend_state(bool enabled) override;
  void set_blend_factors(RENDERER_BLEND_FACTOR source, RENDERER_BLEND_FACTOR destination) override;
  void set_blend_equation(RENDERER_BLEND_EQUATION equation) override;
  void set_blend_color(const vec4& color) override;
  void clear_color_buffer(float r, float g, float b, float a) override;
  void clear_color_buffer(const vec4& color) override;
  void clear_depth_buffer(float depth) override;
  void clear_stencil_buffer(int stencil) override;
  void clear_color_depth_buffers(float r, float g, float b, float a, float depth) override;
  void clear_color_depth_buffers(const vec4& color, float depth) override;
  void clear_color_depth_stencil_buffers(float r, float g, float b, float a, float depth, int stencil) override;
  void clear_depth_f(float depth) override;
  void set_color_buffer_writing_state(bool enabled) override;
  void set_color_mask(unsigned char r, unsigned char g, unsigned char b, unsigned char a) override;
  void get_color_buffer_size(int* size, int* width, int* height) override;
  void get_color_buffer(unsigned char* pixels) override;
  void get_color_buffer_v2(unsigned char* pixels, int x, int y, int width, int height) override;
  void set_depth_test_state(bool enabled) override;
  void set_depth_buffer_writing_state(bool enabled) override;
  void set_depth_test_func(RENDERER_CMP_FUNC function) override;
  void set_depth_range_f(float near, float far) override;
  void set_depth_bounds(float min, float max) override;
  void set_depth_bounds_test_state(bool enabled) override;
  void set_depth_bias_factors(float factor, float units) override;
  void set_depth_bias_state(bool enabled) override;
  void set_clip_control(RENDERER_CLIP_CONTROL_ORIGIN origin, RENDERER_CLIP_CONTROL_DEPTH_MODE mode) override;
  void rasterizer_set_cull_state(bool enabled) override;
  void rasterizer_set_cull_face(RENDERER_POLYGON_FACE face) override;
  void rasterizer_set_ccw(bool counter_clockwise) override;
  void rasterizer_set_polygon_mode(RENDERER_POLYGON_FACE face, RENDERER_POLYGON_MODE mode) override;
  void rasterizer_set_msaa_state(bool enabled) override;
  void rasterizer_set_depth_bias(float factor, float units) override;
  int rasterizer_apply_state() override;
  void conservative_rasterization_set_sub_pixel_precision_bias_nv(int x_bits, int y_bits) override;
  void set_line_width(float width) override;
  void tessellation_set_num_patch_vertices(int count) override;
  void set_viewport(RendererGpu*, int x, int y, int width, int height) override;
  void get_viewport(RendererGpu*, int* x, int* y, int* width, int* height) override;
  int* get_viewport_ptr(RendererGpu*) override;
  void set_scissor(RendererGpu*, int x, int y, int width, int height) override;
  void set_scissor_state(bool enabled) override;
  void set_viewport_scissor(RendererGpu* gpu, int x, int y, int width, int height) override;
  void memory_barrier(unsigned bits) override;
  void memory_barrier_v2(unsigned gl_mask) override;
  int memory_barrier_mask_from_str(const char* names) override;
  void vertex_pool_memory_barriers() override;
  int wait_for_gpu(RendererGpu*) override;
  void finish_pipeline() override;
  void flush_pipeline() override;

  // Fixed function (fixed_function.cpp)
  void set_projection_matrix(const mat4& matrix, bool upload) override;
  void set_view_matrix(const mat4& matrix, bool upload) override;
  const mat4* get_projection_matrix() override;
  const mat4* get_view_matrix() override;
  void gl2_matrix_load(const float* projection, const float* view, const float* model, const float* texture) override;
  void gl2_matrix_load_identity(bool projection, bool model_view, bool texture) override;
  void push_all_attribs() override;
  void pop_all_attribs() override;
  void light_set_colors(unsigned index, const vec4& ambient, const vec4& diffuse, const vec4& specular) override;
  void light_set_ambient(unsigned index, const vec4& color) override;
  void light_set_diffuse(unsigned index, const vec4& color) override;
  void light_set_specular(unsigned index, const vec4& color) override;
  void light_set_position(unsigned index, const vec4& position) override;
  void light_model_double_side(bool enabled) override;
  void material_set_colors(const vec4& ambient, const vec4& diffuse, const vec4& specular, float shininess) override;
  void material_set_ambient(const vec4& color, RENDERER_POLYGON_FACE face) override;
  void material_set_diffuse(const vec4& color, RENDERER_POLYGON_FACE face) override;
  void material_set_specular(const vec4& color, RENDERER_POLYGON_FACE face) override;
  void material_set_shininess(float shininess) override;
  void set_line_stipple(int factor, unsigned short pattern) override;
  void render_line(const vec4& p0, const vec4& c0, const vec4& p1, const vec4& c1) override;
  void render_triangle_gl2(const vec4& p0, const vec4& p1, const vec4& p2, const vec4& c0, const vec4& c1,
                           const vec4& c2) override;
  void gl1_draw_rgb_triangle_v1() override;

  // Programs (programs.cpp)
  int gpu_program_create_empty(GpuProgramData* program) override;
  int gpu_program_load_shader_from_memory(GpuProgramData* program, GPU_SHADER_TYPE stage, const char* text,
                                          size_t length) override;
  int gpu_program_load_shader_from_memory_v2(GpuProgramData* program, GPU_SHADER_TYPE stage, const char* text,
                                             size_t length, const char*) override;
  int gpu_program_load_spirv_shader_from_memory(GpuProgramData* program, GPU_SHADER_TYPE stage,
                                                const unsigned char* module, size_t size) override;
  int gpu_program_update_shader(GpuProgramData* program, GPU_SHADER_TYPE stage, const char* text,
                                size_t length) override;
  int gpu_program_recreate_program(GpuProgramData* program) override;
  int gpu_program_kill(GpuProgramData* program) override;
  GlslTicket gpu_program_judge_soon(GPU_SHADER_TYPE stage, const char* text) override;
  int gpu_program_get_shader_compile_status(GPU_SHADER_TYPE stage, const char* text, char* log_out, size_t log_size,
                                            bool* refused) override;
  int gpu_program_link(GpuProgramData* program) override;
  int gpu_program_get_validate_status(GpuProgramData* program) override;
  int gpu_program_activate(GpuProgramData* program) override;
  int gpu_program_deactivate(GpuProgramData* program) override;
  int gpu_program_bind(GpuProgramData* program) override;
  int gpu_program_unbind(GpuProgramData* program) override;
  GpuProgramData* gpu_program_get_active_program() override;
  void gl_gpu_program_bind(unsigned gl_program) override;
  int gl_gpu_program_get_current() override;
  int gpu_program_set_max_compiler_threads(unsigned count) override;
  const char* gpu_program_get_shader_info_log(GpuProgramData* program, GPU_SHADER_TYPE stage) override;
  const char* gpu_program_get_info_log(GpuProgramData* program) override;
  int gpu_program_get_vertex_attrib_location(GpuProgramData* program, const char* name) override;
  int gpu_program_bind_vertex_attrib_location(GpuProgramData* program, const char* name, int location) override;
  int gpu_program_update_core_vertex_attrib_locations(GpuProgramData* program) override;
  int gpu_program_update_instancing_vertex_attrib_locations(GpuProgramData* program) override;
  int gpu_program_run_compute(GpuProgramData* program, unsigned x, unsigned y, unsigned z) override;
  int gpu_program_run_compute_group_size(GpuProgramData* program, unsigned x, unsigned y, unsigned z, unsigned size_x,
                                         unsigned size_y, unsigned size_z) override;

  // Cached uniforms and blocks (uniforms.cpp)
  int gpu_program_get_uniform_location(GpuProgramData* program, const char* name) override;
  int gpu_program_optimize(GpuProgramData* program) override;
  int gpu_program_bind_uniforms(GpuProgramData* program) override;
  int gpu_program_get_uniform_block_index(GpuProgramData* program, const char* name) override;
  int gpu_program_get_uniform_block_size(GpuProgramData* program, const char* name, unsigned index) override;
  int gpu_program_set_uniform_block_binding(GpuProgramData* program, unsigned index, unsigned binding) override;
  int gpu_program_get_shader_storage_block_index(GpuProgramData* program, const char* name) override;
  int gpu_program_set_shader_storage_block_binding(GpuProgramData* program, unsigned index, unsigned binding) override;
  int gpu_program_get_uniform_sizes_and_offsets(GpuProgramData* program, const char* const* names, size_t count,
                                                int* sizes, int* offsets) override;
  int gpu_program_get_uniform_array_strides(GpuProgramData* program, const char* const* names, size_t count,
                                            int* strides) override;

  // Uniforms of the program in use (uniform_setters.cpp)
  void gpu_program_set_uniform_1i(GpuProgramData* program, const char* name, int x) override;
  void gpu_program_set_uniform_2i(GpuProgramData* program, const char* name, int x, int y) override;
  void gpu_program_set_uniform_3i(GpuProgramData* program, const char* name, int x, int y, int z) override;
  void gpu_program_set_uniform_4i(GpuProgramData* program, const char* name, int x, int y, int z, int w) override;
  void gpu_program_set_uniform_1ui(GpuProgramData* program, const char* name, unsigned x) override;
  void gpu_program_set_uniform_2ui(GpuProgramData* program, const char* name, unsigned x, unsigned y) override;
  void gpu_program_set_uniform_3ui(GpuProgramData* program, const char* name, unsigned x, unsigned y,
                                   unsigned z) override;
  void gpu_program_set_uniform_4ui(GpuProgramData* program, const char* name, unsigned x, unsigned y, unsigned z,
                                   unsigned w) override;
  void gpu_program_set_uniform_1f(GpuProgramData* program, const char* name, float x) override;
  void gpu_program_set_uniform_2f(GpuProgramData* program, const char* name, float x, float y) override;
  void gpu_program_set_uniform_3f(GpuProgramData* program, const char* name, float x, float y, float z) override;
  void gpu_program_set_uniform_4f(GpuProgramData* program, const char* name, float x, float y, float z,
                                  float w) override;
  void gpu_program_set_uniform_1d(GpuProgramData* program, const char* name, double x) override;
  void gpu_program_set_uniform_2d(GpuProgramData* program, const char* name, double x, double y) override;
  void gpu_program_set_uniform_3d(GpuProgramData* program, const char* name, double x, double y, double z) override;
  void gpu_program_set_uniform_4d(GpuProgramData* program, const char* name, double x, double y, double z,
                                  double w) override;
  void gpu_program_set_uniform_1iv(GpuProgramData* program, const char* name, const int* values, int count) override;
  void gpu_program_set_uniform_2iv(GpuProgramData* program, const char* name, const int* values, int count) override;
  void gpu_program_set_uniform_3iv(GpuProgramData* program, const char* name, const int* values, int count) override;
  void gpu_program_set_uniform_4iv(GpuProgramData* program, const char* name, const int* values, int count) override;
  void gpu_program_set_uniform_1fv(GpuProgramData* program, const char* name, const float* values, int count) override;
  void gpu_program_set_uniform_2fv(GpuProgramData* program, const char* name, const vec2* values, int count) override;
  void gpu_program_set_uniform_3fv(GpuProgramData* program, const char* name, const vec3* values, int count) override;
  void gpu_program_set_uniform_4fv(GpuProgramData* program, const char* name, const vec4* values, int count) override;
  void gpu_program_set_uniform_1dv(GpuProgramData* program, const char* name, const double* values, int count) override;
  void gpu_program_set_uniform_2dv(GpuProgramData* program, const char* name, const double* values, int count) override;
  void gpu_program_set_uniform_3dv(GpuProgramData* program, const char* name, const double* values, int count) override;
  void gpu_program_set_uniform_4dv(GpuProgramData* program, const char* name, const double* values, int count) override;
  void gpu_program_set_uniform_3x3fv(GpuProgramData* program, const char* name, const float* values,
                                     int count) override;
  void gpu_program_set_uniform_4x4fv(GpuProgramData* program, const char* name, const float* values,
                                     int count) override;
  void gpu_program_set_uniform_1ui64(GpuProgramData* program, const char* name, uint64_t x) override;
  void gpu_program_set_uniform_1ui64v(GpuProgramData* program, const char* name, const uint64_t* values,
                                      int count) override;
  void gpu_program_set_uniform_1i_loc(int location, int x) override;
  void gpu_program_set_uniform_2i_loc(int location, int x, int y) override;
  void gpu_program_set_uniform_3i_loc(int location, int x, int y, int z) override;
  void gpu_program_set_uniform_4i_loc(int location, int x, int y, int z, int w) override;
  void gpu_program_set_uniform_1f_loc(int location, float x) override;
  void gpu_program_set_uniform_2f_loc(int location, float x, float y) override;
  void gpu_program_set_uniform_3f(int location, float x, float y, float z) override;
  void gpu_program_set_uniform_4f_loc(int location, float x, float y, float z, float w) override;
  void gpu_program_set_uniform_4fv_loc(int location, const vec4* values, int count) override;
  void gpu_program_set_uniform_3x3fv_loc(int location, const float* values, int count) override;
  void gpu_program_set_uniform_4x4fv_loc(int location, const float* values, int count) override;
  void gpu_program_set_uniform_ui64_loc(int location, uint64_t x) override;
  void gpu_program_set_uniform_ui64v_loc(int location, size_t count, const uint64_t* values) override;

  // Buffers (buffers.cpp)
  int gpu_buffer_set_global_usage(GPU_BUFFER_TYPE type, BUFFER_OBJECT_USAGE usage) override;
  int gpu_buffer_get_global_usage(GPU_BUFFER_TYPE type) override;
  void force_buffer_object_usage(BUFFER_OBJECT_USAGE vertex, BUFFER_OBJECT_USAGE index) override;
  void force_shader_storage_buffer_object_usage(BUFFER_OBJECT_USAGE usage) override;
  int gpu_buffer_alloc(RendererGpu*, GpuBufferData* buffer, GPU_BUFFER_TYPE type, BUFFER_OBJECT_USAGE usage,
                       unsigned size, const void* initial_data) override;
  /// Frees a buffer that this or a sharing renderer allocated; its size goes back to the renderer that granted it.
  int gpu_buffer_free(GpuBufferData* buffer) override;
  /// What the buffers, geometries' included, that this renderer allocated and nobody has freed hold of its memory.
  std::uint64_t buffer_bytes_granted() const { return buffer_budget_->granted(); }
  int uniform_buffer_alloc(GpuBufferData* buffer, BUFFER_OBJECT_USAGE usage, GpuProgramData* program,
                           const char* block_name, const void* initial_data) override;
  int uniform_buffer_alloc_v2(GpuBufferData* buffer, BUFFER_OBJECT_USAGE usage, GpuProgramData* program,
                              unsigned block_index, const void* initial_data) override;
  int shader_storage_buffer_alloc(GpuBufferData* buffer, BUFFER_OBJECT_USAGE usage, unsigned size,
                                  const void* initial_data) override;
  int gpu_buffer_sub_data_write(GpuBufferData* buffer, size_t offset, size_t size, const void* source) override;
  int gpu_buffer_sub_data_read(GpuBufferData* buffer, size_t offset, size_t size, void* destination) override;
  int atomic_counter_set_value(GpuBufferData* buffer, size_t counter_index, unsigned value) override;
  int atomic_counter_get_value(GpuBufferData* buffer, size_t counter_index, unsigned* value) override;
  int gpu_buffer_copy(GpuBufferData* source, GpuBufferData* destination, size_t source_offset,
                      size_t destination_offset, size_t size) override;
  void gpu_buffer_bind(GpuBufferData* buffer) override;
  void gpu_buffer_unbind(GpuBufferData* buffer) override;
  void gpu_buffer_bind_base(GpuBufferData* buffer, unsigned index) override;
  void gpu_buffer_bind_range(GpuBufferData* buffer, unsigned index, int offset, unsigned size) override;
  void gpu_buffer_bind_vao(GpuBufferData* buffer) override;
  void gpu_buffer_unbind_vao(GpuBufferData*) override;
  void* gpu_buffer_map(GpuBufferData* buffer, const char* access) override;
  void* gpu_buffer_map_range(GpuBufferData* buffer, size_t offset, size_t length, const char* access_bits) override;
  void gpu_buffer_flush_mapped_range(GpuBufferData* buffer, size_t offset, size_t length) override;
  void gpu_buffer_unmap(GpuBufferData* buffer) override;
  int vertex_buffer_create(size_t size, BUFFER_OBJECT_USAGE usage) override;
  void vertex_buffer_invalidate(unsigned vbo, size_t size, BUFFER_OBJECT_USAGE usage) override;
  int vertex_buffer_kill(unsigned vbo) override;
  void* vertex_buffer_map(unsigned vbo) override;
  void* vertex_buffer_map_range(unsigned vbo, size_t offset, size_t length) override;
  void vertex_buffer_unmap(unsigned) override;
  void vertex_buffer_bind_vbo_gl(unsigned buffer) override;
  void vertex_buffer_bind_ibo_gl(unsigned buffer) override;
  void vertex_buffer_bind_vao_gl(unsigned array) override;
  int shader_storage_buffer_create(size_t size, BUFFER_OBJECT_USAGE usage, const void* initial_data) override;
  int shader_storage_buffer_kill(unsigned buffer) override;
  void* shader_storage_buffer_map(unsigned buffer) override;
  void* shader_storage_buffer_map_range(unsigned buffer, size_t offset, size_t length) override;
  void shader_storage_buffer_unmap(unsigned) override;
  void shader_storage_buffer_bind(unsigned buffer) override;
  void shader_storage_buffer_bind_base(unsigned buffer, unsigned index) override;

  // Geometry (geometry.cpp)
  void vertex_buffer_enable_attribs(const VertexAttrib* attribs, size_t count) override;
  void vertex_buffer_disable_attribs(const VertexAttrib* attribs, size_t count) override;
  int vertex_buffer_gcore_upload(RendererGpu* gpu, GeometryCore* geometry) override;
  int vertex_buffer_gcore_alloc(RendererGpu* gpu, GeometryCore* geometry) override;
  int index_buffer_gcore_alloc(RendererGpu*, GeometryCore* geometry) override;
  int index_buffer_gcore_update(GeometryCore* geometry) override;
  int vertex_buffer_gcore_update(GeometryCore* geometry) override;
  /// Send what changed in the interleaved vertices, or in each separate array within its update range.
  int vertex_buffer_gcore_update_interleaved_array(GeometryCore* geometry);
  int vertex_buffer_gcore_update_separate_arrays(GeometryCore* geometry);
  /// How many separate arrays get an attribute: the interleaved vertex takes four of GL's.
  size_t vertex_buffer_gcore_get_max_separate_vertex_attribs(const GeometryCore* geometry) const;
  /// The steps of a bind without a vertex array object: the vertex buffer in use, then the attributes that read it.
  int vertex_buffer_gcore_bind_vb(GeometryCore* geometry);
  int vertex_buffer_gcore_unbind_vb(GeometryCore* geometry);
  int vertex_buffer_gcore_setup_vertex_attributes(GeometryCore* geometry);
  int vertex_buffer_gcore_setup_interleaved_vertex_attributes(GeometryCore* geometry);
  /// The interleaved standard attributes as GL2 arrays; 0 in a context without them.
  int vertex_buffer_gcore_setup_interleaved_vertex_attributes_gl2(GeometryCore* geometry);
  int vertex_buffer_gcore_setup_separate_vertex_attributes(GeometryCore* geometry);
  /// Array `index` (0 to 3) as the GL2 array of that standard attribute, read from `offset` in the bound buffer.
  int vertex_buffer_gcore_setup_separate_vertex_attributes_gl2(VertexAttribArray* array, unsigned long offset,
                                                               int index);
  int vertex_buffer_gcore_cleanup_vertex_attributes(GeometryCore* geometry);
  int vertex_buffer_gcore_bind(GeometryCore* geometry) override;
  int vertex_buffer_gcore_unbind(GeometryCore* geometry) override;
  int vertex_buffer_gcore_kill(GeometryCore* geometry) override;

  // Draws (draws.cpp)
  void vertex_buffer_gcore_draw(GeometryCore* geometry) override;
  void vertex_buffer_gcore_draw_slab(GeometrySlab* slab) override;
  void draw_primitives(int primitive, int first, int count) override;
  void draw_primitives_instancing(int primitive, int first, int count, int instances) override;
  void draw_points(unsigned count, unsigned first) override;
  void draw_lines(unsigned count, unsigned first) override;
  void draw_lines_strip(unsigned count, unsigned first) override;
  void draw_lines_loop(unsigned count, unsigned first) override;
  void draw_triangles(unsigned count, unsigned first) override;
  void draw_triangles_strip(unsigned count, unsigned first) override;
  void draw_triangles_fan(unsigned count, unsigned first) override;
  void draw_mesh_tasks(RendererGpu*, unsigned first, unsigned count) override;

  // Textures (textures.cpp)
  int texture_load(RendererGpu* gpu, TextureData* texture, size_t unit) override;
  int texture_1d_load(TextureData* texture, size_t unit) override;
  int texture_2d_load(RendererGpu*, TextureData* texture, size_t unit) override;
  int texture_2d_array_load(RendererGpu*, TextureData* texture, size_t unit) override;
  int texture_cube_load(TextureData* texture, size_t unit) override;
  /// Sends one face, 0 to 5, of a cube map.
  int texture_cube_load_face(TextureData* texture, int face, size_t unit);
  int texture_unload(TextureData* texture) override;
  int texture_2d_init_from_color_render_target(RendererGpu*, TextureData* texture, GpuRenderTarget* target,
                                               size_t index) override;
  int texture_2d_init_from_depth_render_target(RendererGpu*, TextureData* texture, GpuRenderTarget* target) override;
  size_t texture_2d_update_gpu_mem_size(TextureData* texture) override;
  int gl_texture_2d_create(size_t width, size_t height, PIXEL_FORMAT format, bool compressed, bool mipmaps,
                           const void* pixels) override;
  int gl_texture_2d_rectangle_create(size_t width, size_t height, PIXEL_FORMAT format, bool, bool,
                                     const void* pixels) override;
  void gl_texture_kill(unsigned gl_id) override;

  // Texture updates and read-backs (texture_transfers.cpp)
  int texture_1d_update(TextureData* texture, int x, int width) override;
  int texture_2d_update(TextureData* texture, int x, int y, int width, int height, bool refill_buffer) override;
  int texture_2d_update_pixmap(TextureData* texture, int x, int y, int width, int height, PIXEL_FORMAT,
                               const void* pixels) override;
  int texture_cube_update(TextureData* texture) override;
  int texture_cube_update_face(TextureData* texture, int face);
  int texture_2d_read_pixmap_rgb_u8(TextureData* texture) override;
  int texture_2d_read_pixmap_rgba_u8(TextureData* texture) override;
  int texture_2d_read_sub_pixmap(TextureData* source, TextureData* destination, int x, int y, int width,
                                 int height) override;

  // Texture units (texture_units.cpp)
  int texture_bind(TextureData* texture, size_t unit) override;
  int texture_activate(TextureData* texture, size_t unit) override;
  int texture_activate_rt(unsigned gl_id, size_t unit) override;
  int texture_activate_rt_ms(unsigned gl_id, size_t unit) override;
  int texture_activate_rt_2d_array(unsigned gl_id, size_t unit) override;
  int texture_activate_rect_rt(unsigned gl_id, size_t unit) override;
  int texture_activate_cube_rt(unsigned gl_id, size_t unit) override;
  void texture_bind_gl(unsigned gl_id, size_t) override;
  void gl_texture_2d_bind(unsigned gl_id, size_t unit) override;
  void gl_texture_2d_rectangle_bind(unsigned gl_id, size_t unit) override;
  int image_texture_bind(TextureData* texture, size_t unit, DATA_ACCESS_TYPE access) override;
  int reset_texture_unit(size_t unit) override;
  int reset_all_texture_units() override;
  void set_texture_state(TextureData* texture, bool on) override;
  void set_texture1d_state(bool on) override;
  void set_texture2d_state(bool on) override;
  void set_texture3d_state(bool on) override;
  void set_texture_cube_state(bool on) override;
  void set_texture_filtering_mode(TextureData* texture, SAMPLER_FILTERING_MODE mode) override;
  void set_texture_addressing_mode(TextureData* texture, SAMPLER_ADDRESSING_MODE mode) override;
  void set_texture_anisotropy(TextureData* texture, float value) override;
  int bindless_texture_make_resident(TextureData* texture) override;
  int bindless_texture_make_non_resident(TextureData* texture) override;

  // Render targets (render_targets.cpp)
  int gpu_render_target_initialize_2d(RendererGpu*, GpuRenderTarget* target, int width, int height, PIXEL_FORMAT format,
                                      size_t color_count, bool depth_renderbuffer, bool linear, bool clamp, int samples,
                                      bool mipmaps) override;
  int gpu_render_target_initialize_rect(RendererGpu*, GpuRenderTarget* target, int width, int height,
                                        PIXEL_FORMAT format, size_t color_count, bool depth_renderbuffer, bool linear,
                                        bool clamp, int samples) override;
  int gpu_render_target_initialize_rb(RendererGpu*, GpuRenderTarget* target, int width, int height, PIXEL_FORMAT format,
                                      bool use_color, size_t color_count, bool use_depth, int samples) override;
  int gpu_render_target_initialize_texture_2d_array(RendererGpu*, GpuRenderTarget* target, size_t layers,
                                                    bool attach_all_layers, int width, int height, PIXEL_FORMAT format,
                                                    int depth_kind, bool linear, bool clamp) override;
  int gpu_render_target_initialize_cube(RendererGpu*, GpuRenderTarget* target, int size, PIXEL_FORMAT format,
                                        bool use_color, int depth_kind, bool linear, bool clamp) override;
  int gpu_render_target_initialize_depth_2d(RendererGpu*, GpuRenderTarget* target, int width, int height, bool linear,
                                            bool clamp) override;
  int gpu_render_target_initialize_depth_rect(RendererGpu*, GpuRenderTarget* target, int width, int height, bool linear,
                                              bool clamp) override;
  int gpu_render_target_resize(GpuRenderTarget* target, int width, int height) override;
  int gpu_render_target_release(RendererGpu*, GpuRenderTarget* target) override;

  // Using render targets (render_target_use.cpp)
  int gpu_render_target_bind(GpuRenderTarget* target) override;
  int gpu_render_target_unbind(GpuRenderTarget* target) override;
  void gpu_render_target_bind_color_tex(GpuRenderTarget* target, int index, size_t unit) override;
  void gpu_render_target_bind_depth_tex(GpuRenderTarget* target, size_t unit) override;
  void gpu_render_target_bind_color_cubemap(GpuRenderTarget* target, size_t unit) override;
  void gpu_render_target_bind_depth_cubemap(GpuRenderTarget* target, size_t unit) override;
  int gpu_render_target_texture_2d_array_set_draw_layer(GpuRenderTarget* target, size_t layer) override;
  int gpu_render_target_cubemap_set_draw_face(GpuRenderTarget* target, CUBEMAP_FACE face) override;
  int gpu_render_target_clear_color_buffer(GpuRenderTarget*, int index, float r, float g, float b, float a) override;
  int gpu_render_target_clear_depth_buffer(GpuRenderTarget*, float depth) override;
  int gpu_render_target_read_color_pixmap_rgb_u8(GpuRenderTarget* target, unsigned char* buffer) override;
  int gpu_render_target_read_color_pixmap_rgba_u8(GpuRenderTarget* target, unsigned char* buffer) override;
  int gpu_render_target_apply_cmaa_intel() override;

  // Framebuffers by name (framebuffers.cpp)
  void fbo_bind(unsigned framebuffer) override;
  int fbo_get_current_bound() override;
  int fbo_copy_color_buffer(unsigned source, unsigned destination, int width, int height, size_t) override;
  int fbo_copy_color_buffer_to_bound_fbo(unsigned source, int width, int height, size_t index) override;
  int fbo_blit_v2(unsigned source, int sx0, int sy0, int sx1, int sy1, unsigned destination, int dx0, int dy0, int dx1,
                  int dy1, bool color, bool depth, size_t read_index, size_t draw_index) override;
  int fbo_blit(unsigned source, int sx0, int sy0, int sx1, int sy1, unsigned destination, int dx0, int dy0, int dx1,
               int dy1, bool color, bool depth) override;
  int fbo_resolve_multisampling(unsigned source, int width, int height, unsigned destination, int destination_width,
                                int destination_height) override;
  int fbo_resolve_multisampling_v2(unsigned source, int width, int height, unsigned destination, int destination_width,
                                   int destination_height, bool color, bool depth) override;
  int fbo_resolve_multisampling_v3(unsigned source, int width, int height, unsigned destination, int destination_width,
                                   int destination_height, bool color, bool depth, size_t read_index,
                                   size_t draw_index) override;

  // Shadow mapping (shadow_mapping.cpp)
  void shadow_mapping_enable_zpass_states() override;
  void shadow_mapping_disable_zpass_states() override;
  void shadow_mapping_enable_zpass_states_v2(int cull_mode) override;
  void shadow_mapping_disable_zpass_states_v2(int cull_mode) override;
  void shadow_mapping_prepare_light_pass(GpuRenderTarget* target, unsigned unit, const mat4& light_projection,
                                         const mat4& light_view, GpuProgramData* program) override;
  void shadow_mapping_finish_light_pass(GpuRenderTarget* target, unsigned unit) override;
  void shadow_map_bind(GpuRenderTarget* target, unsigned unit) override;
  void shadow_map_unbind(GpuRenderTarget* target, unsigned unit) override;

  // Dear ImGui (imgui_backend.cpp)
  int imgui_initialize(RenderWindow*) override;
  void imgui_build_fonts_texture() override;
  void imgui_render_draw_lists(void* draw_data) override;
  int imgui_terminate() override;

 private:
  friend struct KeptOpenGLState::Kept;

  /// GLSL text, or else a SPIR-V module.
  struct ShaderCode {
    const char* text = nullptr;
    std::span<const unsigned char> spirv;
    const spirv::EntryPoint* description = nullptr;  ///< What the rules read of it, if they did.
  };

  /// What `vertex_buffer_gcore_bind` left for the draws.
  struct BoundGeometry {
    GLuint vertex_array = 0;
    bool has_indices = false;
  };

  // renderer_opengl.cpp
  /// Moves GL's error flags to `errors_`, so that a query can discard the error that it raises itself.
  void collect_errors();

  // information.cpp
  /// A GL integer that the context may not know; then 0, and no error is left.
  int optional_integer(GLenum name);
  int extension_integer(const char* extension, GLenum name);
  /// The first value of a capability; 0 for a null or unknown name.
  int limit(const char* name);
  /// What GPU buffers may take: the memory that the driver reports, else, or when the GPU shares the machine's
  /// memory and that is less, what the machine has available when the first buffer is made.
  MemoryBudget& buffer_budget();

  // render_state.cpp
  void switch_state(const char* name, bool enabled);
  void apply_rasterizer_state(const Renderer_Rasterizer_State& state);

  // fixed_function.cpp
  void set_light(unsigned index, GLenum property, const vec4& value);
  void set_material(GLenum face, GLenum property, const vec4& color);

  // programs.cpp
  /// Reads what the context holds SPIR-V modules to: its limits and the SPIR-V extensions that its driver takes.
  void read_spirv_limits();
  /// The compiled shader, or 0. `log` gets the compiler's words either way, or the one line that says why a GLSL text
  /// was refused before the driver saw it, which sets `refused`.
  /// `given`, where there is one, gets what the driver was given: the text that it compiled, or the module.
  GLuint compile_shader(GPU_SHADER_TYPE stage, const ShaderCode& code, std::string& log, bool* refused = nullptr,
                        std::string* given = nullptr);
  /// What the driver did with `stages` in a process of its own (driver_judge.h), as kept for drivers of the current
  /// context's identity: the line of its refusal, or nothing where it finished or no judge could be had.
  /// `judged` says whether a judge answered, now or before.
  std::optional<std::string> driver_word(std::span<const gl::JudgedStage> stages, bool link, bool* judged = nullptr,
                                         std::span<const gl::BoundAttribute> attributes = {});
  /// The vertex inputs that bind_attrib_slots() binds.
  std::vector<gl::BoundAttribute> attrib_slots(const GpuProgramData& program);
  /// What a GLSL text of the current context is held to: the rules that only predict what ends its driver are left to
  /// the driver's judge where one may be had.
  GlslLimits glsl_limits();
  static constexpr std::uint64_t kMostJudgedCalls = 16384;
  /// Whether the driver of the current context defines the macro of extension `name` in a text of `stage` that begins
  /// with the version line `head`, as a text's check asks: it defines one for some of the extensions that the context
  /// names, and for no other.
  bool driver_defines(GPU_SHADER_TYPE stage, std::string_view head, std::string_view name);
  /// Under the program's link lock.
  void delete_shader(GpuProgramData& program, GpuProgramStage& stage);
  /// Compiles a stage and puts it in place of the present one, which stays when that fails.
  int load_stage(GpuProgramData* program, GPU_SHADER_TYPE stage, const ShaderCode& code);
  // The members below that take a GpuProgramData& expect the caller to hold its link lock.

  /// Gives the record a new, empty GL program and makes all of its bindings pending.
  int create_program_object(GpuProgramData& program);
  /// gpu_program_link() for the holder of the lock; it publishes `linked` once all is settled.
  bool link_held(GpuProgramData& program);
  /// Links the program object once and writes a new link log; whether it linked.
  bool link_once(GpuProgramData& program);
  /// Asks for the locations of the built-in uniforms, whose names the program then knows to have or to lack.
  void find_built_in_uniforms(GpuProgramData& program);
  /// The lowest location among the outputs of a linked program's pixel stage; -1 for none, or where GL cannot tell.
  /// Why the program's stages, where the rules have read each of them, do not fit together; nothing otherwise.
  static std::optional<std::string> stage_mismatch(const GpuProgramData& program);
  int lowest_output_location(GLuint program);
  void bind_attrib_slots(GpuProgramData& program);
  /// After a link: finds out whether the attributes are generic, and binds the numbered ones. Whether a location
  /// moved, so that the program must be linked again.
  bool inspect_attribs(GpuProgramData& program);
  int attrib_location(GpuProgramData& program, const char* name);
  /// Binds an attribute that the program has to a location, for the next link. False when the program lacks it or
  /// the location is out of range; sets `moved` when the attribute was elsewhere.
  bool bind_attrib_location(GpuProgramData& program, const char* name, int location, bool& moved);
  void bind_slots_to_their_numbers(GpuProgramData& program, int first, int last);
  void upload_before_dispatch(GpuProgramData* program);
  /// Whether the GPU runs that many work groups, which `entry` names in a warning when it does not.
  bool can_dispatch(const char* entry, unsigned x, unsigned y, unsigned z);

  // uniforms.cpp
  /// Before an upload of a linked program: sends its subroutine choices and settles its locations.
  [[gnu::noinline]] int settle_uniforms(GpuProgramData* program);
  /// The location of a uniform of a linked program, from the cache or the driver. The caller holds the program's
  /// uniform lock.
  int location_of(GpuProgramData& locked_program, const char* name);
  int query_uniforms(GpuProgramData* program, const char* const* names, size_t count, GLenum property, int* values);

  // uniform_setters.cpp
  template <typename Function, typename... Values>
  void set_by_name(GpuProgramData* program, const char* name, const Function& set, Values... values);

  // buffers.cpp
  GLenum buffer_target(GPU_BUFFER_TYPE type);
  /// Returns the GL target.
  GLenum bind_buffer(GPU_BUFFER_TYPE type, GLuint name);
  /// The GL usage, with the override of that buffer type applied.
  GLenum buffer_usage(GPU_BUFFER_TYPE type, BUFFER_OBJECT_USAGE usage);
  void specify_buffer(GPU_BUFFER_TYPE type, GLuint name, size_t size, BUFFER_OBJECT_USAGE usage, const void* data);

  // geometry.cpp
  /// The rare parts of the per-draw upload and update: making the buffers and sending what changed.
  [[gnu::noinline]] int allocate_buffers(RendererGpu* gpu, GeometryCore* geometry);
  [[gnu::noinline]] void send_changes(GeometryCore& geometry, bool vertices);
  /// Binds the geometry's buffers and describes its streams to GL, or undoes that.
  void set_vertex_layout(GeometryCore& geometry, bool enabled);
  /// Makes the geometry's vertex array anew, or without one binds its buffers and streams, for a bind.
  [[gnu::noinline]] void describe_vertex_layout(GeometryCore& geometry, bool keeps_array);
  enum class Streams { kAll, kInterleaved, kSeparate };
  /// Describes those streams of the bound vertex buffer, or disables them; `built_in` takes the GL2 arrays for the
  /// standard attributes.
  void set_vertex_streams(const GeometryCore& geometry, bool enabled, Streams streams, bool built_in);
  bool uses_built_in_attribs(const GeometryCore& geometry) const;
  void set_point_sprites(const GeometryCore& geometry, bool enabled);

  // draws.cpp
  /// False when the geometry has faces but no index buffer is bound.
  bool prepare_draw(const GeometryCore& geometry) {
    if (!outputs_drawable()) [[unlikely]]
      return false;
    // Mostly the bound geometry's own vertex array, which holds its index buffer.
    if (!bound_geometry_.vertex_array || !bound_geometry_.has_indices) [[unlikely]]
      return prepare_other_draw(geometry);
    state_.bind_vertex_array(bound_geometry_.vertex_array);
    return true;
  }
  bool prepare_other_draw(const GeometryCore& geometry);
  /// Whether a pixel stage's outputs reach one of the bound framebuffer's colour buffers, or it has none; logs once for
  /// a program whose outputs do not. A driver may crash drawing such a program.
  [[gnu::noinline]] bool outputs_reach_draw_buffers();
  bool outputs_drawable();
  /// The faces or the vertex range of a geometry, from those given on; instanced if it has several instances.
  void draw_whole(const GeometryCore& geometry, size_t first_vertex, size_t first_face);
  void draw_range(const GeometryCore& geometry, size_t first_vertex, size_t first_face, bool instanced);
  /// The rare parts of draw_whole() and of a draw: several instances, and an active subset.
  [[gnu::noinline]] void draw_instances(const GeometryCore& geometry, size_t first_vertex, size_t first_face);
  [[gnu::noinline]] void draw_in_subset(const GeometryCore& geometry);

  // textures.cpp
  /// Makes GL read packed pixels from main memory; see gl::unpack_tightly().
  void begin_upload(int row_length);
  /// Makes the GL texture and binds it to `unit`, or to the last unit when there is no such one.
  void create_texture(TextureData& texture, GLenum target, size_t unit);
  /// Sets the level range and the filters of the bound texture, and makes its mipmaps.
  void apply_mipmap_settings(TextureData& texture, GLenum target);
  /// Logs why a size is refused.
  /// Whether a texture of that size fits `largest` (the largest 2D texture when 0), or logs why not.
  bool check_texture_size(size_t width, size_t height, const char* prefix, const char* kind, size_t largest = 0);
  GLuint _gl_texture_create(GLenum target, size_t width, size_t height, PIXEL_FORMAT pixel_format, bool compressed,
                            bool mipmaps, const void* pixels);

  // texture_transfers.cpp
  /// Binds a texture to the active unit for a while; false unless it is loaded and belongs on `target`.
  ScopedTexture bind_loaded(const TextureData* texture, GLenum target);
  /// Sends the layers that have pixels to a loaded 2D array.
  int send_layers(TextureData& texture);
  /// What to hand to GL for `count` pixels: they themselves, or the start of the pixel buffer, which is then bound.
  const void* stage_pixels(TextureData& texture, const void* pixels, size_t count, bool refill);

  // texture_units.cpp
  int activate_texture(GLenum target, GLuint texture, size_t unit);
  void enable_texture_target(GLenum target, bool enabled);

  // render_targets.cpp
  gl::TargetAttachments attachments_of(GpuRenderTarget& target);
  size_t max_color_targets();
  int possible_samples(int samples);
  /// Allocates and attaches what the target has been given. A target that GL refuses is logged and released.
  int complete_target(GpuRenderTarget& target, const char* failure_prefix);
  int complete_texture_target(GpuRenderTarget& target, size_t color_count, bool depth_renderbuffer);
  int initialize_depth_target(GpuRenderTarget* target, GLenum texture_target, int width, int height, bool linear,
                              bool clamp);

  // render_target_use.cpp
  void bind_top_target();
  int read_color_pixmap(GpuRenderTarget* target, GLenum format, unsigned char* buffer);

  // framebuffers.cpp
  bool bind_for_blit(GLuint source, GLuint destination);
  /// Reads a rectangle of the window's back buffer as RGBA bytes, each pixel the average of its samples as the window
  /// shows it. False, having read nothing, when the window is not multisampled or GL cannot resolve it.
  bool read_window_resolved(unsigned char* pixels, int x, int y, int width, int height);
  /// The sized format of the window's colour buffer, as far as GL tells it; GL_RGBA8 otherwise. Binds the window for
  /// reading.
  GLenum window_color_format();

  // shadow_mapping.cpp
  /// Binds the depth texture and has it compare into `result_channels`, or stop comparing for GL_NONE.
  void set_depth_comparison(const GpuRenderTarget& target, unsigned unit, GLenum result_channels);
  /// The same, but leaves the unit's binding as it was.
  void set_depth_comparison_in_place(const GpuRenderTarget* target, unsigned unit, GLenum result_channels);

  /// What the current context offers. Reading it asks the driver hundreds of questions, so it is read again only
  /// when another context is current.
  const gl::ContextInfo& read_current_context();

  TVC_Renderer_OpenGL_Func gl_;
  RendererOpenGLCtx state_{gl_};
  /// The context that render_window_bind bound last, whose draw state the cache may keep.
  const void* bound_context_ = nullptr;
  gl::ContextInfo context_;
  const void* context_read_from_ = nullptr;  ///< The GLX context that `context_` describes, if any.
  gl::Capabilities capabilities_;
  bool log_entry_points_ = false;
  bool use_vertex_arrays_ = false;
  int max_vertex_attribs_ = 0;
  size_t max_image_units_ = 0;
  size_t max_cube_size_ = 0;  ///< The largest cube face: the smaller of the 2D and the cube limits.
  size_t max_fixed_function_units_ = 0;
  std::vector<GLenum> errors_;  ///< Taken from GL and not reported yet.
  /// What the context holds SPIR-V modules to, read when the first one is loaded.
  std::once_flag spirv_limits_once_;
  spirv::Limits spirv_limits_;
  /// The SPIR-V extensions that the driver takes: GL_SPIR_V_EXTENSIONS.
  std::vector<std::string> spirv_extensions_;
  /// By context, what `driver_defines` has read: the context's identity and extensions, and whether each probe
  /// compiled.
  struct MacroProbes {
    std::string identity;
    std::vector<std::string> extensions;
    std::unordered_map<std::string, bool> compiled;
  };
  /// The most probe answers kept for one context; past it they are asked again.
  static constexpr std::size_t kMostMacroProbes = 1024;
  std::mutex macro_probes_mutex_;
  std::unordered_map<const void*, MacroProbes> macro_probes_;
  /// The current context's; macro_probes_mutex_ held.
  MacroProbes& current_macro_probes();

  std::vector<std::string> extensions_;
  gl::GlxInfo glx_;
  size_t num_gl_extensions_ = 0;  ///< This and the next outlast the lists.
  size_t num_glx_extensions_ = 0;

  Renderer_Rasterizer_State rasterizer_;
  mat4 projection_;
  mat4 view_;
  RendererOpenGLCtx::Viewport lent_viewport_{};
  GpuProgramData* active_program_ = nullptr;
  std::string shader_log_;
  std::string program_log_;
  BoundGeometry bound_geometry_;
  std::vector<GpuRenderTarget*> bound_targets_;  ///< The last one is drawn to.
  std::array<BUFFER_OBJECT_USAGE, GPU_BUFFER_TEXTURE + 1> forced_usages_{};
  /// Shared with the grants of the buffers that it granted, which may outlive the renderer.
  std::shared_ptr<MemoryBudget> buffer_budget_ = std::make_shared<MemoryBudget>();
};

}  // namespace tvc
