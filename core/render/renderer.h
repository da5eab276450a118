#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/math/mat4.h"
#include "core/render/render_target.h"
#include "core/render/render_window.h"
#include "core/render/renderer_types.h"
#include "core/runtime/plugin.h"

namespace tvc {

class GlslTicket;

/// A 3D back end. Resources keep their state in plain records and ask a renderer for every GPU step.
///
/// The order of the virtual operations is the plug-in ABI: append, never insert. An operation that means nothing
/// for an API gives a fixed answer (see InertRenderer), so callers need not ask which API they have. Int results
/// are 1 for success and 0 for failure unless a family says otherwise, and a null record is a failure. A renderer
/// has no lock: it is used from the thread that owns its context.
///
/// A window's creator calls, in this order: `set_options`, `initialize`, `render_window_create`,
/// `render_window_initialize`, `render_window_bind`, `start`, `renderer_gpu_initialize`, `renderer_gpu_set_current`.
class Renderer : public Plugin {
 public:
  Renderer();
  ~Renderer() override;

  void set_current_render_window(RenderWindow* window) { current_window_ = window; }
  RenderWindow* get_current_render_window() const { return current_window_; }

  /// Whether start-up logs its steps, and each GPU's features.
  void enable_init_detailed_info(bool on) { init_detailed_info_ = on; }
  void enable_gpu_features_info(bool on) { gpu_features_info_ = on; }

  /// Options are words, each followed by a blank, that a renderer reads in `initialize` and `start`. A null text
  /// changes nothing.
  void set_options(const char* text);
  void add_option(const char* word);
  void clear_options() { data_.options.clear(); }
  const char* get_options() const { return data_.options.c_str(); }
  /// A substring test: "gpu" is found in "gpu_features_info_disabled".
  bool find_option(const char* word) const;

  void set_api_name(const char* name);
  const char* get_api_name() const { return data_.api_name.c_str(); }
  void set_api_type(TVC_API3D type) { data_.api_type = type; }
  TVC_API3D get_api_type() const { return data_.api_type; }

  /// The host program's version, which Vulkan passes on to the driver. `out` takes four numbers.
  void set_app_version(int major, int minor, int patch, int build);
  void get_app_version(int* out) const;

  // --- Start. Starts like `start`; with the flag set, reports each API entry point that was looked up.
  virtual int start_v2(bool log_entry_points) = 0;

  // --- Render windows. The renderer owns its windows, and the newest is current. `render_window_initialize` copies
  // the request and makes the context (OpenGL) or surface (Vulkan).
  virtual RenderWindow* render_window_create() = 0;
  virtual int render_window_kill(RenderWindow* window) = 0;
  virtual int render_window_killall() = 0;
  virtual int render_window_cleanup(RenderWindow* window) = 0;
  virtual int render_window_initialize(RenderWindow* window, const RenderWindowData* data,
                                       RenderWindow* shared_window) = 0;
  virtual int render_window_bind(RenderWindow* window, bool bind) = 0;
  virtual int render_window_vsync(RenderWindow* window, bool on) = 0;
  virtual int render_window_get_vsync(RenderWindow* window, int* vsync) = 0;
  virtual int render_window_flip_framebuffer(RendererGpu* gpu, RenderWindow* window) = 0;
  virtual int render_window_acquire_framebuffer(RendererGpu* gpu, RenderWindow* window) = 0;
  virtual int render_window_display_framebuffer(RendererGpu* gpu, RenderWindow* window) = 0;
  virtual int render_window_display_framebuffer_v2(RendererGpu* gpu, RenderWindow* window) = 0;
  virtual int render_window_reset(RendererGpu* gpu, RenderWindow* window) = 0;
  virtual void render_window_set_init_ok(RenderWindow* window) = 0;
  virtual int render_window_opengl_share_ctx(RenderWindow* window, RenderWindow* other) = 0;
  virtual int render_window_opengl_delay_before_swap(RenderWindow* window, float seconds) = 0;
  virtual int render_window_opengl_push_ctx(RenderWindow* window) = 0;
  virtual int render_window_opengl_pop_ctx(RenderWindow* window) = 0;
  virtual void* render_window_opengl_get_ctx(RenderWindow* window) = 0;

  // --- OpenGL extension lists. GL names first, then GLX names. An index out of range gives null.
  virtual int build_opengl_extensions_list(RenderWindow* window) = 0;
  virtual int destroy_opengl_extensions_list(RenderWindow* window) = 0;
  virtual size_t get_num_opengl_extensions(RenderWindow* window) = 0;
  virtual size_t get_num_GL_extensions(RenderWindow* window) = 0;
  virtual size_t get_num_WGL_extensions(RenderWindow* window) = 0;
  virtual size_t get_num_GLX_extensions(RenderWindow* window) = 0;
  virtual const char* get_opengl_extension(RenderWindow* window, size_t index) = 0;
  virtual int check_opengl_extension(RenderWindow* window, const char* name) = 0;

  // --- macOS virtual screens. No renderer has them.
  virtual int osx_update_current_virtual_screen_ctx(RenderWindow* window) = 0;
  virtual int osx_get_current_virtual_screen(RenderWindow* window) = 0;
  virtual int osx_set_current_virtual_screen(RenderWindow* window, int screen) = 0;
  virtual int osx_get_num_of_virtual_screens(RenderWindow* window) = 0;
  virtual int osx_init_with_cocoa_nsgl_ctx(RenderWindow* window, void* context) = 0;
  virtual int osx_update_context_cocoa(RenderWindow* window) = 0;

  // --- Renderer GPUs. The renderer owns its GPU records, and the newest is current.
  virtual RendererGpu* renderer_gpu_create() = 0;
  virtual int renderer_gpu_kill(RendererGpu* gpu) = 0;
  virtual int renderer_gpu_killall() = 0;
  virtual int renderer_gpu_initialize(RendererGpu* gpu, RenderWindow* window) = 0;
  virtual int renderer_gpu_cleanup(RendererGpu* gpu, RenderWindow* window) = 0;
  virtual void renderer_gpu_set_current(RendererGpu* gpu) = 0;
  virtual RendererGpu* renderer_gpu_get_current() = 0;
  virtual RendererGpu* renderer_gpu_get(int id) = 0;
  virtual size_t renderer_gpu_get_num() = 0;
  virtual RendererGpu* renderer_gpu_get_by_index(size_t i) = 0;
  virtual const char* renderer_gpu_get_name(RendererGpu* gpu) = 0;
  virtual unsigned renderer_gpu_get_vendor_id(RendererGpu* gpu) = 0;
  virtual unsigned renderer_gpu_get_device_id(RendererGpu* gpu) = 0;

  // --- Vulkan GPU features, limits and properties. By name or by index; 1 when found.
  virtual int vk_renderer_gpu_get_feature_state(RendererGpu* gpu, const char* name) = 0;
  virtual int vk_renderer_gpu_get_limit_ui32(RendererGpu* gpu, const char* name) = 0;
  virtual float vk_renderer_gpu_get_limit_f32(RendererGpu* gpu, const char* name) = 0;
  virtual int vk_renderer_gpu_get_limit_4ui32(RendererGpu* gpu, const char* name, unsigned* out) = 0;
  virtual int vk_renderer_gpu_get_limit_4f32(RendererGpu* gpu, const char* name, float* out) = 0;
  virtual int vk_renderer_gpu_get_mesh_shader_properties_nv(RendererGpu* gpu, const char* name, unsigned* x,
                                                            unsigned* y, unsigned* z) = 0;
  virtual int vk_renderer_gpu_get_properties_VK_EXT_pci_bus_info(RendererGpu* gpu, const char* name,
                                                                 unsigned* value) = 0;
  virtual int vk_renderer_gpu_get_properties_VK_KHR_driver_properties(RendererGpu* gpu, const char* name,
                                                                      unsigned* value, char* text) = 0;
  virtual int vk_renderer_gpu_get_properties_VK_AMD_shader_core_properties(RendererGpu* gpu, const char* name,
                                                                           unsigned* value) = 0;
  virtual int vk_gpu_get_num_physical_device_features(RendererGpu* gpu, size_t* count) = 0;
  virtual int vk_gpu_get_physical_device_feature_vulkan_version(RendererGpu* gpu, size_t index, unsigned* major,
                                                                unsigned* minor);
  virtual int vk_gpu_get_physical_device_feature_value(RendererGpu* gpu, size_t index, unsigned* value) = 0;
  virtual int vk_gpu_get_physical_device_feature_name(RendererGpu* gpu, size_t index, char* name) = 0;
  virtual int vk_gpu_get_physical_device_feature_index(RendererGpu* gpu, const char* name, size_t* index) = 0;
  virtual int vk_gpu_get_num_physical_device_limits(RendererGpu* gpu, size_t* count) = 0;
  virtual int vk_gpu_get_physical_device_limit_type(RendererGpu* gpu, size_t index, int* type) = 0;
  virtual int vk_gpu_get_physical_device_limit_name(RendererGpu* gpu, size_t index, char* name) = 0;
  virtual int vk_gpu_get_physical_device_limit_index(RendererGpu* gpu, const char* name, size_t* index) = 0;
  virtual int vk_gpu_get_physical_device_limit_3u32(RendererGpu* gpu, size_t index, unsigned* a, unsigned* b,
                                                    unsigned* c) = 0;
  virtual int vk_gpu_get_physical_device_limit_3s32(RendererGpu* gpu, size_t index, int* a, int* b, int* c) = 0;
  virtual int vk_gpu_get_physical_device_limit_3f32(RendererGpu* gpu, size_t index, float* a, float* b, float* c) = 0;
  virtual int vk_gpu_get_physical_device_limit_3u64(RendererGpu* gpu, size_t index, uint64_t* a, uint64_t* b,
                                                    uint64_t* c) = 0;

