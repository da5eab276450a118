#pragma once

#include "core/math/mat4.h"
#include "core/render/inert_renderer.h"
#include "plugins/vulkan2/records.h"

namespace tvc {
class GpuProgramConstantBuffer;
}

namespace tvc::vulkan {

/// The renderer interface on Vulkan. This class turns the interface's pointers and ids into the records of
/// records.h and checks them; the Vulkan work is done by the classes below it (device.h tells how they live).
///
/// Most operations read a null GPU as the current one. Without the GPU, its device or its window, an operation
/// gives its failure result.
class VulkanPLugin final : public InertRenderer {
 public:
  VulkanPLugin();
  ~VulkanPLugin() override;

  // Start, end and GPUs (plugin.cpp)
  int initialize() override;
  int terminate() override;
  void vulkan_enable_instance_layer(const char* name) override;
  void vulkan_enable_instance_extension(const char* name) override;
  void vulkan_enable_device_extension(const char* name, size_t gpu_index) override;
  void vk_initialize_all_gpus_at_init() override;
  int vk_initialize_all_gpus() override;
  int vk_terminate_all_gpus() override;
  int renderer_gpu_initialize(RendererGpu* gpu, RenderWindow* window) override;
  int renderer_gpu_cleanup(RendererGpu* gpu, RenderWindow*) override;
  int renderer_gpu_kill(RendererGpu* gpu) override;
  int wait_for_gpu(RendererGpu* gpu) override;