  // --- Ray tracing. Vulkan only, on the object whose id `vk_raytracing_new` gives.
  virtual int vk_raytracing_get_property_value_nv(RendererGpu* gpu, const char* name, unsigned* value) = 0;
  virtual int vk_raytracing_pipeline_get_property_value_khr_u32(RendererGpu* gpu, const char* name,
                                                                unsigned* value) = 0;
  virtual int vk_raytracing_acceleration_structure_get_property_value_khr_u64(RendererGpu* gpu, const char* name,
                                                                              uint64_t* value) = 0;
  virtual int vk_raytracing_acceleration_structure_get_property_value_khr_u32(RendererGpu* gpu, const char* name,
                                                                              unsigned* value) = 0;
  virtual int vk_raytracing_build_mesh_blas(size_t id, GeometryCore* geometry) = 0;
  virtual int vk_raytracing_build_mesh_tlas(size_t id, GeometryCore* geometry, const mat4& transform) = 0;
  virtual int vk_raytracing_blas_add_geometry(size_t id, GeometryCore* geometry) = 0;
  virtual int vk_raytracing_build_blas(size_t id) = 0;
  virtual int raytracing_tlas_add_instance_data(size_t id, const mat4& transform, unsigned blas_index,
                                                unsigned hit_group_offset, unsigned mask) = 0;
  virtual int raytracing_tlas_update_instance_transform(size_t id, unsigned instance_index, const mat4& transform) = 0;
  virtual int vk_raytracing_build_tlas(size_t id, bool update) = 0;
  virtual int vk_raytracing_update_tlas_instances(size_t id) = 0;
  virtual int vk_raytracing_cleanup_resources(size_t id) = 0;
  virtual int vk_raytracing_set_ray_recursion_depth(size_t id, unsigned depth);
  virtual int vk_raytracing_pipeline_init(size_t raytracing_id, GpuPipelineStateData* state, int descriptor_set_id,
                                          int render_target_id) = 0;
  virtual int vk_raytracing_pipeline_bind(GpuCommandList* list, GpuPipelineStateData* state) = 0;
  virtual int vk_raytracing_create_storage_image(size_t id, unsigned width, unsigned height, PIXEL_FORMAT format) = 0;
  virtual int gpu_render_target_copy_from_raytracing_storage_image(GpuRenderTarget* target, size_t index,
                                                                   size_t raytracing_id) = 0;
  virtual int gpu_render_target_copy_from_storage_image(GpuRenderTarget* target, size_t index,
                                                        int storage_image_id) = 0;
  virtual int descriptorset_add_resource_storage_image(int set, int storage_image, TextureData* texture,
                                                       GpuRenderTarget* target, size_t color_index, size_t binding,
                                                       int stages) = 0;
  virtual int descriptorset_update_storage_image(int set, size_t entry, int storage_image, TextureData* texture,
                                                 GpuRenderTarget* target, size_t color_index, size_t binding,
                                                 int stages) = 0;
  virtual int descriptorset_add_raytracing_acceleration_structure(int set, size_t raytracing, size_t binding,
                                                                  int stages) = 0;
  virtual int descriptorset_add_raytracing_storage_image(int set, size_t raytracing, size_t binding, int stages) = 0;
  virtual int descriptorset_update_raytracing_storage_image(int set, size_t entry, size_t raytracing, size_t binding,
                                                            int stages);
  virtual int vk_create_storage_image(RendererGpu* gpu, unsigned width, unsigned height, PIXEL_FORMAT format);
  virtual void vk_kill_storage_image(RendererGpu* gpu, int id);
  virtual int vk_raytracing_shader_binding_table_init(size_t raytracing_id, GpuPipelineStateData* state) = 0;
  virtual int vk_raytracing_raytrace(GpuCommandList* list, size_t raytracing_id, unsigned width, unsigned height,
                                     GpuRenderTarget* target, size_t color_index) = 0;
  virtual size_t vk_raytracing_new(RendererGpu* gpu) = 0;

  // --- Command buffers. Vulkan only.
  virtual int vk_command_buffer_begin(GpuCommandList* list) = 0;
  virtual int vk_command_buffer_end(GpuCommandList* list) = 0;
  virtual int vk_command_buffer_submit(GpuCommandList* list) = 0;
  virtual int texture_2d_copy_from_storage_image(RendererGpu* gpu, TextureData* texture, int storage_image_id);

  // --- Tessellation.
  virtual void tessellation_set_num_patch_vertices(int count) = 0;

  // --- Vulkan GPUs, layers and extensions. Layers and extensions are asked for before `initialize`.
  virtual void vk_initialize_all_gpus_at_init() = 0;
  virtual int vk_initialize_all_gpus() = 0;
  virtual int vk_terminate_all_gpus() = 0;
  virtual int vk_is_vulkan_version_supported(RendererGpu* gpu, unsigned major, unsigned minor);
  virtual int vk_gpu_is_extension_supported(RendererGpu* gpu, const char* name);
  virtual void vulkan_enable_instance_layer(const char* name) = 0;
  virtual void vulkan_enable_device_layer(const char* name, size_t gpu_index) = 0;
  virtual void vulkan_enable_instance_extension(const char* name) = 0;
  virtual void vulkan_enable_device_extension(const char* name, size_t gpu_index) = 0;

  // --- Render targets and command lists. Textures made from attachments work everywhere; the rest is Vulkan only.
  virtual GpuCommandList* gpu_render_target_get_command_buffer(GpuRenderTarget* target) = 0;
  virtual void gpu_render_target_set_command_buffer_swapchain_buffer_index(GpuRenderTarget* target, size_t index,
                                                                           unsigned image_index) = 0;
  virtual void set_next_frame_command_buffer(GpuCommandList* list) = 0;
  virtual int texture_2d_init_from_color_render_target(RendererGpu* gpu, TextureData* texture, GpuRenderTarget* target,
                                                       size_t index) = 0;
  virtual int texture_2d_init_from_depth_render_target(RendererGpu* gpu, TextureData* texture,
                                                       GpuRenderTarget* target) = 0;
  virtual unsigned char* gpu_render_target_get_color_pixmap_rgba_u8(GpuRenderTarget* target) = 0;
  virtual int gpu_render_target_copy_color(GpuRenderTarget* src, GpuRenderTarget* dst, size_t index) = 0;
  virtual int gpu_render_target_update_color_layout(GpuRenderTarget* target, size_t index, int new_layout) = 0;
  virtual int gpu_render_target_update_color_layout_v2(GpuRenderTarget* target, size_t index, int old_layout,
                                                       int new_layout);
  virtual int gpu_render_target_update_color_layout_v4(GpuRenderTarget* target, size_t index, int old_layout,
                                                       int new_layout, int src_access_mask, int dst_access_mask,
                                                       int src_stage_mask, int dst_stage_mask);

  // --- Render passes and swapchain. Vulkan only.
  virtual int render_pass_begin_v2(GpuCommandList* list, unsigned image_index, bool secondary) = 0;
  virtual int render_pass_begin_v3(GpuCommandList* list, const float* clear, unsigned image_index, bool secondary) = 0;
  virtual int vk_swapchain_get_buffer_count(RendererGpu* gpu) = 0;
  virtual int vk_swapchain_get_current_buffer_index(RendererGpu* gpu) = 0;
  virtual int vk_gpu_render_target_submit(GpuRenderTarget* target) = 0;
  virtual int vk_gpu_render_target_submit_v2(GpuRenderTarget* target, unsigned frame_index) = 0;
  virtual int vk_swapchain_get_reset_counter(RendererGpu* gpu) = 0;
  virtual int vk_swapchain_resized(RendererGpu* gpu) = 0;

  // --- Shader modules. One SPIR-V stage; Vulkan only.
  virtual int gpu_program_load_shader_module_from_memory(RendererGpu* gpu, GpuProgramData* program,
                                                         GPU_SHADER_TYPE stage, const void* code, size_t size,
                                                         const char* entry_point) = 0;

  // --- Command lists and frames. The steps succeed on OpenGL without doing anything, so that one frame routine serves
  // both APIs.
  virtual int command_list_reset(GpuCommandList* list) = 0;
  virtual int command_list_pipeline_barrier(GpuCommandList* list) = 0;
  virtual int command_list_execute_secondary_cmd(GpuCommandList* primary, GpuCommandList* secondary) = 0;
  virtual int command_list_execute_all_secondary_cmds(GpuCommandList* list) = 0;
  virtual void command_list_set_swapchain_buffer_index(GpuCommandList* list, unsigned index) = 0;
  virtual int render_pass_begin(GpuCommandList* list, bool secondary) = 0;
  virtual int render_pass_end(GpuCommandList* list) = 0;
  virtual int vk_frame_command_buffer_begin(RendererGpu* gpu, bool command_buffer, bool render_pass,
                                            bool dynamic_rendering) = 0;
  virtual int vk_frame_command_buffer_end(RendererGpu* gpu, bool command_buffer, bool render_pass,
                                          bool dynamic_rendering) = 0;
  virtual int vk_frame_get_active_command_buffer_index(RendererGpu* gpu) = 0;
  virtual void vk_frame_set_active_command_buffer_index(RendererGpu* gpu, int index) = 0;
  virtual unsigned vk_get_max_concurrent_frames();
  virtual void vk_set_max_concurrent_frames(unsigned count);
  virtual int vk_frame_get_current_frame_index(RendererGpu* gpu);

  // --- Texture arrays.
  virtual int texture_2d_array_load(RendererGpu* gpu, TextureData* texture, size_t unit) = 0;

  // --- Descriptor sets. Vulkan only. Create (-1 on failure), add resources (each gives its entry index or -1), build,
  // then update and bind.
  virtual int descriptorset_create(RendererGpu* gpu) = 0;
  virtual int descriptorset_kill(int set) = 0;
  virtual int descriptorset_add_resource_gpu_buffer(int set, GpuBufferData* buffer, size_t binding, int stages) = 0;
  virtual int descriptorset_update_resource_gpu_buffer(int set, size_t entry, GpuBufferData* buffer, size_t binding,
                                                       int stages) = 0;
  virtual void descriptorset_push_geometry_core(int set, GeometryCore* geometry) = 0;
  virtual int descriptorset_add_all_geometry_cores_vertices(int set, size_t binding, int stages) = 0;
  virtual int descriptorset_add_all_geometry_cores_indices(int set, size_t binding, int stages) = 0;
  virtual int descriptorset_add_resource_vertex_buffer(int set, GeometryCore* geometry, size_t binding, int stages) = 0;
  virtual int descriptorset_add_resource_index_buffer(int set, GeometryCore* geometry, size_t binding, int stages) = 0;
  virtual int descriptorset_add_resource_texture(int set, TextureData* texture, TextureSampler* sampler, size_t binding,
                                                 int stages) = 0;
  virtual int descriptorset_add_empty_texture_array(int set, unsigned count, size_t binding, int stages) = 0;
  virtual int descriptorset_update_texture_array(int set, size_t entry, size_t element, TextureData* texture,
                                                 TextureSampler* sampler) = 0;
  virtual int descriptorset_add_resource_texture_array(int set, TextureData** textures, size_t count,
                                                       TextureSampler* sampler, size_t binding, int stages) = 0;
  virtual int descriptorset_update_resource_texture(int set, size_t entry, TextureData* texture,
                                                    TextureSampler* sampler, size_t binding, int stages) = 0;
  virtual int descriptorset_add_resource_rt_color(int set, GpuRenderTarget* target, size_t color_index,
                                                  TextureSampler* sampler, size_t binding, int stages) = 0;
  virtual int descriptorset_update_resource_rt_color(int set, size_t entry, GpuRenderTarget* target, size_t color_index,
                                                     TextureSampler* sampler, size_t binding, int stages) = 0;
  virtual int descriptorset_build(int set) = 0;
  virtual int descriptorset_update(int set) = 0;
  virtual int descriptorset_bind(int set) = 0;
  virtual int descriptorset_bind_raytracing(GpuCommandList* list, int descriptor_set_id) = 0;
  virtual int descriptorset_add_push_constant_range(int set, size_t size, size_t offset, int stages) = 0;
  virtual void descriptorset_push_constants(GpuCommandList* list, int set, const void* data, size_t size, size_t offset,
                                            int stages) = 0;

  // --- Pipeline-state initialisation variants.
  virtual int pipeline_state_init_v2(GpuPipelineStateData* state, int descriptor_set) = 0;
  virtual int pipeline_state_init_v3(GpuPipelineStateData* state, int descriptor_set, int render_target) = 0;
  virtual int pipeline_state_init_v4(GpuPipelineStateData* state, int descriptor_set, int render_target,
                                     bool dynamic_rendering) = 0;

  // --- Vulkan instance and GPU information. Lists read when the instance was made. An index out of range gives 0 or
  // null.
  virtual size_t vk_instance_get_num_layers(size_t instance_index) = 0;
  virtual const char* vk_instance_get_layer_name(size_t instance_index, size_t index) = 0;
  virtual size_t vk_gpu_get_num_layers(size_t instance_index, size_t gpu) = 0;
  virtual const char* vk_gpu_get_layer_name(size_t instance_index, size_t gpu, size_t index) = 0;
  virtual size_t vk_instance_get_num_extensions(size_t instance_index) = 0;
  virtual const char* vk_instance_get_extension_name(size_t instance_index, size_t index) = 0;
  virtual size_t vk_instance_get_num_gpus(size_t instance_index) = 0;
  virtual const char* vk_gpu_get_name(size_t instance_index, size_t gpu) = 0;
  virtual unsigned vk_gpu_get_vendor_id(size_t instance_index, size_t gpu) = 0;
  virtual unsigned vk_gpu_get_device_id(size_t instance_index, size_t gpu) = 0;
  virtual size_t vk_gpu_get_num_extensions(size_t instance, size_t gpu) = 0;
  virtual const char* vk_gpu_get_extension_name(size_t instance, size_t gpu, size_t k) = 0;
  virtual size_t vk_gpu_get_num_memory_heaps(size_t instance_index, size_t gpu) = 0;
  virtual unsigned vk_gpu_get_memory_heap_size(size_t instance_index, size_t gpu, size_t heap) = 0;
  virtual int vk_gpu_get_api_version(size_t instance_index, size_t gpu, unsigned* raw, unsigned* major, unsigned* minor,
                                     unsigned* patch) = 0;
  virtual int vk_gpu_get_nvidia_driver_version(size_t instance_index, size_t gpu, unsigned* major, unsigned* minor,
                                               unsigned* secondary, unsigned* tertiary) = 0;
  virtual int vk_gpu_properties_get_device_type(RendererGpu* gpu, unsigned* type) = 0;

  // --- Draws and frames. `primitive` is a PRIMITIVE_TYPE. With no instances, an instanced draw draws once.
  virtual void draw_points(unsigned count, unsigned first) = 0;
  virtual void draw_lines(unsigned count, unsigned first) = 0;
  virtual void draw_lines_strip(unsigned count, unsigned first) = 0;
  virtual void draw_lines_loop(unsigned count, unsigned first) = 0;
  virtual void draw_triangles(unsigned count, unsigned first) = 0;
  virtual void draw_triangles_strip(unsigned count, unsigned first) = 0;
  virtual void draw_triangles_fan(unsigned count, unsigned first) = 0;
  virtual void draw_primitives(int primitive, int first, int count) = 0;
  virtual void draw_primitives_instancing(int primitive, int first, int count, int instances) = 0;
  virtual int render_frame_begin(RendererGpu* gpu, RenderWindow* window) = 0;
  virtual int render_frame_end(RendererGpu* gpu, RenderWindow* window) = 0;

  // --- Pipeline states. Vulkan only; owned by their GPU.
  virtual GpuPipelineStateData* pipeline_state_create(RendererGpu* gpu) = 0;
  virtual int pipeline_state_kill(GpuPipelineStateData* state) = 0;
  virtual int pipeline_state_killall(RendererGpu* gpu) = 0;
  virtual size_t pipeline_state_get_num(RendererGpu* gpu) = 0;
  virtual GpuPipelineStateData* pipeline_state_get_by_index(RendererGpu* gpu, size_t index) = 0;
  virtual GpuPipelineStateData* pipeline_state_get(int id) = 0;
  virtual int pipeline_state_init(GpuPipelineStateData* state) = 0;
  virtual int pipeline_state_bind(GpuPipelineStateData* state) = 0;

  // --- Shader text and GPU wait.
  virtual int gpu_program_load_shader_from_memory_v2(GpuProgramData* program, GPU_SHADER_TYPE stage, const char* text,
                                                     size_t length, const char* entry_point) = 0;
  virtual int wait_for_gpu(RendererGpu* gpu) = 0;

  // --- Samplers. Vulkan only; owned by their GPU.
  virtual TextureSampler* sampler_create(RendererGpu* gpu, SAMPLER_FILTERING_MODE filtering,
                                         SAMPLER_ADDRESSING_MODE addressing, float anisotropy, size_t extra) = 0;
  virtual int sampler_kill(TextureSampler* sampler) = 0;
  virtual int sampler_killall(RendererGpu* gpu) = 0;
  virtual int sampler_bind(TextureSampler* sampler) = 0;
  virtual int d3d12_sampler_bind_root() = 0;
  virtual size_t sampler_get_num(RendererGpu* gpu) = 0;
  virtual TextureSampler* sampler_get_by_index(RendererGpu* gpu, int index) = 0;
  virtual TextureSampler* sampler_get(int id) = 0;