  // Questions about GPUs (gpu_queries.cpp)
  const char* get_renderer_model() override;
  int get_max_texture_size() override;
  const char* get_renderer_vendor() override;
  const char* get_api_version() override;
  size_t vk_instance_get_num_layers(size_t) override;
  const char* vk_instance_get_layer_name(size_t, size_t index) override;
  size_t vk_instance_get_num_extensions(size_t) override;
  const char* vk_instance_get_extension_name(size_t, size_t index) override;
  size_t vk_instance_get_num_gpus(size_t) override;
  const char* vk_gpu_get_name(size_t, size_t gpu) override;
  unsigned vk_gpu_get_vendor_id(size_t, size_t gpu) override;
  unsigned vk_gpu_get_device_id(size_t, size_t gpu) override;
  size_t vk_gpu_get_num_layers(size_t, size_t gpu) override;
  const char* vk_gpu_get_layer_name(size_t, size_t gpu, size_t index) override;
  size_t vk_gpu_get_num_extensions(size_t, size_t gpu) override;
  const char* vk_gpu_get_extension_name(size_t, size_t gpu, size_t index) override;
  size_t vk_gpu_get_num_memory_heaps(size_t, size_t gpu) override;
  unsigned vk_gpu_get_memory_heap_size(size_t, size_t gpu, size_t heap) override;
  int vk_gpu_get_api_version(size_t, size_t gpu, unsigned* raw, unsigned* major, unsigned* minor,
                             unsigned* patch) override;
  int vk_gpu_get_nvidia_driver_version(size_t, size_t gpu, unsigned* major, unsigned* minor, unsigned* secondary,
                                       unsigned* tertiary) override;
  const char* renderer_gpu_get_name(RendererGpu* gpu) override;
  unsigned renderer_gpu_get_vendor_id(RendererGpu* gpu) override;
  unsigned renderer_gpu_get_device_id(RendererGpu* gpu) override;
  int vk_gpu_properties_get_device_type(RendererGpu* gpu, unsigned* type) override;
  int vk_is_vulkan_version_supported(RendererGpu* gpu, unsigned major, unsigned minor) override;
  int vk_gpu_is_extension_supported(RendererGpu* gpu, const char* name) override;
  int vk_gpu_get_num_physical_device_features(RendererGpu* gpu, size_t* count) override;
  int vk_gpu_get_physical_device_feature_vulkan_version(RendererGpu* gpu, size_t index, unsigned* major,
                                                        unsigned* minor) override;
  int vk_gpu_get_physical_device_feature_value(RendererGpu* gpu, size_t index, unsigned* value) override;
  int vk_gpu_get_physical_device_feature_name(RendererGpu* gpu, size_t index, char* name) override;
  int vk_gpu_get_physical_device_feature_index(RendererGpu* gpu, const char* name, size_t* index) override;
  int vk_gpu_get_num_physical_device_limits(RendererGpu* gpu, size_t* count) override;
  int vk_gpu_get_physical_device_limit_type(RendererGpu* gpu, size_t index, int* type) override;
  int vk_gpu_get_physical_device_limit_name(RendererGpu* gpu, size_t index, char* name) override;
  int vk_gpu_get_physical_device_limit_index(RendererGpu* gpu, const char* name, size_t* index) override;
  int vk_gpu_get_physical_device_limit_3u32(RendererGpu* gpu, size_t index, unsigned* a, unsigned* b,
                                            unsigned* c) override;
  int vk_gpu_get_physical_device_limit_3s32(RendererGpu* gpu, size_t index, int* a, int* b, int* c) override;
  int vk_gpu_get_physical_device_limit_3f32(RendererGpu* gpu, size_t index, float* a, float* b, float* c) override;
  int vk_gpu_get_physical_device_limit_3u64(RendererGpu* gpu, size_t index, uint64_t* a, uint64_t* b,
                                            uint64_t* c) override;
  int vk_renderer_gpu_get_feature_state(RendererGpu* gpu, const char* name) override;
  int vk_renderer_gpu_get_limit_ui32(RendererGpu* gpu, const char* name) override;
  float vk_renderer_gpu_get_limit_f32(RendererGpu* gpu, const char* name) override;
  int vk_renderer_gpu_get_limit_4ui32(RendererGpu* gpu, const char* name, unsigned* out) override;
  int vk_renderer_gpu_get_limit_4f32(RendererGpu* gpu, const char* name, float* out) override;
  int vk_renderer_gpu_get_mesh_shader_properties_nv(RendererGpu* gpu, const char* name, unsigned* x, unsigned* y,
                                                    unsigned* z) override;
  int vk_renderer_gpu_get_properties_VK_EXT_pci_bus_info(RendererGpu* gpu, const char* name, unsigned* value) override;
  int vk_renderer_gpu_get_properties_VK_AMD_shader_core_properties(RendererGpu* gpu, const char* name,
                                                                   unsigned* value) override;
  int vk_shader_core_properties_amd_get_value(RendererGpu* gpu, const char* name, unsigned* value) override;
  int vk_renderer_gpu_get_properties_VK_KHR_driver_properties(RendererGpu* gpu, const char* name, unsigned* value,
                                                              char* text) override;
  int vk_driver_properties_khr_get_value(RendererGpu* gpu, const char* name, int* value, char* text) override;
  int vk_raytracing_get_property_value_nv(RendererGpu* gpu, const char* name, unsigned* value) override;
  int vk_raytracing_pipeline_get_property_value_khr_u32(RendererGpu* gpu, const char* name, unsigned* value) override;
  int vk_raytracing_acceleration_structure_get_property_value_khr_u64(RendererGpu* gpu, const char* name,
                                                                      uint64_t* value) override;
  int vk_raytracing_acceleration_structure_get_property_value_khr_u32(RendererGpu* gpu, const char* name,
                                                                      unsigned* value) override;