  // --- Command lists. Vulkan only; owned by their GPU.
  virtual GpuCommandList* command_list_create(RendererGpu* gpu, int type) = 0;
  virtual int command_list_init(GpuCommandList* list) = 0;
  virtual int command_list_cleanup(GpuCommandList* list) = 0;
  virtual int command_list_kill(GpuCommandList* list) = 0;
  virtual int command_list_killall(RendererGpu* gpu) = 0;
  virtual void command_list_set_current(RendererGpu* gpu, GpuCommandList* list) = 0;
  virtual GpuCommandList* command_list_get(int id) = 0;
  virtual GpuCommandList* command_list_get_by_index(RendererGpu* gpu, size_t index) = 0;
  virtual GpuCommandList* command_list_get_current(RendererGpu* gpu) = 0;
  virtual size_t command_list_get_num(RendererGpu* gpu) = 0;
  virtual int command_list_open(GpuCommandList* list) = 0;
  virtual int command_list_close(GpuCommandList* list) = 0;
  virtual int command_list_execute(GpuCommandList* list) = 0;
  virtual int command_list_frame_begin(GpuCommandList* list) = 0;
  virtual int command_list_frame_end(GpuCommandList* list) = 0;
  virtual void command_list_bundle_begin(GpuCommandList* list) = 0;
  virtual void command_list_bundle_end(GpuCommandList* list) = 0;
  virtual int command_list_execute_bundle(GpuCommandList* list, GpuCommandList* bundle) = 0;

  // --- Direct3D 12. No renderer does anything with these.
  virtual void d3d12_set_graphics_root_constant(unsigned index, unsigned value) = 0;
  virtual int d3d12_texture_bind_root() = 0;
  virtual int d3d12_texture_load(RendererGpu* gpu, TextureData* texture, size_t unit, bool update) = 0;
  virtual int d3d12_texture_2d_load(RendererGpu* gpu, TextureData* texture, size_t unit, bool update) = 0;
  virtual int d3d12_bind_framebuffer(GpuCommandList* list) = 0;
  virtual int d3d12_font_create(const char* name, float size, const char* vertex_shader, const char* pixel_shader,
                                size_t capacity) = 0;
  virtual void d3d12_add_text(int font, float x, float y, float r, float g, float b, float a, const char* text) = 0;
  virtual void d3d12_font_reset_all_text_counters() = 0;
  virtual void d3d12_font_reset_text_counter(int font) = 0;

  // --- Render-state reset.
  virtual int reset_render_states() = 0;

  // --- Render-target bookkeeping. The renderer owns its targets. A create operation allocates a record and has the
  // matching initialiser fill it; when that fails it leaves nothing behind and gives null. `free` drops only the
  // record, `kill` the GPU objects too. `depth_kind` is a DEPTH_KIND.
  virtual GpuRenderTarget* gpu_render_target_get_current();
  virtual void gpu_render_target_set_current(GpuRenderTarget* target);
  virtual GpuRenderTarget* gpu_render_target_alloc();
  virtual int gpu_render_target_free(RendererGpu* gpu, GpuRenderTarget* target);
  virtual int gpu_render_target_kill(RendererGpu* gpu, GpuRenderTarget* target);
  virtual int gpu_render_target_killall(RendererGpu* gpu);
  virtual GpuRenderTarget* gpu_render_target_get(int id);
  virtual GpuRenderTarget* gpu_render_target_create_2d(RendererGpu* gpu, int width, int height, PIXEL_FORMAT format,
                                                       size_t num_color_targets, bool depth_as_renderbuffer,
                                                       bool linear_filtering, bool clamp_to_edge, int msaa_samples,
                                                       bool mipmaps);
  virtual GpuRenderTarget* gpu_render_target_create_rb(RendererGpu* gpu, int width, int height, PIXEL_FORMAT format,
                                                       bool with_color, size_t num_color_targets, bool with_depth,
                                                       int msaa_samples);
  virtual GpuRenderTarget* gpu_render_target_create_rect(RendererGpu* gpu, int width, int height, PIXEL_FORMAT format,
                                                         size_t num_color_targets, bool depth_as_renderbuffer,
                                                         bool linear_filtering, bool clamp_to_edge, int msaa_samples);
  virtual GpuRenderTarget* gpu_render_target_create_cube(RendererGpu* gpu, int size, PIXEL_FORMAT format,
                                                         bool with_color, int depth_kind, bool linear_filtering,
                                                         bool clamp_to_edge);
  virtual GpuRenderTarget* gpu_render_target_create_depth_2d(RendererGpu* gpu, int width, int height,
                                                             bool linear_filtering, bool clamp_to_edge);
  virtual GpuRenderTarget* gpu_render_target_create_depth_rect(RendererGpu* gpu, int width, int height,
                                                               bool linear_filtering, bool clamp_to_edge);
  virtual GpuRenderTarget* gpu_render_target_create_2d_array(RendererGpu* gpu, size_t num_layers, bool with_color,
                                                             int width, int height, PIXEL_FORMAT format, int depth_kind,
                                                             bool linear_filtering, bool clamp_to_edge);

  // --- Render-target initialisers and release. The API's share of creating and killing a target. `release` accepts
  // null.
  virtual int gpu_render_target_release(RendererGpu* gpu, GpuRenderTarget* target) = 0;
  virtual int gpu_render_target_initialize_rb(RendererGpu* gpu, GpuRenderTarget* target, int width, int height,
                                              PIXEL_FORMAT format, bool use_color, size_t color_count, bool use_depth,
                                              int samples) = 0;
  virtual int gpu_render_target_initialize_2d(RendererGpu* gpu, GpuRenderTarget* target, int width, int height,
                                              PIXEL_FORMAT format, size_t color_count, bool depth_renderbuffer,
                                              bool linear, bool clamp, int samples, bool mipmaps) = 0;
  virtual int gpu_render_target_initialize_rect(RendererGpu* gpu, GpuRenderTarget* target, int width, int height,
                                                PIXEL_FORMAT format, size_t color_count, bool depth_renderbuffer,
                                                bool linear, bool clamp, int samples) = 0;
  virtual int gpu_render_target_initialize_cube(RendererGpu* gpu, GpuRenderTarget* target, int size,
                                                PIXEL_FORMAT format, bool use_color, int depth_kind, bool linear,
                                                bool clamp) = 0;
  virtual int gpu_render_target_initialize_depth_2d(RendererGpu* gpu, GpuRenderTarget* target, int width, int height,
                                                    bool linear, bool clamp) = 0;
  virtual int gpu_render_target_initialize_depth_rect(RendererGpu* gpu, GpuRenderTarget* target, int width, int height,
                                                      bool linear_filtering, bool clamp_to_edge) = 0;
  virtual int gpu_render_target_initialize_texture_2d_array(RendererGpu* gpu, GpuRenderTarget* target, size_t layers,
                                                            bool attach_all_layers, int width, int height,
                                                            PIXEL_FORMAT format, int depth_kind, bool linear,
                                                            bool clamp) = 0;

  // --- Render-target use. Binds nest: unbinding returns to the target bound before, or to the window.
  virtual int gpu_render_target_bind(GpuRenderTarget* target) = 0;
  virtual int gpu_render_target_bind_v2(GpuRenderTarget* target, unsigned frame_index) = 0;
  virtual int gpu_render_target_unbind(GpuRenderTarget* target) = 0;
  virtual int gpu_render_target_unbind_v2(GpuRenderTarget* target, unsigned frame_index) = 0;
  virtual void gpu_render_target_bind_color_tex(GpuRenderTarget* target, int index, size_t unit) = 0;
  virtual void gpu_render_target_bind_depth_tex(GpuRenderTarget* target, size_t unit) = 0;
  virtual void gpu_render_target_bind_color_cubemap(GpuRenderTarget* target, size_t unit) = 0;
  virtual void gpu_render_target_bind_depth_cubemap(GpuRenderTarget* target, size_t unit) = 0;
  virtual int gpu_render_target_texture_2d_array_set_draw_layer(GpuRenderTarget* target, size_t layer) = 0;
  virtual int gpu_render_target_cubemap_set_draw_face(GpuRenderTarget* target, CUBEMAP_FACE face) = 0;
  virtual int gpu_render_target_clear_color_buffer(GpuRenderTarget* target, int index, float r, float g, float b,
                                                   float a) = 0;
  virtual int gpu_render_target_clear_depth_buffer(GpuRenderTarget* target, float depth) = 0;
  virtual int gpu_render_target_resize(GpuRenderTarget* target, int width, int height) = 0;
  virtual int gpu_render_target_read_color_pixmap_rgb_u8(GpuRenderTarget* target, unsigned char* buffer) = 0;
  virtual int gpu_render_target_read_color_pixmap_rgba_u8(GpuRenderTarget* target, unsigned char* buffer) = 0;
  virtual int gpu_render_target_apply_cmaa_intel() = 0;