  // Windows and frames (windows.cpp)
  int render_window_initialize(RenderWindow* window, const RenderWindowData* data, RenderWindow*) override;
  int render_window_cleanup(RenderWindow* window) override;
  int render_window_reset(RendererGpu* gpu, RenderWindow* window) override;
  int render_frame_begin(RendererGpu* gpu, RenderWindow* window) override;
  int render_window_acquire_framebuffer(RendererGpu* gpu, RenderWindow* window) override;
  int render_frame_end(RendererGpu* gpu, RenderWindow* window) override;
  int render_window_display_framebuffer(RendererGpu* gpu, RenderWindow* window) override;
  int render_window_flip_framebuffer(RendererGpu* gpu, RenderWindow*) override;
  int vk_frame_command_buffer_begin(RendererGpu* gpu, bool command_buffer, bool render_pass,
                                    bool dynamic_rendering) override;
  int vk_frame_command_buffer_end(RendererGpu* gpu, bool command_buffer, bool render_pass,
                                  bool dynamic_rendering) override;
  unsigned vk_get_max_concurrent_frames() override;
  void vk_set_max_concurrent_frames(unsigned count) override;
  int vk_frame_get_current_frame_index(RendererGpu* gpu) override;
  int vk_frame_get_active_command_buffer_index(RendererGpu* gpu) override;
  void vk_frame_set_active_command_buffer_index(RendererGpu* gpu, int index) override;
  int vk_swapchain_get_buffer_count(RendererGpu* gpu) override;
  int vk_swapchain_get_current_buffer_index(RendererGpu* gpu) override;
  int vk_swapchain_get_reset_counter(RendererGpu* gpu) override;
  int vk_swapchain_resized(RendererGpu* gpu) override;
  int get_msaa_samples() override;
  int get_max_msaa_samples() override;
  void get_color_buffer_size(int* size, int* width, int* height) override;
  void get_color_buffer(unsigned char* pixels) override;
  void get_color_buffer_v2(unsigned char* pixels, int x, int y, int width, int height) override;

  // Command lists (command_lists.cpp)
  GpuCommandList* command_list_create(RendererGpu* gpu, int type) override;
  int command_list_init(GpuCommandList* list) override;
  int command_list_cleanup(GpuCommandList* list) override;
  int command_list_kill(GpuCommandList* list) override;
  int command_list_killall(RendererGpu* gpu) override;
  void command_list_set_current(RendererGpu* gpu, GpuCommandList* list) override;
  GpuCommandList* command_list_get_current(RendererGpu* gpu) override;
  GpuCommandList* command_list_get(int id) override;
  GpuCommandList* command_list_get_by_index(RendererGpu* gpu, size_t index) override;
  size_t command_list_get_num(RendererGpu* gpu) override;
  void command_list_set_swapchain_buffer_index(GpuCommandList* list, unsigned index) override;
  int command_list_open(GpuCommandList* list) override;
  int command_list_close(GpuCommandList* list) override;
  int vk_command_buffer_begin(GpuCommandList* list) override;
  int vk_command_buffer_end(GpuCommandList* list) override;
  int command_list_reset(GpuCommandList* list) override;
  int vk_command_buffer_submit(GpuCommandList* list) override;
  int command_list_execute(GpuCommandList* list) override;
  int render_pass_begin(GpuCommandList* list, bool secondary) override;
  int render_pass_begin_v2(GpuCommandList* list, unsigned image_index, bool secondary) override;
  int render_pass_begin_v3(GpuCommandList* list, const float* clear, unsigned image_index, bool secondary) override;
  int render_pass_end(GpuCommandList* list) override;
  int command_list_pipeline_barrier(GpuCommandList* list) override;
  int command_list_execute_secondary_cmd(GpuCommandList* primary, GpuCommandList* secondary) override;
  int command_list_execute_all_secondary_cmds(GpuCommandList* list) override;

  // Descriptor sets (descriptors.cpp)
  int descriptorset_create(RendererGpu* gpu) override;
  int descriptorset_kill(int set) override;
  int descriptorset_add_resource_gpu_buffer(int set, GpuBufferData* buffer, size_t binding, int stages) override;
  int descriptorset_update_resource_gpu_buffer(int set, size_t entry, GpuBufferData* buffer, size_t binding,
                                               int stages) override;
  int descriptorset_add_resource_vertex_buffer(int set, GeometryCore* geometry, size_t binding, int stages) override;
  int descriptorset_add_resource_index_buffer(int set, GeometryCore* geometry, size_t binding, int stages) override;
  void descriptorset_push_geometry_core(int set, GeometryCore* geometry) override;
  int descriptorset_add_all_geometry_cores_vertices(int set, size_t binding, int stages) override;
  int descriptorset_add_all_geometry_cores_indices(int set, size_t binding, int stages) override;
  int descriptorset_add_resource_texture(int set, TextureData* texture, TextureSampler* sampler, size_t binding,
                                         int stages) override;
  int descriptorset_update_resource_texture(int set, size_t entry, TextureData* texture, TextureSampler* sampler,
                                            size_t binding, int stages) override;
  int descriptorset_add_resource_texture_array(int set, TextureData** textures, size_t count, TextureSampler* sampler,
                                               size_t binding, int stages) override;
  int descriptorset_add_empty_texture_array(int set, unsigned count, size_t binding, int stages) override;
  int descriptorset_update_texture_array(int set, size_t entry, size_t element, TextureData* texture,
                                         TextureSampler* sampler) override;
  int descriptorset_add_resource_rt_color(int set, GpuRenderTarget* target, size_t color_index, TextureSampler* sampler,
                                          size_t binding, int stages) override;
  int descriptorset_update_resource_rt_color(int set, size_t entry, GpuRenderTarget* target, size_t color_index,
                                             TextureSampler* sampler, size_t binding, int stages) override;
  int descriptorset_add_resource_storage_image(int set, int storage_image, TextureData* texture,
                                               GpuRenderTarget* target, size_t color_index, size_t binding,
                                               int stages) override;
  int descriptorset_update_storage_image(int set, size_t entry, int storage_image, TextureData* texture,
                                         GpuRenderTarget* target, size_t color_index, size_t binding,
                                         int stages) override;
  int descriptorset_add_raytracing_storage_image(int set, size_t raytracing, size_t binding, int stages) override;
  int descriptorset_update_raytracing_storage_image(int set, size_t entry, size_t raytracing, size_t binding,
                                                    int stages) override;
  int descriptorset_add_raytracing_acceleration_structure(int set, size_t raytracing, size_t binding,
                                                          int stages) override;
  int descriptorset_add_push_constant_range(int set, size_t size, size_t offset, int stages) override;
  int descriptorset_build(int set) override;
  int descriptorset_update(int set) override;
  int descriptorset_bind(int set) override;
  int descriptorset_bind_raytracing(GpuCommandList* list, int set) override;
  void descriptorset_push_constants(GpuCommandList* list, int set, const void* data, size_t size, size_t offset,
                                    int stages) override;

  // Pipeline states (pipeline_states.cpp)
  GpuPipelineStateData* pipeline_state_create(RendererGpu* gpu) override;
  int pipeline_state_kill(GpuPipelineStateData* state) override;
  int pipeline_state_killall(RendererGpu* gpu) override;
  size_t pipeline_state_get_num(RendererGpu* gpu) override;
  GpuPipelineStateData* pipeline_state_get_by_index(RendererGpu* gpu, size_t index) override;
  GpuPipelineStateData* pipeline_state_get(int id) override;
  int pipeline_state_init(GpuPipelineStateData* state) override;
  int pipeline_state_init_v2(GpuPipelineStateData* state, int descriptor_set) override;
  int pipeline_state_init_v3(GpuPipelineStateData* state, int descriptor_set, int render_target) override;
  int pipeline_state_init_v4(GpuPipelineStateData* state, int descriptor_set, int render_target,
                             bool dynamic_rendering) override;
  int pipeline_state_bind(GpuPipelineStateData* state) override;