  // --- Framebuffer objects. By GL name; OpenGL only.
  virtual void fbo_bind(unsigned fbo) = 0;
  virtual int fbo_get_current_bound() = 0;
  virtual int fbo_copy_color_buffer(unsigned src, unsigned dst, int width, int height, size_t index) = 0;
  virtual int fbo_copy_color_buffer_to_bound_fbo(unsigned src, int width, int height, size_t index) = 0;
  virtual int fbo_blit(unsigned src, int sx0, int sy0, int sx1, int sy1, unsigned dst, int dx0, int dy0, int dx1,
                       int dy1, bool color, bool depth) = 0;
  virtual int fbo_blit_v2(unsigned src, int sx0, int sy0, int sx1, int sy1, unsigned dst, int dx0, int dy0, int dx1,
                          int dy1, bool color, bool depth, size_t read_index, size_t draw_index) = 0;
  virtual int fbo_resolve_multisampling(unsigned src, int w, int h, unsigned dst, int w2, int h2) = 0;
  virtual int fbo_resolve_multisampling_v2(unsigned src, int w, int h, unsigned dst, int w2, int h2, bool color,
                                           bool depth) = 0;
  virtual int fbo_resolve_multisampling_v3(unsigned src, int w, int h, unsigned dst, int w2, int h2, bool color,
                                           bool depth, size_t read_index, size_t draw_index) = 0;

  // --- Information and capabilities. Memory figures are in kilobytes.
  virtual int init_debug_callback(void* callback, void* user_param) = 0;
  virtual int get_opengl_error(bool verbose, const char* context) = 0;
  virtual const char* opengl_error_code_to_str(int code) = 0;
  virtual const char* get_renderer_model() = 0;
  virtual const char* get_renderer_vendor() = 0;
  virtual const char* get_shading_language_version() = 0;
  virtual const char* get_renderer_gl_extensions_raw_string() = 0;
  virtual const char* get_api_version() = 0;
  virtual int is_opengl_es() = 0;
  virtual int get_opengl_version(int* major, int* minor) = 0;
  virtual int is_opengl_version_supported(int major, int minor) = 0;
  virtual int get_api_version_major() = 0;
  virtual int get_api_version_minor() = 0;
  virtual int check_gl_extension(const char* name) = 0;
  virtual int get_render_state_1i(const char* name, int* value);
  virtual int get_max_texture_units() = 0;
  virtual int get_max_texture_size() = 0;
  virtual int get_active_texture_binding(size_t unit) = 0;
  virtual int get_active_gpu_program() = 0;
  virtual int is_geometry_instancing_supported() = 0;
  virtual float get_max_texture_anisotropy() = 0;
  virtual size_t capability_get_num() = 0;
  virtual const char* capability_get_name(size_t index) = 0;
  virtual int capability_is_registered(const char* name) = 0;
  virtual int capability_get_4i(const char* name, int* x, int* y, int* z, int* w) = 0;
  virtual void gl_get_integerv_1i(int pname, int* out) = 0;
  virtual void gl_get_integerv_4i(int pname, int* o0, int* o1, int* o2, int* o3) = 0;
  virtual void gl_get_integeri_1i(int pname, int index, int* out) = 0;
  virtual int get_gpu_memory_dedicated_vidmem_kb_nv() = 0;
  virtual int get_gpu_memory_total_available_kb_nv() = 0;
  virtual int get_gpu_memory_current_available_kb_nv() = 0;
  virtual int get_gpu_memory_usage_kb_nv() = 0;
  virtual int get_num_gpus_amd() = 0;
  virtual int get_gpu_memory_total_available_kb_amd(size_t gpu) = 0;
  virtual int get_gpu_total_physical_memory_amd() = 0;
  virtual int get_gpu_memory_usage_kb_amd() = 0;
  virtual int get_gpu_free_texture_memory_amd() = 0;
  virtual int get_gpu_free_vbo_memory_amd() = 0;
  virtual int get_gpu_free_renderbuffer_memory_amd() = 0;

  // --- Clears and framebuffer read-back.
  virtual void clear_color_buffer(float r, float g, float b, float a) = 0;
  virtual void clear_color_buffer(const vec4& color) = 0;
  virtual void clear_depth_buffer(float depth) = 0;
  virtual void clear_stencil_buffer(int stencil) = 0;
  virtual void clear_color_depth_buffers(float r, float g, float b, float a, float depth) = 0;
  virtual void clear_color_depth_buffers(const vec4& color, float depth) = 0;
  virtual void clear_color_depth_stencil_buffers(float r, float g, float b, float a, float depth, int stencil) = 0;
  virtual void get_color_buffer_size(int* size, int* width, int* height) = 0;
  virtual void get_color_buffer(unsigned char* pixels) = 0;
  virtual void get_color_buffer_v2(unsigned char* pixels, int x, int y, int width, int height) = 0;

  // --- Matrices, viewport and fixed state. The `rasterizer_set_` operations only record, and `rasterizer_apply_state`
  // applies; the depth bias acts at once.
  virtual void set_projection_matrix(const mat4& matrix, bool upload) = 0;
  virtual const mat4* get_projection_matrix() = 0;
  virtual void set_view_matrix(const mat4& matrix, bool upload) = 0;
  virtual const mat4* get_view_matrix() = 0;
  /// `projection × view`, computed again only when one of the two is no longer what it was at the last call. Inline
  /// for the renderer's own camera while it stays as it was, which is what every object drawn asks for.
  const mat4& view_projection(const mat4& projection, const mat4& view) {
    if (&projection == tracked_projection_ && &view == tracked_view_ && view_projection_.camera == camera_changes_)
        [[likely]] {
      return view_projection_.product;
    }
    return compute_view_projection(projection, view);
  }
  virtual void set_viewport(RendererGpu* gpu, int x, int y, int width, int height) = 0;
  virtual void get_viewport(RendererGpu* gpu, int* x, int* y, int* width, int* height) = 0;
  virtual int* get_viewport_ptr(RendererGpu* gpu) = 0;
  virtual void set_scissor(RendererGpu* gpu, int x, int y, int width, int height) = 0;
  virtual void set_scissor_state(bool on) = 0;
  virtual void set_viewport_scissor(RendererGpu* gpu, int x, int y, int width, int height) = 0;
  virtual void set_color_buffer_writing_state(bool on) = 0;
  virtual void set_color_mask(unsigned char r, unsigned char g, unsigned char b, unsigned char a) = 0;
  virtual void set_clip_control(RENDERER_CLIP_CONTROL_ORIGIN origin, RENDERER_CLIP_CONTROL_DEPTH_MODE depth_mode) = 0;
  virtual void set_depth_range_f(float near, float far) = 0;
  virtual void clear_depth_f(float depth) = 0;
  virtual void set_depth_bounds(float min, float max) = 0;
  virtual void set_depth_bounds_test_state(bool on) = 0;
  virtual void set_depth_test_state(bool on) = 0;
  virtual void set_depth_buffer_writing_state(bool on) = 0;
  virtual void set_depth_test_func(RENDERER_CMP_FUNC func) = 0;
  virtual void set_blend_state(bool on) = 0;
  virtual void set_blend_factors(RENDERER_BLEND_FACTOR src, RENDERER_BLEND_FACTOR dst) = 0;
  virtual void set_blend_equation(RENDERER_BLEND_EQUATION equation) = 0;
  virtual void set_blend_color(const vec4& color) = 0;
  virtual void rasterizer_set_cull_state(bool on) = 0;
  virtual void rasterizer_set_cull_face(RENDERER_POLYGON_FACE face) = 0;
  virtual void rasterizer_set_ccw(bool on) = 0;
  virtual void rasterizer_set_polygon_mode(RENDERER_POLYGON_FACE face, RENDERER_POLYGON_MODE mode) = 0;
  virtual void rasterizer_set_msaa_state(bool on) = 0;
  virtual void rasterizer_set_depth_bias(float factor, float units) = 0;
  virtual int rasterizer_apply_state() = 0;
  virtual void vk_set_polygon_mode(RendererGpu* gpu, RENDERER_POLYGON_FACE face, RENDERER_POLYGON_MODE mode) = 0;

  // --- Geometry buffers. `upload` is both allocations. Buffers are released only on the thread that allocated them.
  virtual int vertex_buffer_gcore_upload(RendererGpu* gpu, GeometryCore* geometry) = 0;
  virtual int vertex_buffer_gcore_update(GeometryCore* geometry) = 0;
  virtual int vertex_buffer_gcore_bind(GeometryCore* geometry) = 0;
  virtual int vertex_buffer_gcore_unbind(GeometryCore* geometry) = 0;
  virtual void vertex_buffer_gcore_draw(GeometryCore* geometry) = 0;
  virtual int vertex_buffer_gcore_kill(GeometryCore* geometry) = 0;
  virtual int vertex_buffer_gcore_alloc(RendererGpu* gpu, GeometryCore* geometry) = 0;
  virtual int index_buffer_gcore_alloc(RendererGpu* gpu, GeometryCore* geometry) = 0;
  virtual int index_buffer_gcore_update(GeometryCore* geometry) = 0;
  virtual void vertex_buffer_gcore_draw_slab(GeometrySlab* slab) = 0;