  // Programs (programs.cpp)
  /// Compiles nothing, and says why in the stage's info log.
  int gpu_program_load_shader_from_memory(GpuProgramData* program, GPU_SHADER_TYPE stage, const char*, size_t) override;
  int gpu_program_load_shader_module_from_memory(RendererGpu* gpu, GpuProgramData* program, GPU_SHADER_TYPE stage,
                                                 const void* code, size_t size, const char* entry_point) override;
  int gpu_program_kill(GpuProgramData* program) override;

  // Uniform and storage buffers (gpu_buffers.cpp)
  int gpu_buffer_alloc(RendererGpu* gpu, GpuBufferData* buffer, GPU_BUFFER_TYPE type, BUFFER_OBJECT_USAGE usage,
                       unsigned size, const void* initial_data) override;
  int gpu_buffer_free(GpuBufferData* buffer) override;
  void gpu_buffer_bind(GpuBufferData* buffer) override;
  void gpu_buffer_unbind(GpuBufferData* buffer) override;
  int gpu_buffer_sub_data_write(GpuBufferData* buffer, size_t offset, size_t size, const void* source) override;
  int gpu_buffer_sub_data_read(GpuBufferData* buffer, size_t offset, size_t size, void* destination) override;
  int gpu_buffer_copy(GpuBufferData* source, GpuBufferData* destination, size_t source_offset,
                      size_t destination_offset, size_t size) override;
  void* gpu_buffer_map(GpuBufferData* buffer, const char* access) override;
  void* gpu_buffer_map_range(GpuBufferData* buffer, size_t offset, size_t length, const char*) override;
  void gpu_buffer_unmap(GpuBufferData* buffer) override;

  // Samplers (samplers.cpp)
  TextureSampler* sampler_create(RendererGpu* gpu, SAMPLER_FILTERING_MODE filtering, SAMPLER_ADDRESSING_MODE addressing,
                                 float anisotropy, size_t extra) override;
  int sampler_kill(TextureSampler* sampler) override;
  int sampler_killall(RendererGpu* gpu) override;
  size_t sampler_get_num(RendererGpu* gpu) override;
  TextureSampler* sampler_get_by_index(RendererGpu* gpu, int index) override;
  TextureSampler* sampler_get(int id) override;

  // Textures and storage images (textures.cpp)
  int texture_load(RendererGpu* gpu, TextureData* texture, size_t unit) override;
  int texture_2d_load(RendererGpu* gpu, TextureData* texture, size_t) override;
  int texture_2d_array_load(RendererGpu* gpu, TextureData* texture, size_t) override;
  int texture_2d_update(TextureData* texture, int, int, int, int, bool) override;
  int texture_unload(TextureData* texture) override;
  int texture_bind(TextureData* texture, size_t) override;
  int texture_2d_read_pixmap_rgb_u8(TextureData* texture) override;
  int texture_2d_read_pixmap_rgba_u8(TextureData* texture) override;
  int vk_create_storage_image(RendererGpu* gpu, unsigned width, unsigned height, PIXEL_FORMAT format) override;
  void vk_kill_storage_image(RendererGpu*, int id) override;
  int texture_2d_copy_from_storage_image(RendererGpu*, TextureData* texture, int storage_image_id) override;

  // Geometry buffers (geometry.cpp)
  int vertex_buffer_gcore_upload(RendererGpu* gpu, GeometryCore* geometry) override;
  int vertex_buffer_gcore_alloc(RendererGpu* gpu, GeometryCore* geometry) override;
  int index_buffer_gcore_alloc(RendererGpu* gpu, GeometryCore* geometry) override;
  int vertex_buffer_gcore_update(GeometryCore* geometry) override;
  int index_buffer_gcore_update(GeometryCore* geometry) override;
  int vertex_buffer_gcore_kill(GeometryCore* geometry) override;

  // Clears, viewports and draws (drawing.cpp)
  void clear_color_buffer(float r, float g, float b, float a) override;
  void clear_color_buffer(const vec4& color) override;
  void clear_depth_buffer(float depth) override;
  void clear_stencil_buffer(int stencil) override;
  void clear_color_depth_buffers(float r, float g, float b, float a, float depth) override;
  void clear_color_depth_buffers(const vec4& color, float depth) override;
  void clear_color_depth_stencil_buffers(float r, float g, float b, float a, float depth, int stencil) override;
  void set_viewport(RendererGpu* gpu, int x, int y, int width, int height) override;
  void set_scissor(RendererGpu* gpu, int x, int y, int width, int height) override;
  void set_viewport_scissor(RendererGpu* gpu, int x, int y, int width, int height) override;
  void get_viewport(RendererGpu* gpu, int* x, int* y, int* width, int* height) override;
  int* get_viewport_ptr(RendererGpu* gpu) override;
  void vk_set_polygon_mode(RendererGpu* gpu, RENDERER_POLYGON_FACE, RENDERER_POLYGON_MODE mode) override;
  void draw_points(unsigned count, unsigned first) override;
  void draw_lines(unsigned count, unsigned first) override;
  void draw_lines_strip(unsigned count, unsigned first) override;
  void draw_lines_loop(unsigned count, unsigned first) override;
  void draw_triangles(unsigned count, unsigned first) override;
  void draw_triangles_strip(unsigned count, unsigned first) override;
  void draw_triangles_fan(unsigned count, unsigned first) override;
  void draw_primitives(int primitive, int first, int count) override;
  void draw_primitives_instancing(int, int first, int count, int instances) override;
  void draw_mesh_tasks(RendererGpu* gpu, unsigned first, unsigned count) override;
  int vertex_buffer_gcore_bind(GeometryCore* geometry) override;
  void vertex_buffer_gcore_draw(GeometryCore* geometry) override;
  void vertex_buffer_gcore_draw_slab(GeometrySlab* slab) override;

  // Render targets (render_targets.cpp)
  int gpu_render_target_initialize_2d(RendererGpu* gpu, GpuRenderTarget* target, int width, int height,
                                      PIXEL_FORMAT format, size_t color_count, bool depth_renderbuffer, bool linear,
                                      bool clamp, int samples, bool mipmaps) override;
  int gpu_render_target_release(RendererGpu*, GpuRenderTarget* target) override;
  int gpu_render_target_resize(GpuRenderTarget* target, int width, int height) override;
  int gpu_render_target_bind(GpuRenderTarget* target) override;
  int gpu_render_target_bind_v2(GpuRenderTarget* target, unsigned frame_index) override;
  int gpu_render_target_unbind(GpuRenderTarget* target) override;
  int gpu_render_target_unbind_v2(GpuRenderTarget* target, unsigned frame_index) override;
  int vk_gpu_render_target_submit(GpuRenderTarget* target) override;
  int vk_gpu_render_target_submit_v2(GpuRenderTarget* target, unsigned frame_index) override;
  GpuCommandList* gpu_render_target_get_command_buffer(GpuRenderTarget*) override;
  void gpu_render_target_set_command_buffer_swapchain_buffer_index(GpuRenderTarget*, size_t, unsigned) override;
  unsigned char* gpu_render_target_get_color_pixmap_rgba_u8(GpuRenderTarget* target) override;
  int gpu_render_target_read_color_pixmap_rgb_u8(GpuRenderTarget* target, unsigned char* buffer) override;
  int gpu_render_target_read_color_pixmap_rgba_u8(GpuRenderTarget* target, unsigned char* buffer) override;
  int gpu_render_target_copy_color(GpuRenderTarget* source, GpuRenderTarget* destination, size_t index) override;
  int gpu_render_target_copy_from_storage_image(GpuRenderTarget* target, size_t index, int storage_image_id) override;
  int gpu_render_target_copy_from_raytracing_storage_image(GpuRenderTarget* target, size_t index,
                                                           size_t raytracing_id) override;
  int gpu_render_target_update_color_layout(GpuRenderTarget* target, size_t index, int new_layout) override;
  int gpu_render_target_update_color_layout_v2(GpuRenderTarget* target, size_t index, int, int new_layout) override;
  int gpu_render_target_update_color_layout_v4(GpuRenderTarget* target, size_t index, int, int new_layout,
                                               int src_access_mask, int dst_access_mask, int src_stage_mask,
                                               int dst_stage_mask) override;
  int texture_2d_init_from_color_render_target(RendererGpu*, TextureData* texture, GpuRenderTarget* target,
                                               size_t index) override;
  int texture_2d_init_from_depth_render_target(RendererGpu*, TextureData* texture, GpuRenderTarget* target) override;