  // --- Raw vertex and storage buffers, barriers. By GL name; OpenGL only.
  virtual int vertex_buffer_create(size_t size, BUFFER_OBJECT_USAGE usage) = 0;
  virtual int vertex_buffer_kill(unsigned vbo) = 0;
  virtual void vertex_buffer_invalidate(unsigned vbo, size_t size, BUFFER_OBJECT_USAGE usage) = 0;
  virtual void* vertex_buffer_map(unsigned vbo) = 0;
  virtual void* vertex_buffer_map_range(unsigned vbo, size_t offset, size_t length) = 0;
  virtual void vertex_buffer_unmap(unsigned vbo) = 0;
  virtual void force_buffer_object_usage(BUFFER_OBJECT_USAGE vertex, BUFFER_OBJECT_USAGE index) = 0;
  virtual void vertex_buffer_enable_attribs(const VertexAttrib* attribs, size_t count) = 0;
  virtual void vertex_buffer_disable_attribs(const VertexAttrib* attribs, size_t count) = 0;
  virtual void force_shader_storage_buffer_object_usage(BUFFER_OBJECT_USAGE usage) = 0;
  virtual int shader_storage_buffer_create(size_t size, BUFFER_OBJECT_USAGE usage, const void* initial_data) = 0;
  virtual int shader_storage_buffer_kill(unsigned buffer) = 0;
  virtual void* shader_storage_buffer_map(unsigned buffer) = 0;
  virtual void* shader_storage_buffer_map_range(unsigned buffer, size_t offset, size_t length) = 0;
  virtual void shader_storage_buffer_unmap(unsigned buffer) = 0;
  virtual void shader_storage_buffer_bind(unsigned buffer) = 0;
  virtual void shader_storage_buffer_bind_base(unsigned buffer, unsigned index) = 0;
  virtual void memory_barrier(unsigned bits) = 0;
  virtual void memory_barrier_v2(unsigned mask) = 0;
  virtual int memory_barrier_mask_from_str(const char* text) = 0;

  // --- GPU programs. OpenGL compiles and binds them; Vulkan takes shader modules and pipeline states instead.
  virtual int gpu_program_create_empty(GpuProgramData* program) = 0;
  virtual int gpu_program_kill(GpuProgramData* program) = 0;
  virtual int gpu_program_load_shader_from_memory(GpuProgramData* program, GPU_SHADER_TYPE stage, const char* text,
                                                  size_t length) = 0;
  virtual int gpu_program_load_spirv_shader_from_memory(GpuProgramData* program, GPU_SHADER_TYPE stage,
                                                        const unsigned char* module, size_t size) = 0;
  virtual int gpu_program_activate(GpuProgramData* program) = 0;
  virtual int gpu_program_deactivate(GpuProgramData* program) = 0;
  virtual GpuProgramData* gpu_program_get_active_program() = 0;
  virtual int gpu_program_update_core_vertex_attrib_locations(GpuProgramData* program) = 0;
  virtual int gpu_program_update_instancing_vertex_attrib_locations(GpuProgramData* program) = 0;
  virtual int gpu_program_link(GpuProgramData* program) = 0;
  virtual int gpu_program_bind(GpuProgramData* program) = 0;
  virtual int gpu_program_unbind(GpuProgramData* program) = 0;
  virtual int gpu_program_set_max_compiler_threads(unsigned n) = 0;
  virtual int gpu_program_get_validate_status(GpuProgramData* program) = 0;
  virtual int gpu_program_run_compute(GpuProgramData* program, unsigned x, unsigned y, unsigned z) = 0;
  virtual int gpu_program_run_compute_group_size(GpuProgramData* program, unsigned x, unsigned y, unsigned z,
                                                 unsigned size_x, unsigned size_y, unsigned size_z) = 0;
  /// `refused`, where given, is set when the text was refused before the driver saw it, the log saying why.
  virtual int gpu_program_get_shader_compile_status(GPU_SHADER_TYPE stage, const char* text, char* log_out,
                                                    size_t log_size, bool* refused) = 0;
  virtual int gpu_program_recreate_program(GpuProgramData* program) = 0;
  virtual int gpu_program_update_shader(GpuProgramData* program, GPU_SHADER_TYPE stage, const char* text,
                                        size_t length) = 0;
  virtual int gpu_program_get_vertex_attrib_location(GpuProgramData* program, const char* name) = 0;
  virtual int gpu_program_bind_vertex_attrib_location(GpuProgramData* program, const char* name, int location) = 0;
  virtual int gpu_program_get_uniform_location(GpuProgramData* program, const char* name) = 0;

  // --- Uniforms. By name, or by location in the bound program. OpenGL only.
  virtual void gpu_program_set_uniform_1i(GpuProgramData* program, const char* name, int x) = 0;
  virtual void gpu_program_set_uniform_1f(GpuProgramData* program, const char* name, float x) = 0;
  virtual void gpu_program_set_uniform_2i(GpuProgramData* program, const char* name, int x, int y) = 0;
  virtual void gpu_program_set_uniform_2f(GpuProgramData* program, const char* name, float x, float y) = 0;
  virtual void gpu_program_set_uniform_3i(GpuProgramData* program, const char* name, int x, int y, int z) = 0;
  virtual void gpu_program_set_uniform_3f(GpuProgramData* program, const char* name, float x, float y, float z) = 0;
  virtual void gpu_program_set_uniform_4i(GpuProgramData* program, const char* name, int x, int y, int z, int w) = 0;
  virtual void gpu_program_set_uniform_1iv(GpuProgramData* program, const char* name, const int* values, int count) = 0;
  virtual void gpu_program_set_uniform_2iv(GpuProgramData* program, const char* name, const int* values, int count) = 0;
  virtual void gpu_program_set_uniform_3iv(GpuProgramData* program, const char* name, const int* values, int count) = 0;
  virtual void gpu_program_set_uniform_4iv(GpuProgramData* program, const char* name, const int* values, int count) = 0;
  virtual void gpu_program_set_uniform_4f(GpuProgramData* program, const char* name, float x, float y, float z,
                                          float w) = 0;
  virtual void gpu_program_set_uniform_1fv(GpuProgramData* program, const char* name, const float* values,
                                           int count) = 0;
  virtual void gpu_program_set_uniform_2fv(GpuProgramData* program, const char* name, const vec2* values,
                                           int count) = 0;
  virtual void gpu_program_set_uniform_3fv(GpuProgramData* program, const char* name, const vec3* values,
                                           int count) = 0;
  virtual void gpu_program_set_uniform_4fv(GpuProgramData* program, const char* name, const vec4* values,
                                           int count) = 0;
  virtual void gpu_program_set_uniform_1dv(GpuProgramData* program, const char* name, const double* values,
                                           int count) = 0;
  virtual void gpu_program_set_uniform_2dv(GpuProgramData* program, const char* name, const double* values,
                                           int count) = 0;
  virtual void gpu_program_set_uniform_3dv(GpuProgramData* program, const char* name, const double* values,
                                           int count) = 0;
  virtual void gpu_program_set_uniform_4dv(GpuProgramData* program, const char* name, const double* values,
                                           int count) = 0;
  virtual void gpu_program_set_uniform_3x3fv(GpuProgramData* program, const char* name, const float* values,
                                             int count) = 0;
  virtual void gpu_program_set_uniform_4x4fv(GpuProgramData* program, const char* name, const float* values,
                                             int count) = 0;
  virtual void gpu_program_set_uniform_1i_loc(int location, int x) = 0;
  virtual void gpu_program_set_uniform_1f_loc(int location, float x) = 0;
  virtual void gpu_program_set_uniform_2i_loc(int location, int x, int y) = 0;
  virtual void gpu_program_set_uniform_2f_loc(int location, float x, float y) = 0;
  virtual void gpu_program_set_uniform_3i_loc(int location, int x, int y, int z) = 0;
  virtual void gpu_program_set_uniform_3f(int location, float x, float y, float z) = 0;
  virtual void gpu_program_set_uniform_4i_loc(int location, int x, int y, int z, int w) = 0;
  virtual void gpu_program_set_uniform_4f_loc(int location, float x, float y, float z, float w) = 0;
  virtual void gpu_program_set_uniform_4fv_loc(int location, const vec4* values, int count) = 0;
  virtual void gpu_program_set_uniform_3x3fv_loc(int location, const float* values, int count) = 0;
  virtual void gpu_program_set_uniform_4x4fv_loc(int location, const float* values, int count) = 0;
  virtual void gpu_program_set_uniform_1ui64(GpuProgramData* program, const char* name, uint64_t x) = 0;
  virtual void gpu_program_set_uniform_1ui64v(GpuProgramData* program, const char* name, const uint64_t* values,
                                              int count) = 0;
  virtual void gpu_program_set_uniform_ui64_loc(int location, uint64_t x) = 0;
  virtual void gpu_program_set_uniform_ui64v_loc(int location, size_t count, const uint64_t* values) = 0;
  virtual void gpu_program_set_uniform_1ui(GpuProgramData* program, const char* name, unsigned x) = 0;
  virtual void gpu_program_set_uniform_2ui(GpuProgramData* program, const char* name, unsigned x, unsigned y) = 0;
  virtual void gpu_program_set_uniform_3ui(GpuProgramData* program, const char* name, unsigned x, unsigned y,
                                           unsigned z) = 0;
  virtual void gpu_program_set_uniform_4ui(GpuProgramData* program, const char* name, unsigned x, unsigned y,
                                           unsigned z, unsigned w) = 0;
  virtual void gpu_program_set_uniform_1d(GpuProgramData* program, const char* name, double x) = 0;
  virtual void gpu_program_set_uniform_2d(GpuProgramData* program, const char* name, double x, double y) = 0;
  virtual void gpu_program_set_uniform_3d(GpuProgramData* program, const char* name, double x, double y, double z) = 0;
  virtual void gpu_program_set_uniform_4d(GpuProgramData* program, const char* name, double x, double y, double z,
                                          double w) = 0;