  // Ray-tracing objects (acceleration_structures.cpp)
  size_t vk_raytracing_new(RendererGpu* gpu) override;
  int vk_raytracing_cleanup_resources(size_t id) override;
  int vk_raytracing_blas_add_geometry(size_t id, GeometryCore* geometry) override;
  int vk_raytracing_build_blas(size_t id) override;
  int raytracing_tlas_add_instance_data(size_t id, const mat4& transform, unsigned blas_index,
                                        unsigned hit_group_offset, unsigned mask) override;
  int raytracing_tlas_update_instance_transform(size_t id, unsigned instance_index, const mat4& transform) override;
  int vk_raytracing_update_tlas_instances(size_t id) override;
  int vk_raytracing_build_tlas(size_t id, bool update) override;
  int vk_raytracing_create_storage_image(size_t id, unsigned width, unsigned height, PIXEL_FORMAT format) override;

  // Ray-tracing pipelines (ray_pipelines.cpp)
  int vk_raytracing_set_ray_recursion_depth(size_t id, unsigned depth) override;
  int vk_raytracing_pipeline_init(size_t raytracing_id, GpuPipelineStateData* state, int descriptor_set_id,
                                  int) override;
  int vk_raytracing_pipeline_bind(GpuCommandList* list, GpuPipelineStateData* state) override;
  int vk_raytracing_shader_binding_table_init(size_t raytracing_id, GpuPipelineStateData* state) override;
  int vk_raytracing_raytrace(GpuCommandList* list, size_t raytracing_id, unsigned width, unsigned height,
                             GpuRenderTarget*, size_t) override;

  // Dear ImGui (imgui_backend.cpp)
  int imgui_initialize(RenderWindow*) override;
  int imgui_terminate() override;
  void imgui_build_fonts_texture() override;
  void imgui_render_draw_lists(void* draw_data) override;

  // Steps of common code that Vulkan has no need of, and which succeed
  int start() override { return 1; }
  int stop() override { return 1; }
  int render_window_bind(RenderWindow*, bool) override { return 1; }
  int render_window_vsync(RenderWindow*, bool) override { return 1; }
  int vertex_buffer_gcore_unbind(GeometryCore*) override { return 1; }
  int gpu_buffer_set_global_usage(GPU_BUFFER_TYPE, BUFFER_OBJECT_USAGE) override { return 1; }
  const char* get_shading_language_version() override { return ""; }
  const mat4* get_projection_matrix() override { return &identity_; }
  const mat4* get_view_matrix() override { return &identity_; }