  // --- Uniform blocks, storage blocks and logs. OpenGL only. A log text is valid until the next query of its kind.
  virtual int gpu_program_get_uniform_block_size(GpuProgramData* program, const char* name, unsigned index) = 0;
  virtual int gpu_program_get_uniform_block_index(GpuProgramData* program, const char* name) = 0;
  virtual int gpu_program_set_uniform_block_binding(GpuProgramData* program, unsigned index, unsigned binding) = 0;
  virtual int gpu_program_get_uniform_sizes_and_offsets(GpuProgramData* program, const char* const* names, size_t count,
                                                        int* sizes, int* offsets) = 0;
  virtual int gpu_program_get_uniform_array_strides(GpuProgramData* program, const char* const* names, size_t count,
                                                    int* strides) = 0;
  virtual int gpu_program_set_shader_storage_block_binding(GpuProgramData* program, unsigned index,
                                                           unsigned binding) = 0;
  virtual int gpu_program_get_shader_storage_block_index(GpuProgramData* program, const char* name) = 0;
  /// The upload of the values that wait in the program's record, and the settling of their locations that it starts
  /// with. The caller holds the record's uniform lock, taken with GpuProgramData::lock_uniforms_for_upload(), which
  /// links the program first where that is due: these do not link, and give 0 for a program that is not linked.
  virtual int gpu_program_bind_uniforms(GpuProgramData* program) = 0;
  virtual int gpu_program_optimize(GpuProgramData* program) = 0;
  virtual const char* gpu_program_get_shader_info_log(GpuProgramData* program, GPU_SHADER_TYPE stage) = 0;
  virtual const char* gpu_program_get_info_log(GpuProgramData* program) = 0;
  virtual void gl_gpu_program_bind(unsigned gl_program) = 0;
  virtual int gl_gpu_program_get_current() = 0;

  // --- Textures. Texture units count from 0. The `gl_` and `_rt` operations take GL names.
  virtual int reset_all_texture_units() = 0;
  virtual int reset_texture_unit(size_t unit) = 0;
  virtual int texture_bind(TextureData* texture, size_t unit) = 0;
  virtual int texture_activate(TextureData* texture, size_t unit) = 0;
  virtual int texture_activate_cube_rt(unsigned gl_id, size_t unit) = 0;
  virtual int texture_activate_rt(unsigned gl_id, size_t unit) = 0;
  virtual int texture_activate_rt_ms(unsigned gl_id, size_t unit) = 0;
  virtual int texture_activate_rect_rt(unsigned gl_id, size_t unit) = 0;
  virtual int texture_activate_rt_2d_array(unsigned gl_id, size_t unit) = 0;
  virtual int texture_load(RendererGpu* gpu, TextureData* texture, size_t unit) = 0;
  virtual int texture_unload(TextureData* texture) = 0;
  virtual int texture_1d_load(TextureData* texture, size_t unit) = 0;
  virtual int texture_1d_update(TextureData* texture, int x, int width) = 0;
  virtual int texture_2d_load(RendererGpu* gpu, TextureData* texture, size_t unit) = 0;
  virtual int texture_2d_update(TextureData* texture, int a, int b, int width, int height, bool refill_buffer) = 0;
  virtual int texture_2d_update_pixmap(TextureData* texture, int a, int b, int width, int height, PIXEL_FORMAT format,
                                       const void* pixels) = 0;
  virtual int texture_cube_load(TextureData* texture, size_t unit) = 0;
  virtual int texture_cube_update(TextureData* texture) = 0;
  virtual void set_texture_anisotropy(TextureData* texture, float value) = 0;
  virtual void set_texture_addressing_mode(TextureData* texture, SAMPLER_ADDRESSING_MODE addressing) = 0;
  virtual void set_texture_filtering_mode(TextureData* texture, SAMPLER_FILTERING_MODE filtering) = 0;
  virtual int texture_2d_read_pixmap_rgb_u8(TextureData* texture) = 0;
  virtual int texture_2d_read_pixmap_rgba_u8(TextureData* texture) = 0;
  virtual int texture_2d_read_sub_pixmap(TextureData* source, TextureData* destination, int x, int y, int width,
                                         int height) = 0;
  virtual size_t texture_2d_update_gpu_mem_size(TextureData* texture) = 0;
  virtual void set_texture1d_state(bool on) = 0;
  virtual void set_texture2d_state(bool on) = 0;
  virtual void set_texture3d_state(bool on) = 0;
  virtual void set_texture_cube_state(bool on) = 0;
  virtual void set_texture_state(TextureData* texture, bool on) = 0;
  virtual void gl_texture_kill(unsigned gl_id) = 0;
  virtual int gl_texture_2d_rectangle_create(size_t width, size_t height, PIXEL_FORMAT format, bool linear_filtering,
                                             bool clamp_to_edge, const void* pixels) = 0;
  virtual int gl_texture_2d_create(size_t width, size_t height, PIXEL_FORMAT format, bool compressed, bool mipmaps,
                                   const void* pixels) = 0;
  virtual void gl_texture_2d_bind(unsigned gl_id, size_t unit) = 0;
  virtual void gl_texture_2d_rectangle_bind(unsigned gl_id, size_t unit) = 0;
  virtual int image_texture_bind(TextureData* texture, size_t unit, DATA_ACCESS_TYPE access) = 0;
  virtual int bindless_texture_make_resident(TextureData* texture) = 0;
  virtual int bindless_texture_make_non_resident(TextureData* texture) = 0;

  // --- Bitmap fonts. No renderer draws them.
  virtual int font_bitmap_windows_create(FontData* font) = 0;
  virtual int font_bitmap_windows_kill(FontData* font) = 0;
  virtual int font_bitmap_windows_render(FontData* font, int x, int y, float r, float g, float b, float a,
                                         const char* text, size_t length) = 0;
  virtual int font_bitmap_windows_render_3d(FontData* font, float x, float y, float z, float r, float g, float b,
                                            float a, const char* text, size_t length) = 0;
  virtual int font_bitmap_windows_render_prepare(FontData* font, int x, int y, float r, float g, float b, float a,
                                                 const char* text, size_t length) = 0;
  virtual int font_bitmap_windows_render_draw(FontData* font, int x, int y, float r, float g, float b, float a,
                                              const char* text, size_t length) = 0;
  virtual int font_bitmap_windows_render_finish(FontData* font, int x, int y, float r, float g, float b, float a,
                                                const char* text, size_t length) = 0;
  virtual int font_bitmap_linux_render(FontData* font, int x, int y, float r, float g, float b, float a,
                                       const char* text, size_t length) = 0;
  virtual int font_bitmap_linux_render_3d(FontData* font, float x, float y, float z, float r, float g, float b, float a,
                                          const char* text, size_t length) = 0;

  // --- Legacy pipeline operations. OpenGL only. States are named as GL names them ("GL_CLIP_DISTANCE0").
  virtual void finish_pipeline() = 0;
  virtual void flush_pipeline() = 0;
  virtual void push_all_attribs() = 0;
  virtual void pop_all_attribs() = 0;
  virtual void enable_state(const char* name) = 0;
  virtual void disable_state(const char* name) = 0;
  virtual void gl2_matrix_load(const float* projection, const float* view, const float* model,
                               const float* texture) = 0;
  virtual void gl2_matrix_load_identity(bool projection, bool modelview, bool texture) = 0;
  virtual void vertex_pool_memory_barriers() = 0;
  virtual void set_line_width(float width) = 0;
  virtual void set_line_stipple(int factor, unsigned short pattern) = 0;
  virtual void render_line(const vec4& p0, const vec4& c0, const vec4& p1, const vec4& c1) = 0;
  virtual void render_triangle_gl2(const vec4& p0, const vec4& p1, const vec4& p2, const vec4& c0, const vec4& c1,
                                   const vec4& c2);

  // --- Fixed-function lights and materials. OpenGL only.
  virtual void light_set_colors(unsigned index, const vec4& ambient, const vec4& diffuse, const vec4& specular) = 0;
  virtual void light_set_ambient(unsigned index, const vec4& color) = 0;
  virtual void light_set_diffuse(unsigned index, const vec4& color) = 0;
  virtual void light_set_specular(unsigned index, const vec4& color) = 0;
  virtual void light_set_position(unsigned index, const vec4& position) = 0;
  virtual void light_model_double_side(bool on) = 0;
  virtual void material_set_colors(const vec4& ambient, const vec4& diffuse, const vec4& specular, float shininess) = 0;
  virtual void material_set_ambient(const vec4& color, RENDERER_POLYGON_FACE face) = 0;
  virtual void material_set_diffuse(const vec4& color, RENDERER_POLYGON_FACE face) = 0;
  virtual void material_set_specular(const vec4& color, RENDERER_POLYGON_FACE face) = 0;
  virtual void material_set_shininess(float value) = 0;
  virtual void set_depth_bias_factors(float factor, float units) = 0;
  virtual void set_depth_bias_state(bool on) = 0;