  // Appended to the interface, in this order. Only index_buffer_gcore_bind does anything.
  virtual int gpu_program_bind_uniforms_v2(GpuProgramData*, GpuProgramConstantBuffer*) { return 1; }
  virtual GpuProgramConstantBuffer* constant_buffer_get(int) { return nullptr; }
  virtual size_t constant_buffer_get_num() { return 0; }
  virtual GpuProgramConstantBuffer* constant_buffer_get_by_index(size_t) { return nullptr; }
  virtual GpuProgramConstantBuffer* constant_buffer_create(size_t, size_t, bool) { return nullptr; }
  virtual int constant_buffer_kill(GpuProgramConstantBuffer*) { return 1; }
  virtual int constant_buffer_killall() { return 1; }
  virtual int constant_buffer_update(GpuProgramConstantBuffer*, void*, size_t, size_t) { return 1; }
  virtual int constant_buffer_bind(GpuProgramConstantBuffer*) { return 1; }
  virtual int constant_buffer_bind_v2(GpuProgramConstantBuffer*, size_t) { return 1; }
  virtual int constant_buffer_bind_object_data(GpuProgramConstantBuffer*) { return 1; }
  virtual int constant_buffer_bind_block(GpuProgramConstantBuffer*, size_t) { return 1; }
  virtual int constant_buffer_bind_block_v2(GpuProgramConstantBuffer*, size_t, size_t) { return 1; }
  virtual int constant_buffer_bind_block_object_data(GpuProgramConstantBuffer*, size_t) { return 1; }
  virtual int gpu_buffer_alloc_v2(GpuBufferData*, GPU_BUFFER_TYPE, BUFFER_OBJECT_USAGE, size_t, size_t, void*) {
    return 1;
  }
  virtual int index_buffer_gcore_bind(GeometryCore* geometry);
  virtual int index_buffer_gcore_unbind(GeometryCore*) { return 1; }

 private:
  /// What callers have asked for before `initialize`. Device layers are not among it: Vulkan ignores them.
  struct UserRequests {
    struct DeviceExtension {
      std::string name;
      size_t gpu_index;
    };
    std::vector<std::string> instance_layers;
    std::vector<std::string> instance_extensions;
    std::vector<DeviceExtension> device_extensions;
  };

  Report report() { return {*this, init_detailed_info_, gpu_features_info_}; }
  InstanceRequest instance_request() const;
  std::unique_ptr<vk_logical_device> create_logical_device(vk_physical_device& gpu, const Surface& surface);
  bool create_presenter(vk_logical_device& device, RenderWindow& window, Surface surface);
  /// Makes the surface at the first call.
  Surface surface_of(RenderWindow& window);
  /// Gives the window the swapchain's size.
  static void follow_swapchain(const Presenter& presenter, RenderWindow* window);
  int run_frame_step(RendererGpu* gpu, RenderWindow* window, bool (Presenter::*step)());
  int read_target(GpuRenderTarget* target, PIXEL_FORMAT format, unsigned char* buffer);

  // Each of these gives null for what is not there.
  const vk_physical_device* physical_at(size_t index);
  vk_logical_device* device_of(RendererGpu* gpu);
  Presenter* presenter_of(RendererGpu* gpu);
  vk_raytracing_data* raytracing_get(size_t id);
  /// A list that has its command buffer.
  CommandList* usable(GpuCommandList* list);
  /// The list's command buffer if it is open, or for a null list the device's active one.
  vk_command_buffer* recording(vk_logical_device& device, GpuCommandList* list);
  /// An uploaded geometry's buffers, after sending what has changed.
  vk_vertex_buffer* up_to_date(GeometryCore* geometry);

  const mat4 identity_;
  UserRequests user_;
  bool all_gpus_ = false;
  uint32_t frames_in_flight_ = 2;  ///< 0 for one for each swapchain image.
  int msaa_samples_ = 1;
  int max_msaa_samples_ = 1;
  ClearValues clear_;

  std::unique_ptr<vk_instance> instance_;
  std::set<RenderWindow*> windows_with_surface_;
  Registry<CommandList> command_lists_;
  Registry<vk_descriptor_set> descriptor_sets_;
  Registry<vk_pipeline> pipelines_;
  Registry<Sampler> samplers_;
  Registry<vk_storage_image> storage_images_;
  /// By id. An object's place stays empty once its GPU has been cleaned up.
  std::vector<std::unique_ptr<vk_raytracing_data>> ray_tracing_;
};

}  // namespace tvc::vulkan