  // --- Shadow mapping. OpenGL only.
  virtual void shadow_mapping_prepare_light_pass(GpuRenderTarget* target, unsigned unit, const mat4& light_projection,
                                                 const mat4& light_view, GpuProgramData* program) = 0;
  virtual void shadow_mapping_finish_light_pass(GpuRenderTarget* target, unsigned unit) = 0;
  virtual void shadow_mapping_enable_zpass_states() = 0;
  virtual void shadow_mapping_disable_zpass_states() = 0;
  virtual void shadow_mapping_enable_zpass_states_v2(int cull_mode) = 0;
  virtual void shadow_mapping_disable_zpass_states_v2(int cull_mode) = 0;
  virtual void shadow_map_bind(GpuRenderTarget* target, unsigned unit) = 0;
  virtual void shadow_map_unbind(GpuRenderTarget* target, unsigned unit) = 0;

  // --- Vendor properties.
  virtual void conservative_rasterization_get_properties_nv(int* x_bits, int* y_bits, int* max_bias_bits) = 0;
  virtual void conservative_rasterization_set_sub_pixel_precision_bias_nv(int x_bits, int y_bits) = 0;
  virtual void shader_thread_group_get_properties_nv(int* warp_size, int* warps_per_sm, int* sm_count) = 0;
  virtual int vk_shader_core_properties_amd_get_value(RendererGpu* gpu, const char* name, unsigned* value) = 0;
  virtual int vk_driver_properties_khr_get_value(RendererGpu* gpu, const char* name, int* value, char* text) = 0;

  // --- GPU buffers. Sizes and offsets are in bytes. Access texts use GL's names ("GL_READ_WRITE", "GL_MAP_READ_BIT").
  virtual int gpu_buffer_alloc(RendererGpu* gpu, GpuBufferData* buffer, GPU_BUFFER_TYPE type, BUFFER_OBJECT_USAGE usage,
                               unsigned size, const void* initial_data) = 0;
  virtual int gpu_buffer_free(GpuBufferData* buffer) = 0;
  virtual int gpu_buffer_sub_data_write(GpuBufferData* buffer, size_t offset, size_t size, const void* source) = 0;
  virtual int gpu_buffer_sub_data_read(GpuBufferData* buffer, size_t offset, size_t size, void* destination) = 0;
  virtual int gpu_buffer_copy(GpuBufferData* source, GpuBufferData* destination, size_t source_offset,
                              size_t destination_offset, size_t size) = 0;
  virtual int gpu_buffer_set_global_usage(GPU_BUFFER_TYPE type, BUFFER_OBJECT_USAGE usage) = 0;
  virtual int gpu_buffer_get_global_usage(GPU_BUFFER_TYPE type) = 0;
  virtual void gpu_buffer_bind_vao(GpuBufferData* buffer) = 0;
  virtual void gpu_buffer_unbind_vao(GpuBufferData* buffer) = 0;
  virtual void gpu_buffer_bind(GpuBufferData* buffer) = 0;
  virtual void gpu_buffer_unbind(GpuBufferData* buffer) = 0;
  virtual void* gpu_buffer_map(GpuBufferData* buffer, const char* access) = 0;
  virtual void* gpu_buffer_map_range(GpuBufferData* buffer, size_t offset, size_t length, const char* access_bits) = 0;
  virtual void gpu_buffer_flush_mapped_range(GpuBufferData* buffer, size_t offset, size_t length) = 0;
  virtual void gpu_buffer_unmap(GpuBufferData* buffer) = 0;
  virtual void gpu_buffer_bind_base(GpuBufferData* buffer, unsigned index) = 0;
  virtual void gpu_buffer_bind_range(GpuBufferData* buffer, unsigned index, int offset, unsigned size) = 0;
  virtual int uniform_buffer_alloc(GpuBufferData* buffer, BUFFER_OBJECT_USAGE usage, GpuProgramData* program,
                                   const char* block_name, const void* initial_data) = 0;
  virtual int uniform_buffer_alloc_v2(GpuBufferData* buffer, BUFFER_OBJECT_USAGE usage, GpuProgramData* program,
                                      unsigned block_index, const void* initial_data) = 0;
  virtual int shader_storage_buffer_alloc(GpuBufferData* buffer, BUFFER_OBJECT_USAGE usage, unsigned size,
                                          const void* initial_data) = 0;
  virtual int atomic_counter_set_value(GpuBufferData* buffer, size_t counter_index, unsigned value) = 0;
  virtual int atomic_counter_get_value(GpuBufferData* buffer, size_t counter_index, unsigned* value) = 0;

  // --- Queries and GPU timers. OpenGL only. `gpu_timer_read` gives nanoseconds and deletes the timer.
  virtual unsigned query_create() = 0;
  virtual void query_kill(unsigned id) = 0;
  virtual int query_start(unsigned id, const char* target) = 0;
  virtual int query_stop(unsigned id, const char* target) = 0;
  virtual int query_is_available(unsigned id) = 0;
  virtual int query_get(unsigned id) = 0;
  virtual unsigned gpu_timer_begin() = 0;
  virtual void gpu_timer_end(unsigned id) = 0;
  virtual unsigned gpu_timer_read(unsigned id) = 0;
  virtual int enable_all_gpu_bugfixes(const char* gpu_name, bool on) = 0;

  // --- ImGui back end.
  virtual int imgui_initialize(RenderWindow* window) = 0;
  virtual int imgui_terminate() = 0;
  virtual void imgui_build_fonts_texture() = 0;

  // --- On-screen-display overlay. No renderer draws it.
  virtual int evga_osd_init(GpuCommandList* list, const char* font_name, float size) = 0;
  virtual int evga_osd_terminate() = 0;
  virtual void evga_osd_text_reset() = 0;
  virtual void evga_osd_text_2d(int x, int y, float r, float g, float b, float a, const char* text) = 0;
  virtual int evga_osd_draw_font(GpuCommandList* list, int width, int height) = 0;
  virtual int evga_osd_draw_triangle(GpuCommandList* list) = 0;

  // --- Raw OpenGL and GLX access. OpenGL only.
  virtual void texture_bind_gl(unsigned gl_id, size_t unit) = 0;
  virtual void vertex_buffer_bind_ibo_gl(unsigned buffer) = 0;
  virtual void vertex_buffer_bind_vbo_gl(unsigned buffer) = 0;
  virtual void vertex_buffer_bind_vao_gl(unsigned buffer) = 0;
  virtual int glx_get_server_num_extensions(RenderWindow* window) = 0;
  virtual const char* glx_get_server_extension(RenderWindow* window, size_t index) = 0;
  virtual int glx_get_client_num_extensions(RenderWindow* window) = 0;
  virtual const char* glx_get_client_extension(RenderWindow* window, size_t index) = 0;
  virtual void glx_get_renderer_info_int(int code, int* out) = 0;
  virtual void glx_get_renderer_info_str(int code, char* out) = 0;
  virtual void gl1_draw_rgb_triangle_v1() = 0;

  // --- Mesh tasks and ImGui drawing.
  virtual void draw_mesh_tasks(RendererGpu* gpu, unsigned first, unsigned count) = 0;
  virtual void imgui_render_draw_lists(void* draw_data) = 0;

  // --- Multisampling.
  virtual int get_msaa_samples();
  virtual int get_max_msaa_samples();

  // --- Texts judged ahead.
  /// Begins, on another thread, the checks that loading the GLSL `text` (up to its NUL) as `stage` makes with this
  /// renderer's limits, so that a load of the same text waits only for what they have not done by then; on the thread
  /// of the renderer's context. The ticket tells when they have ended; a load gives the same result either way. Here,
  /// a renderer that checks nothing ahead: an ended ticket.
  virtual GlslTicket gpu_program_judge_soon(GPU_SHADER_TYPE stage, const char* text);

 protected:
  /// For a renderer whose projection and view matrices live at these addresses and change only where it calls
  /// camera_changed(): view_projection() then knows them without comparing them.
  void track_camera(const mat4* projection, const mat4* view) {
    tracked_projection_ = projection;
    tracked_view_ = view;
    camera_changed();
  }
  void camera_changed() { ++camera_changes_; }

  bool init_detailed_info_ = false;
  bool gpu_features_info_ = false;

 private:
  struct RendererData {
    TVC_API3D api_type{};
    std::string api_name;
    std::vector<std::unique_ptr<GpuRenderTarget>> render_targets;
    GpuRenderTarget* current_render_target = nullptr;
    std::string options;
    int app_version[4] = {};
  };

  template <typename Initialize, typename... Arguments>
  GpuRenderTarget* create_render_target(Initialize initialize, RendererGpu* gpu, Arguments... arguments);

  struct ViewProjection {
    mat4 projection, view, product;
    bool known = false;
    /// The camera_changed() count when the product was made from the matrices of track_camera(); 0 otherwise.
    std::uint64_t camera = 0;
  };

  /// Cold: it runs once for each camera, view_projection() for every object drawn.
  [[gnu::noinline, gnu::cold]] const mat4& compute_view_projection(const mat4& projection, const mat4& view);

  RendererData data_;
  RenderWindow* current_window_ = nullptr;
  ViewProjection view_projection_;
  const mat4* tracked_projection_ = nullptr;
  const mat4* tracked_view_ = nullptr;
  std::uint64_t camera_changes_ = 1;
};

}  // namespace tvc
