#pragma once

#include "core/render/renderer.h"

namespace tvc {

/// What renderers derive from. It keeps the lists of windows and GPUs, and gives every other operation the answer
/// of an API that has no such thing: "not available" (0, null, -1) from queries and creators, and "done" (1) from
/// the steps that common frame code goes through. A renderer overrides only what it does.
class InertRenderer : public Renderer {
 public:
  ~InertRenderer() override;

  RenderWindow* render_window_create() override;
  /// Has `render_window_cleanup` release the window first. 0 for a window that is not this renderer's.
  int render_window_kill(RenderWindow* window) override;
  int render_window_killall() override;
  void render_window_set_init_ok(RenderWindow* window) override;

  RendererGpu* renderer_gpu_create() override;
  /// Destroys the record and its back-end data. 0 for a GPU that is not this renderer's.
  int renderer_gpu_kill(RendererGpu* gpu) override;
  int renderer_gpu_killall() override;
  void renderer_gpu_set_current(RendererGpu* gpu) override { current_gpu_ = gpu; }
  RendererGpu* renderer_gpu_get_current() override { return current_gpu_; }
  RendererGpu* renderer_gpu_get(int id) override;
  size_t renderer_gpu_get_num() override { return gpus_.size(); }
  RendererGpu* renderer_gpu_get_by_index(size_t index) override;

  // Start
  int start_v2(bool) override { return 1; }

  // Render windows
  int render_window_cleanup(RenderWindow*) override { return 0; }
  int render_window_initialize(RenderWindow*, const RenderWindowData*, RenderWindow*) override { return 0; }
  int render_window_bind(RenderWindow*, bool) override { return 0; }
  int render_window_vsync(RenderWindow*, bool) override { return 0; }
  int render_window_get_vsync(RenderWindow*, int*) override { return 0; }
  int render_window_flip_framebuffer(RendererGpu*, RenderWindow*) override { return 0; }
  int render_window_acquire_framebuffer(RendererGpu*, RenderWindow*) override { return 0; }
  int render_window_display_framebuffer(RendererGpu*, RenderWindow*) override { return 0; }
  int render_window_display_framebuffer_v2(RendererGpu*, RenderWindow*) override { return 0; }
  int render_window_reset(RendererGpu*, RenderWindow*) override { return 0; }
  int render_window_opengl_share_ctx(RenderWindow*, RenderWindow*) override { return 0; }
  int render_window_opengl_delay_before_swap(RenderWindow*, float) override { return 0; }
  int render_window_opengl_push_ctx(RenderWindow*) override { return 0; }
  int render_window_opengl_pop_ctx(RenderWindow*) override { return 0; }
  void* render_window_opengl_get_ctx(RenderWindow*) override { return nullptr; }

  // OpenGL extension lists
  int build_opengl_extensions_list(RenderWindow*) override { return 0; }
  int destroy_opengl_extensions_list(RenderWindow*) override { return 0; }
  size_t get_num_opengl_extensions(RenderWindow*) override { return 0; }
  size_t get_num_GL_extensions(RenderWindow*) override { return 0; }
  size_t get_num_WGL_extensions(RenderWindow*) override { return 0; }
  size_t get_num_GLX_extensions(RenderWindow*) override { return 0; }
  const char* get_opengl_extension(RenderWindow*, size_t) override { return nullptr; }
  int check_opengl_extension(RenderWindow*, const char*) override { return 0; }

  // macOS virtual screens
  int osx_update_current_virtual_screen_ctx(RenderWindow*) override { return 0; }
  int osx_get_current_virtual_screen(RenderWindow*) override { return 0; }
  int osx_set_current_virtual_screen(RenderWindow*, int) override { return 0; }
  int osx_get_num_of_virtual_screens(RenderWindow*) override { return 0; }
  int osx_init_with_cocoa_nsgl_ctx(RenderWindow*, void*) override { return 0; }
  int osx_update_context_cocoa(RenderWindow*) override { return 0; }

  // Renderer GPUs
  int renderer_gpu_initialize(RendererGpu*, RenderWindow*) override { return 0; }
  int renderer_gpu_cleanup(RendererGpu*, RenderWindow*) override { return 0; }
  const char* renderer_gpu_get_name(RendererGpu*) override { return nullptr; }
  unsigned renderer_gpu_get_vendor_id(RendererGpu*) override { return 0; }
  unsigned renderer_gpu_get_device_id(RendererGpu*) override { return 0; }

  // Vulkan GPU features, limits and properties
  int vk_renderer_gpu_get_feature_state(RendererGpu*, const char*) override { return 0; }
  int vk_renderer_gpu_get_limit_ui32(RendererGpu*, const char*) override { return 0; }
  float vk_renderer_gpu_get_limit_f32(RendererGpu*, const char*) override { return 0; }
  int vk_renderer_gpu_get_limit_4ui32(RendererGpu*, const char*, unsigned*) override { return 0; }
  int vk_renderer_gpu_get_limit_4f32(RendererGpu*, const char*, float*) override { return 0; }
  int vk_renderer_gpu_get_mesh_shader_properties_nv(RendererGpu*, const char*, unsigned*, unsigned*,
                                                    unsigned*) override {
    return 0;
  }
  int vk_renderer_gpu_get_properties_VK_EXT_pci_bus_info(RendererGpu*, const char*, unsigned*) override { return 0; }
  int vk_renderer_gpu_get_properties_VK_KHR_driver_properties(RendererGpu*, const char*, unsigned*, char*) override {
    return 0;
  }
  int vk_renderer_gpu_get_properties_VK_AMD_shader_core_properties(RendererGpu*, const char*, unsigned*) override {
    return 0;
  }
  int vk_gpu_get_num_physical_device_features(RendererGpu*, size_t*) override { return 0; }
  int vk_gpu_get_physical_device_feature_value(RendererGpu*, size_t, unsigned*) override { return 0; }
  int vk_gpu_get_physical_device_feature_name(RendererGpu*, size_t, char*) override { return 0; }
  int vk_gpu_get_physical_device_feature_index(RendererGpu*, const char*, size_t*) override { return 0; }
  int vk_gpu_get_num_physical_device_limits(RendererGpu*, size_t*) override { return 0; }
  int vk_gpu_get_physical_device_limit_type(RendererGpu*, size_t, int*) override { return 0; }
  int vk_gpu_get_physical_device_limit_name(RendererGpu*, size_t, char*) override { return 0; }
  int vk_gpu_get_physical_device_limit_index(RendererGpu*, const char*, size_t*) override { return 0; }
  int vk_gpu_get_physical_device_limit_3u32(RendererGpu*, size_t, unsigned*, unsigned*, unsigned*) override {
    return 0;
  }
  int vk_gpu_get_physical_device_limit_3s32(RendererGpu*, size_t, int*, int*, int*) override { return 0; }
  int vk_gpu_get_physical_device_limit_3f32(RendererGpu*, size_t, float*, float*, float*) override { return 0; }
  int vk_gpu_get_physical_device_limit_3u64(RendererGpu*, size_t, uint64_t*, uint64_t*, uint64_t*) override {
    return 0;
  }

  // Ray tracing
  int vk_raytracing_get_property_value_nv(RendererGpu*, const char*, unsigned*) override { return 0; }
  int vk_raytracing_pipeline_get_property_value_khr_u32(RendererGpu*, const char*, unsigned*) override { return 0; }
  int vk_raytracing_acceleration_structure_get_property_value_khr_u64(RendererGpu*, const char*, uint64_t*) override {
    return 0;
  }
  int vk_raytracing_acceleration_structure_get_property_value_khr_u32(RendererGpu*, const char*, unsigned*) override {
    return 0;
  }
  int vk_raytracing_build_mesh_blas(size_t, GeometryCore*) override { return 0; }
  int vk_raytracing_build_mesh_tlas(size_t, GeometryCore*, const mat4&) override { return 0; }
  int vk_raytracing_blas_add_geometry(size_t, GeometryCore*) override { return 0; }
  int vk_raytracing_build_blas(size_t) override { return 0; }
  int raytracing_tlas_add_instance_data(size_t, const mat4&, unsigned, unsigned, unsigned) override { return 0; }
  int raytracing_tlas_update_instance_transform(size_t, unsigned, const mat4&) override { return 0; }
  int vk_raytracing_build_tlas(size_t, bool) override { return 0; }
  int vk_raytracing_update_tlas_instances(size_t) override { return 0; }
  int vk_raytracing_cleanup_resources(size_t) override { return 0; }
  int vk_raytracing_pipeline_init(size_t, GpuPipelineStateData*, int, int) override { return 0; }
  int vk_raytracing_pipeline_bind(GpuCommandList*, GpuPipelineStateData*) override { return 0; }
  int vk_raytracing_create_storage_image(size_t, unsigned, unsigned, PIXEL_FORMAT) override { return 0; }
  int gpu_render_target_copy_from_raytracing_storage_image(GpuRenderTarget*, size_t, size_t) override { return 0; }
  int gpu_render_target_copy_from_storage_image(GpuRenderTarget*, size_t, int) override { return 0; }
  int descriptorset_add_resource_storage_image(int, int, TextureData*, GpuRenderTarget*, size_t, size_t, int) override {
    return 0;
  }
  int descriptorset_update_storage_image(int, size_t, int, TextureData*, GpuRenderTarget*, size_t, size_t,
                                         int) override {
    return 0;
  }
  int descriptorset_add_raytracing_acceleration_structure(int, size_t, size_t, int) override { return 0; }
  int descriptorset_add_raytracing_storage_image(int, size_t, size_t, int) override { return 0; }
  int vk_raytracing_shader_binding_table_init(size_t, GpuPipelineStateData*) override { return 0; }
  int vk_raytracing_raytrace(GpuCommandList*, size_t, unsigned, unsigned, GpuRenderTarget*, size_t) override {
    return 0;
  }
  size_t vk_raytracing_new(RendererGpu*) override { return 0; }

  // Command buffers
  int vk_command_buffer_begin(GpuCommandList*) override { return 0; }
  int vk_command_buffer_end(GpuCommandList*) override { return 0; }
  int vk_command_buffer_submit(GpuCommandList*) override { return 0; }

  // Tessellation
  void tessellation_set_num_patch_vertices(int) override {}

  // Vulkan GPUs, layers and extensions
  void vk_initialize_all_gpus_at_init() override {}
  int vk_initialize_all_gpus() override { return 0; }
  int vk_terminate_all_gpus() override { return 0; }
  void vulkan_enable_instance_layer(const char*) override {}
  void vulkan_enable_device_layer(const char*, size_t) override {}
  void vulkan_enable_instance_extension(const char*) override {}
  void vulkan_enable_device_extension(const char*, size_t) override {}

  // Render targets and command lists
  GpuCommandList* gpu_render_target_get_command_buffer(GpuRenderTarget*) override { return nullptr; }
  void gpu_render_target_set_command_buffer_swapchain_buffer_index(GpuRenderTarget*, size_t, unsigned) override {}
  void set_next_frame_command_buffer(GpuCommandList*) override {}
  int texture_2d_init_from_color_render_target(RendererGpu*, TextureData*, GpuRenderTarget*, size_t) override {
    return 0;
  }
  int texture_2d_init_from_depth_render_target(RendererGpu*, TextureData*, GpuRenderTarget*) override { return 0; }
  unsigned char* gpu_render_target_get_color_pixmap_rgba_u8(GpuRenderTarget*) override { return nullptr; }
  int gpu_render_target_copy_color(GpuRenderTarget*, GpuRenderTarget*, size_t) override { return 0; }
  int gpu_render_target_update_color_layout(GpuRenderTarget*, size_t, int) override { return 0; }

  // Render passes and swapchain
  int render_pass_begin_v2(GpuCommandList*, unsigned, bool) override { return 0; }
  int render_pass_begin_v3(GpuCommandList*, const float*, unsigned, bool) override { return 0; }
  int vk_swapchain_get_buffer_count(RendererGpu*) override { return 0; }
  int vk_swapchain_get_current_buffer_index(RendererGpu*) override { return 0; }
  int vk_gpu_render_target_submit(GpuRenderTarget*) override { return 0; }
  int vk_gpu_render_target_submit_v2(GpuRenderTarget*, unsigned) override { return 0; }
  int vk_swapchain_get_reset_counter(RendererGpu*) override { return 0; }
  int vk_swapchain_resized(RendererGpu*) override { return 0; }

  // Shader modules
  int gpu_program_load_shader_module_from_memory(RendererGpu*, GpuProgramData*, GPU_SHADER_TYPE, const void*, size_t,
                                                 const char*) override {
    return 1;
  }

  // Command lists and frames
  int command_list_reset(GpuCommandList*) override { return 1; }
  int command_list_pipeline_barrier(GpuCommandList*) override { return 1; }
  int command_list_execute_secondary_cmd(GpuCommandList*, GpuCommandList*) override { return 1; }
  int command_list_execute_all_secondary_cmds(GpuCommandList*) override { return 1; }
  void command_list_set_swapchain_buffer_index(GpuCommandList*, unsigned) override {}
  int render_pass_begin(GpuCommandList*, bool) override { return 1; }
  int render_pass_end(GpuCommandList*) override { return 1; }
  int vk_frame_command_buffer_begin(RendererGpu*, bool, bool, bool) override { return 1; }
  int vk_frame_command_buffer_end(RendererGpu*, bool, bool, bool) override { return 1; }
  int vk_frame_get_active_command_buffer_index(RendererGpu*) override { return 0; }
  void vk_frame_set_active_command_buffer_index(RendererGpu*, int) override {}

  // Texture arrays
  int texture_2d_array_load(RendererGpu*, TextureData*, size_t) override { return 0; }

  // Descriptor sets
  int descriptorset_create(RendererGpu*) override { return -1; }
  int descriptorset_kill(int) override { return 1; }
  int descriptorset_add_resource_gpu_buffer(int, GpuBufferData*, size_t, int) override { return 0; }
  int descriptorset_update_resource_gpu_buffer(int, size_t, GpuBufferData*, size_t, int) override { return 1; }
  void descriptorset_push_geometry_core(int, GeometryCore*) override {}
  int descriptorset_add_all_geometry_cores_vertices(int, size_t, int) override { return -1; }
  int descriptorset_add_all_geometry_cores_indices(int, size_t, int) override { return -1; }
  int descriptorset_add_resource_vertex_buffer(int, GeometryCore*, size_t, int) override { return -1; }
  int descriptorset_add_resource_index_buffer(int, GeometryCore*, size_t, int) override { return -1; }
  int descriptorset_add_resource_texture(int, TextureData*, TextureSampler*, size_t, int) override { return 0; }
  int descriptorset_add_empty_texture_array(int, unsigned, size_t, int) override { return 0; }
  int descriptorset_update_texture_array(int, size_t, size_t, TextureData*, TextureSampler*) override { return 1; }
  int descriptorset_add_resource_texture_array(int, TextureData**, size_t, TextureSampler*, size_t, int) override {
    return 0;
  }
  int descriptorset_update_resource_texture(int, size_t, TextureData*, TextureSampler*, size_t, int) override {
    return 1;
  }
  int descriptorset_add_resource_rt_color(int, GpuRenderTarget*, size_t, TextureSampler*, size_t, int) override {
    return 1;
  }
  int descriptorset_update_resource_rt_color(int, size_t, GpuRenderTarget*, size_t, TextureSampler*, size_t,
                                             int) override {
    return 1;
  }
  int descriptorset_build(int) override { return 1; }
  int descriptorset_update(int) override { return 1; }
  int descriptorset_bind(int) override { return 1; }
  int descriptorset_bind_raytracing(GpuCommandList*, int) override { return 0; }
  int descriptorset_add_push_constant_range(int, size_t, size_t, int) override { return 1; }
  void descriptorset_push_constants(GpuCommandList*, int, const void*, size_t, size_t, int) override {}

  // Pipeline-state initialisation variants
  int pipeline_state_init_v2(GpuPipelineStateData*, int) override { return 1; }
  int pipeline_state_init_v3(GpuPipelineStateData*, int, int) override { return 1; }
  int pipeline_state_init_v4(GpuPipelineStateData*, int, int, bool) override { return 1; }

  // Vulkan instance and GPU information
  size_t vk_instance_get_num_layers(size_t) override { return 0; }
  const char* vk_instance_get_layer_name(size_t, size_t) override { return nullptr; }
  size_t vk_gpu_get_num_layers(size_t, size_t) override { return 0; }
  const char* vk_gpu_get_layer_name(size_t, size_t, size_t) override { return nullptr; }
  size_t vk_instance_get_num_extensions(size_t) override { return 0; }
  const char* vk_instance_get_extension_name(size_t, size_t) override { return nullptr; }
  size_t vk_instance_get_num_gpus(size_t) override { return 0; }
  const char* vk_gpu_get_name(size_t, size_t) override { return nullptr; }
  unsigned vk_gpu_get_vendor_id(size_t, size_t) override { return 0; }
  unsigned vk_gpu_get_device_id(size_t, size_t) override { return 0; }
  size_t vk_gpu_get_num_extensions(size_t, size_t) override { return 0; }
  const char* vk_gpu_get_extension_name(size_t, size_t, size_t) override { return nullptr; }
  size_t vk_gpu_get_num_memory_heaps(size_t, size_t) override { return 0; }
  unsigned vk_gpu_get_memory_heap_size(size_t, size_t, size_t) override { return 0; }
  int vk_gpu_get_api_version(size_t, size_t, unsigned*, unsigned*, unsigned*, unsigned*) override { return 0; }
  int vk_gpu_get_nvidia_driver_version(size_t, size_t, unsigned*, unsigned*, unsigned*, unsigned*) override {
    return 0;
  }
  int vk_gpu_properties_get_device_type(RendererGpu*, unsigned*) override { return 0; }

  // Draws and frames
  void draw_points(unsigned, unsigned) override {}
  void draw_lines(unsigned, unsigned) override {}
  void draw_lines_strip(unsigned, unsigned) override {}
  void draw_lines_loop(unsigned, unsigned) override {}
  void draw_triangles(unsigned, unsigned) override {}
  void draw_triangles_strip(unsigned, unsigned) override {}
  void draw_triangles_fan(unsigned, unsigned) override {}
  void draw_primitives(int, int, int) override {}
  void draw_primitives_instancing(int, int, int, int) override {}
  int render_frame_begin(RendererGpu*, RenderWindow*) override { return 1; }
  int render_frame_end(RendererGpu*, RenderWindow*) override { return 1; }

  // Pipeline states
  GpuPipelineStateData* pipeline_state_create(RendererGpu*) override { return nullptr; }
  int pipeline_state_kill(GpuPipelineStateData*) override { return 1; }
  int pipeline_state_killall(RendererGpu*) override { return 1; }
  size_t pipeline_state_get_num(RendererGpu*) override { return 0; }
  GpuPipelineStateData* pipeline_state_get_by_index(RendererGpu*, size_t) override { return nullptr; }
  GpuPipelineStateData* pipeline_state_get(int) override { return nullptr; }
  int pipeline_state_init(GpuPipelineStateData*) override { return 1; }
  int pipeline_state_bind(GpuPipelineStateData*) override { return 1; }

  // Shader text and GPU wait
  int gpu_program_load_shader_from_memory_v2(GpuProgramData*, GPU_SHADER_TYPE, const char*, size_t,
                                             const char*) override {
    return 1;
  }
  int wait_for_gpu(RendererGpu*) override { return 0; }

  // Samplers
  TextureSampler* sampler_create(RendererGpu*, SAMPLER_FILTERING_MODE, SAMPLER_ADDRESSING_MODE, float,
                                 size_t) override {
    return nullptr;
  }
  int sampler_kill(TextureSampler*) override { return 1; }
  int sampler_killall(RendererGpu*) override { return 1; }
  int sampler_bind(TextureSampler*) override { return 1; }
  int d3d12_sampler_bind_root() override { return 1; }
  size_t sampler_get_num(RendererGpu*) override { return 0; }
  TextureSampler* sampler_get_by_index(RendererGpu*, int) override { return nullptr; }
  TextureSampler* sampler_get(int) override { return nullptr; }

  // Command lists
  GpuCommandList* command_list_create(RendererGpu*, int) override { return nullptr; }
  int command_list_init(GpuCommandList*) override { return 1; }
  int command_list_cleanup(GpuCommandList*) override { return 1; }
  int command_list_kill(GpuCommandList*) override { return 1; }
  int command_list_killall(RendererGpu*) override { return 1; }
  void command_list_set_current(RendererGpu*, GpuCommandList*) override {}
  GpuCommandList* command_list_get(int) override { return nullptr; }
  GpuCommandList* command_list_get_by_index(RendererGpu*, size_t) override { return nullptr; }
  GpuCommandList* command_list_get_current(RendererGpu*) override { return nullptr; }
  size_t command_list_get_num(RendererGpu*) override { return 0; }
  int command_list_open(GpuCommandList*) override { return 1; }
  int command_list_close(GpuCommandList*) override { return 1; }
  int command_list_execute(GpuCommandList*) override { return 1; }
  int command_list_frame_begin(GpuCommandList*) override { return 1; }
  int command_list_frame_end(GpuCommandList*) override { return 1; }
  void command_list_bundle_begin(GpuCommandList*) override {}
  void command_list_bundle_end(GpuCommandList*) override {}
  int command_list_execute_bundle(GpuCommandList*, GpuCommandList*) override { return 1; }

  // Direct3D 12
  void d3d12_set_graphics_root_constant(unsigned, unsigned) override {}
  int d3d12_texture_bind_root() override { return 1; }
  int d3d12_texture_load(RendererGpu*, TextureData*, size_t, bool) override { return 1; }
  int d3d12_texture_2d_load(RendererGpu*, TextureData*, size_t, bool) override { return 1; }
  int d3d12_bind_framebuffer(GpuCommandList*) override { return 1; }
  int d3d12_font_create(const char*, float, const char*, const char*, size_t) override { return 0; }
  void d3d12_add_text(int, float, float, float, float, float, float, const char*) override {}
  void d3d12_font_reset_all_text_counters() override {}
  void d3d12_font_reset_text_counter(int) override {}

  // Render-state reset
  int reset_render_states() override { return 0; }

  // Render-target initialisers and release
  int gpu_render_target_release(RendererGpu*, GpuRenderTarget*) override { return 0; }
  int gpu_render_target_initialize_rb(RendererGpu*, GpuRenderTarget*, int, int, PIXEL_FORMAT, bool, size_t, bool,
                                      int) override {
    return 1;
  }
  int gpu_render_target_initialize_2d(RendererGpu*, GpuRenderTarget*, int, int, PIXEL_FORMAT, size_t, bool, bool, bool,
                                      int, bool) override {
    return 0;
  }
  int gpu_render_target_initialize_rect(RendererGpu*, GpuRenderTarget*, int, int, PIXEL_FORMAT, size_t, bool, bool,
                                        bool, int) override {
    return 1;
  }
  int gpu_render_target_initialize_cube(RendererGpu*, GpuRenderTarget*, int, PIXEL_FORMAT, bool, int, bool,
                                        bool) override {
    return 1;
  }
  int gpu_render_target_initialize_depth_2d(RendererGpu*, GpuRenderTarget*, int, int, bool, bool) override { return 1; }
  int gpu_render_target_initialize_depth_rect(RendererGpu*, GpuRenderTarget*, int, int, bool, bool) override {
    return 1;
  }
  int gpu_render_target_initialize_texture_2d_array(RendererGpu*, GpuRenderTarget*, size_t, bool, int, int,
                                                    PIXEL_FORMAT, int, bool, bool) override {
    return 1;
  }

  // Render-target use
  int gpu_render_target_bind(GpuRenderTarget*) override { return 0; }
  int gpu_render_target_bind_v2(GpuRenderTarget*, unsigned) override { return 0; }
  int gpu_render_target_unbind(GpuRenderTarget*) override { return 0; }
  int gpu_render_target_unbind_v2(GpuRenderTarget*, unsigned) override { return 0; }
  void gpu_render_target_bind_color_tex(GpuRenderTarget*, int, size_t) override {}
  void gpu_render_target_bind_depth_tex(GpuRenderTarget*, size_t) override {}
  void gpu_render_target_bind_color_cubemap(GpuRenderTarget*, size_t) override {}
  void gpu_render_target_bind_depth_cubemap(GpuRenderTarget*, size_t) override {}
  int gpu_render_target_texture_2d_array_set_draw_layer(GpuRenderTarget*, size_t) override { return 1; }
  int gpu_render_target_cubemap_set_draw_face(GpuRenderTarget*, CUBEMAP_FACE) override { return 1; }
  int gpu_render_target_clear_color_buffer(GpuRenderTarget*, int, float, float, float, float) override { return 1; }
  int gpu_render_target_clear_depth_buffer(GpuRenderTarget*, float) override { return 1; }
  int gpu_render_target_resize(GpuRenderTarget*, int, int) override { return 0; }
  int gpu_render_target_read_color_pixmap_rgb_u8(GpuRenderTarget*, unsigned char*) override { return 0; }
  int gpu_render_target_read_color_pixmap_rgba_u8(GpuRenderTarget*, unsigned char*) override { return 0; }
  int gpu_render_target_apply_cmaa_intel() override { return 1; }

  // Framebuffer objects
  void fbo_bind(unsigned) override {}
  int fbo_get_current_bound() override { return 0; }
  int fbo_copy_color_buffer(unsigned, unsigned, int, int, size_t) override { return 0; }
  int fbo_copy_color_buffer_to_bound_fbo(unsigned, int, int, size_t) override { return 0; }
  int fbo_blit(unsigned, int, int, int, int, unsigned, int, int, int, int, bool, bool) override { return 0; }
  int fbo_blit_v2(unsigned, int, int, int, int, unsigned, int, int, int, int, bool, bool, size_t, size_t) override {
    return 0;
  }
  int fbo_resolve_multisampling(unsigned, int, int, unsigned, int, int) override { return 0; }
  int fbo_resolve_multisampling_v2(unsigned, int, int, unsigned, int, int, bool, bool) override { return 0; }
  int fbo_resolve_multisampling_v3(unsigned, int, int, unsigned, int, int, bool, bool, size_t, size_t) override {
    return 0;
  }

  // Information and capabilities
  int init_debug_callback(void*, void*) override { return 0; }
  int get_opengl_error(bool, const char*) override { return 0; }
  const char* opengl_error_code_to_str(int) override { return nullptr; }
  const char* get_renderer_model() override { return nullptr; }
  const char* get_renderer_vendor() override { return nullptr; }
  const char* get_shading_language_version() override { return nullptr; }
  const char* get_renderer_gl_extensions_raw_string() override { return nullptr; }
  const char* get_api_version() override { return nullptr; }
  int is_opengl_es() override { return 0; }
  int get_opengl_version(int*, int*) override { return 0; }
  int is_opengl_version_supported(int, int) override { return 0; }
  int get_api_version_major() override { return 0; }
  int get_api_version_minor() override { return 0; }
  int check_gl_extension(const char*) override { return 0; }
  int get_max_texture_units() override { return 0; }
  int get_max_texture_size() override { return 0; }
  int get_active_texture_binding(size_t) override { return 0; }
  int get_active_gpu_program() override { return 0; }
  int is_geometry_instancing_supported() override { return 0; }
  float get_max_texture_anisotropy() override { return 0; }
  size_t capability_get_num() override { return 0; }
  const char* capability_get_name(size_t) override { return nullptr; }
  int capability_is_registered(const char*) override { return 0; }
  int capability_get_4i(const char*, int*, int*, int*, int*) override { return 0; }
  void gl_get_integerv_1i(int, int*) override {}
  void gl_get_integerv_4i(int, int*, int*, int*, int*) override {}
  void gl_get_integeri_1i(int, int, int*) override {}
  int get_gpu_memory_dedicated_vidmem_kb_nv() override { return 0; }
  int get_gpu_memory_total_available_kb_nv() override { return 0; }
  int get_gpu_memory_current_available_kb_nv() override { return 0; }
  int get_gpu_memory_usage_kb_nv() override { return 0; }
  int get_num_gpus_amd() override { return 0; }
  int get_gpu_memory_total_available_kb_amd(size_t) override { return 0; }
  int get_gpu_total_physical_memory_amd() override { return 0; }
  int get_gpu_memory_usage_kb_amd() override { return 0; }
  int get_gpu_free_texture_memory_amd() override { return 0; }
  int get_gpu_free_vbo_memory_amd() override { return 0; }
  int get_gpu_free_renderbuffer_memory_amd() override { return 0; }

  // Clears and framebuffer read-back
  void clear_color_buffer(float, float, float, float) override {}
  void clear_color_buffer(const vec4&) override {}
  void clear_depth_buffer(float) override {}
  void clear_stencil_buffer(int) override {}
  void clear_color_depth_buffers(float, float, float, float, float) override {}
  void clear_color_depth_buffers(const vec4&, float) override {}
  void clear_color_depth_stencil_buffers(float, float, float, float, float, int) override {}
  void get_color_buffer_size(int*, int*, int*) override {}
  void get_color_buffer(unsigned char*) override {}
  void get_color_buffer_v2(unsigned char*, int, int, int, int) override {}

  // Matrices, viewport and fixed state
  void set_projection_matrix(const mat4&, bool) override {}
  const mat4* get_projection_matrix() override { return nullptr; }
  void set_view_matrix(const mat4&, bool) override {}
  const mat4* get_view_matrix() override { return nullptr; }
  void set_viewport(RendererGpu*, int, int, int, int) override {}
  void get_viewport(RendererGpu*, int*, int*, int*, int*) override {}
  int* get_viewport_ptr(RendererGpu*) override { return nullptr; }
  void set_scissor(RendererGpu*, int, int, int, int) override {}
  void set_scissor_state(bool) override {}
  void set_viewport_scissor(RendererGpu*, int, int, int, int) override {}
  void set_color_buffer_writing_state(bool) override {}
  void set_color_mask(unsigned char, unsigned char, unsigned char, unsigned char) override {}
  void set_clip_control(RENDERER_CLIP_CONTROL_ORIGIN, RENDERER_CLIP_CONTROL_DEPTH_MODE) override {}
  void set_depth_range_f(float, float) override {}
  void clear_depth_f(float) override {}
  void set_depth_bounds(float, float) override {}
  void set_depth_bounds_test_state(bool) override {}
  void set_depth_test_state(bool) override {}
  void set_depth_buffer_writing_state(bool) override {}
  void set_depth_test_func(RENDERER_CMP_FUNC) override {}
  void set_blend_state(bool) override {}
  void set_blend_factors(RENDERER_BLEND_FACTOR, RENDERER_BLEND_FACTOR) override {}
  void set_blend_equation(RENDERER_BLEND_EQUATION) override {}
  void set_blend_color(const vec4&) override {}
  void rasterizer_set_cull_state(bool) override {}
  void rasterizer_set_cull_face(RENDERER_POLYGON_FACE) override {}
  void rasterizer_set_ccw(bool) override {}
  void rasterizer_set_polygon_mode(RENDERER_POLYGON_FACE, RENDERER_POLYGON_MODE) override {}
  void rasterizer_set_msaa_state(bool) override {}
  void rasterizer_set_depth_bias(float, float) override {}
  int rasterizer_apply_state() override { return 0; }
  void vk_set_polygon_mode(RendererGpu*, RENDERER_POLYGON_FACE, RENDERER_POLYGON_MODE) override {}

  // Geometry buffers
  int vertex_buffer_gcore_upload(RendererGpu*, GeometryCore*) override { return 0; }
  int vertex_buffer_gcore_update(GeometryCore*) override { return 0; }
  int vertex_buffer_gcore_bind(GeometryCore*) override { return 0; }
  int vertex_buffer_gcore_unbind(GeometryCore*) override { return 0; }
  void vertex_buffer_gcore_draw(GeometryCore*) override {}
  int vertex_buffer_gcore_kill(GeometryCore*) override { return 0; }
  int vertex_buffer_gcore_alloc(RendererGpu*, GeometryCore*) override { return 0; }
  int index_buffer_gcore_alloc(RendererGpu*, GeometryCore*) override { return 0; }
  int index_buffer_gcore_update(GeometryCore*) override { return 0; }
  void vertex_buffer_gcore_draw_slab(GeometrySlab*) override {}

  // Raw vertex and storage buffers, barriers
  int vertex_buffer_create(size_t, BUFFER_OBJECT_USAGE) override { return 0; }
  int vertex_buffer_kill(unsigned) override { return 0; }
  void vertex_buffer_invalidate(unsigned, size_t, BUFFER_OBJECT_USAGE) override {}
  void* vertex_buffer_map(unsigned) override { return nullptr; }
  void* vertex_buffer_map_range(unsigned, size_t, size_t) override { return nullptr; }
  void vertex_buffer_unmap(unsigned) override {}
  void force_buffer_object_usage(BUFFER_OBJECT_USAGE, BUFFER_OBJECT_USAGE) override {}
  void vertex_buffer_enable_attribs(const VertexAttrib*, size_t) override {}
  void vertex_buffer_disable_attribs(const VertexAttrib*, size_t) override {}
  void force_shader_storage_buffer_object_usage(BUFFER_OBJECT_USAGE) override {}
  int shader_storage_buffer_create(size_t, BUFFER_OBJECT_USAGE, const void*) override { return 0; }
  int shader_storage_buffer_kill(unsigned) override { return 0; }
  void* shader_storage_buffer_map(unsigned) override { return nullptr; }
  void* shader_storage_buffer_map_range(unsigned, size_t, size_t) override { return nullptr; }
  void shader_storage_buffer_unmap(unsigned) override {}
  void shader_storage_buffer_bind(unsigned) override {}
  void shader_storage_buffer_bind_base(unsigned, unsigned) override {}
  void memory_barrier(unsigned) override {}
  void memory_barrier_v2(unsigned) override {}
  int memory_barrier_mask_from_str(const char*) override { return 0; }

  // GPU programs
  int gpu_program_create_empty(GpuProgramData*) override { return 1; }
  int gpu_program_kill(GpuProgramData*) override { return 0; }
  int gpu_program_load_shader_from_memory(GpuProgramData*, GPU_SHADER_TYPE, const char*, size_t) override { return 0; }
  int gpu_program_load_spirv_shader_from_memory(GpuProgramData*, GPU_SHADER_TYPE, const unsigned char*,
                                                size_t) override {
    return 0;
  }
  int gpu_program_activate(GpuProgramData*) override { return 0; }
  int gpu_program_deactivate(GpuProgramData*) override { return 0; }
  GpuProgramData* gpu_program_get_active_program() override { return nullptr; }
  int gpu_program_update_core_vertex_attrib_locations(GpuProgramData*) override { return 1; }
  int gpu_program_update_instancing_vertex_attrib_locations(GpuProgramData*) override { return 1; }
  int gpu_program_link(GpuProgramData*) override { return 1; }
  int gpu_program_bind(GpuProgramData*) override { return 0; }
  int gpu_program_unbind(GpuProgramData*) override { return 0; }
  int gpu_program_set_max_compiler_threads(unsigned) override { return 1; }
  int gpu_program_get_validate_status(GpuProgramData*) override { return 1; }
  int gpu_program_run_compute(GpuProgramData*, unsigned, unsigned, unsigned) override { return 0; }
  int gpu_program_run_compute_group_size(GpuProgramData*, unsigned, unsigned, unsigned, unsigned, unsigned,
                                         unsigned) override {
    return 0;
  }
  int gpu_program_get_shader_compile_status(GPU_SHADER_TYPE, const char*, char*, size_t, bool*) override { return 1; }
  int gpu_program_recreate_program(GpuProgramData*) override { return 0; }
  int gpu_program_update_shader(GpuProgramData*, GPU_SHADER_TYPE, const char*, size_t) override { return 0; }
  int gpu_program_get_vertex_attrib_location(GpuProgramData*, const char*) override { return 0; }
  int gpu_program_bind_vertex_attrib_location(GpuProgramData*, const char*, int) override { return 0; }
  int gpu_program_get_uniform_location(GpuProgramData*, const char*) override { return 0; }

  // Uniforms
  void gpu_program_set_uniform_1i(GpuProgramData*, const char*, int) override {}
  void gpu_program_set_uniform_1f(GpuProgramData*, const char*, float) override {}
  void gpu_program_set_uniform_2i(GpuProgramData*, const char*, int, int) override {}
  void gpu_program_set_uniform_2f(GpuProgramData*, const char*, float, float) override {}
  void gpu_program_set_uniform_3i(GpuProgramData*, const char*, int, int, int) override {}
  void gpu_program_set_uniform_3f(GpuProgramData*, const char*, float, float, float) override {}
  void gpu_program_set_uniform_4i(GpuProgramData*, const char*, int, int, int, int) override {}
  void gpu_program_set_uniform_1iv(GpuProgramData*, const char*, const int*, int) override {}
  void gpu_program_set_uniform_2iv(GpuProgramData*, const char*, const int*, int) override {}
  void gpu_program_set_uniform_3iv(GpuProgramData*, const char*, const int*, int) override {}
  void gpu_program_set_uniform_4iv(GpuProgramData*, const char*, const int*, int) override {}
  void gpu_program_set_uniform_4f(GpuProgramData*, const char*, float, float, float, float) override {}
  void gpu_program_set_uniform_1fv(GpuProgramData*, const char*, const float*, int) override {}
  void gpu_program_set_uniform_2fv(GpuProgramData*, const char*, const vec2*, int) override {}
  void gpu_program_set_uniform_3fv(GpuProgramData*, const char*, const vec3*, int) override {}
  void gpu_program_set_uniform_4fv(GpuProgramData*, const char*, const vec4*, int) override {}
  void gpu_program_set_uniform_1dv(GpuProgramData*, const char*, const double*, int) override {}
  void gpu_program_set_uniform_2dv(GpuProgramData*, const char*, const double*, int) override {}
  void gpu_program_set_uniform_3dv(GpuProgramData*, const char*, const double*, int) override {}
  void gpu_program_set_uniform_4dv(GpuProgramData*, const char*, const double*, int) override {}
  void gpu_program_set_uniform_3x3fv(GpuProgramData*, const char*, const float*, int) override {}
  void gpu_program_set_uniform_4x4fv(GpuProgramData*, const char*, const float*, int) override {}
  void gpu_program_set_uniform_1i_loc(int, int) override {}
  void gpu_program_set_uniform_1f_loc(int, float) override {}
  void gpu_program_set_uniform_2i_loc(int, int, int) override {}
  void gpu_program_set_uniform_2f_loc(int, float, float) override {}
  void gpu_program_set_uniform_3i_loc(int, int, int, int) override {}
  void gpu_program_set_uniform_3f(int, float, float, float) override {}
  void gpu_program_set_uniform_4i_loc(int, int, int, int, int) override {}
  void gpu_program_set_uniform_4f_loc(int, float, float, float, float) override {}
  void gpu_program_set_uniform_4fv_loc(int, const vec4*, int) override {}
  void gpu_program_set_uniform_3x3fv_loc(int, const float*, int) override {}
  void gpu_program_set_uniform_4x4fv_loc(int, const float*, int) override {}
  void gpu_program_set_uniform_1ui64(GpuProgramData*, const char*, uint64_t) override {}
  void gpu_program_set_uniform_1ui64v(GpuProgramData*, const char*, const uint64_t*, int) override {}
  void gpu_program_set_uniform_ui64_loc(int, uint64_t) override {}
  void gpu_program_set_uniform_ui64v_loc(int, size_t, const uint64_t*) override {}
  void gpu_program_set_uniform_1ui(GpuProgramData*, const char*, unsigned) override {}
  void gpu_program_set_uniform_2ui(GpuProgramData*, const char*, unsigned, unsigned) override {}
  void gpu_program_set_uniform_3ui(GpuProgramData*, const char*, unsigned, unsigned, unsigned) override {}
  void gpu_program_set_uniform_4ui(GpuProgramData*, const char*, unsigned, unsigned, unsigned, unsigned) override {}
  void gpu_program_set_uniform_1d(GpuProgramData*, const char*, double) override {}
  void gpu_program_set_uniform_2d(GpuProgramData*, const char*, double, double) override {}
  void gpu_program_set_uniform_3d(GpuProgramData*, const char*, double, double, double) override {}
  void gpu_program_set_uniform_4d(GpuProgramData*, const char*, double, double, double, double) override {}

  // Uniform blocks, storage blocks and logs
  int gpu_program_get_uniform_block_size(GpuProgramData*, const char*, unsigned) override { return 0; }
  int gpu_program_get_uniform_block_index(GpuProgramData*, const char*) override { return 0; }
  int gpu_program_set_uniform_block_binding(GpuProgramData*, unsigned, unsigned) override { return 0; }
  int gpu_program_get_uniform_sizes_and_offsets(GpuProgramData*, const char* const*, size_t, int*, int*) override {
    return 0;
  }
  int gpu_program_get_uniform_array_strides(GpuProgramData*, const char* const*, size_t, int*) override { return 0; }
  int gpu_program_set_shader_storage_block_binding(GpuProgramData*, unsigned, unsigned) override { return 0; }
  int gpu_program_get_shader_storage_block_index(GpuProgramData*, const char*) override { return 0; }
  int gpu_program_bind_uniforms(GpuProgramData*) override { return 0; }
  int gpu_program_optimize(GpuProgramData*) override { return 1; }
  const char* gpu_program_get_shader_info_log(GpuProgramData*, GPU_SHADER_TYPE) override { return nullptr; }
  const char* gpu_program_get_info_log(GpuProgramData*) override { return nullptr; }
  void gl_gpu_program_bind(unsigned) override {}
  int gl_gpu_program_get_current() override { return 0; }

  // Textures
  int reset_all_texture_units() override { return 0; }
  int reset_texture_unit(size_t) override { return 0; }
  int texture_bind(TextureData*, size_t) override { return 0; }
  int texture_activate(TextureData*, size_t) override { return 0; }
  int texture_activate_cube_rt(unsigned, size_t) override { return 0; }
  int texture_activate_rt(unsigned, size_t) override { return 0; }
  int texture_activate_rt_ms(unsigned, size_t) override { return 0; }
  int texture_activate_rect_rt(unsigned, size_t) override { return 0; }
  int texture_activate_rt_2d_array(unsigned, size_t) override { return 0; }
  int texture_load(RendererGpu*, TextureData*, size_t) override { return 0; }
  int texture_unload(TextureData*) override { return 0; }
  int texture_1d_load(TextureData*, size_t) override { return 0; }
  int texture_1d_update(TextureData*, int, int) override { return 0; }
  int texture_2d_load(RendererGpu*, TextureData*, size_t) override { return 0; }
  int texture_2d_update(TextureData*, int, int, int, int, bool) override { return 0; }
  int texture_2d_update_pixmap(TextureData*, int, int, int, int, PIXEL_FORMAT, const void*) override { return 0; }
  int texture_cube_load(TextureData*, size_t) override { return 0; }
  int texture_cube_update(TextureData*) override { return 0; }
  void set_texture_anisotropy(TextureData*, float) override {}
  void set_texture_addressing_mode(TextureData*, SAMPLER_ADDRESSING_MODE) override {}
  void set_texture_filtering_mode(TextureData*, SAMPLER_FILTERING_MODE) override {}
  int texture_2d_read_pixmap_rgb_u8(TextureData*) override { return 0; }
  int texture_2d_read_pixmap_rgba_u8(TextureData*) override { return 0; }
  int texture_2d_read_sub_pixmap(TextureData*, TextureData*, int, int, int, int) override { return 0; }
  size_t texture_2d_update_gpu_mem_size(TextureData*) override { return 0; }
  void set_texture1d_state(bool) override {}
  void set_texture2d_state(bool) override {}
  void set_texture3d_state(bool) override {}
  void set_texture_cube_state(bool) override {}
  void set_texture_state(TextureData*, bool) override {}
  void gl_texture_kill(unsigned) override {}
  int gl_texture_2d_rectangle_create(size_t, size_t, PIXEL_FORMAT, bool, bool, const void*) override { return 0; }
  int gl_texture_2d_create(size_t, size_t, PIXEL_FORMAT, bool, bool, const void*) override { return 0; }
  void gl_texture_2d_bind(unsigned, size_t) override {}
  void gl_texture_2d_rectangle_bind(unsigned, size_t) override {}
  int image_texture_bind(TextureData*, size_t, DATA_ACCESS_TYPE) override { return 0; }
  int bindless_texture_make_resident(TextureData*) override { return 0; }
  int bindless_texture_make_non_resident(TextureData*) override { return 0; }

  // Bitmap fonts
  int font_bitmap_windows_create(FontData*) override { return 0; }
  int font_bitmap_windows_kill(FontData*) override { return 0; }
  int font_bitmap_windows_render(FontData*, int, int, float, float, float, float, const char*, size_t) override {
    return 0;
  }
  int font_bitmap_windows_render_3d(FontData*, float, float, float, float, float, float, float, const char*,
                                    size_t) override {
    return 0;
  }
  int font_bitmap_windows_render_prepare(FontData*, int, int, float, float, float, float, const char*,
                                         size_t) override {
    return 0;
  }
  int font_bitmap_windows_render_draw(FontData*, int, int, float, float, float, float, const char*, size_t) override {
    return 0;
  }
  int font_bitmap_windows_render_finish(FontData*, int, int, float, float, float, float, const char*, size_t) override {
    return 0;
  }
  int font_bitmap_linux_render(FontData*, int, int, float, float, float, float, const char*, size_t) override {
    return 0;
  }
  int font_bitmap_linux_render_3d(FontData*, float, float, float, float, float, float, float, const char*,
                                  size_t) override {
    return 0;
  }

  // Legacy pipeline operations
  void finish_pipeline() override {}
  void flush_pipeline() override {}
  void push_all_attribs() override {}
  void pop_all_attribs() override {}
  void enable_state(const char*) override {}
  void disable_state(const char*) override {}
  void gl2_matrix_load(const float*, const float*, const float*, const float*) override {}
  void gl2_matrix_load_identity(bool, bool, bool) override {}
  void vertex_pool_memory_barriers() override {}
  void set_line_width(float) override {}
  void set_line_stipple(int, unsigned short) override {}
  void render_line(const vec4&, const vec4&, const vec4&, const vec4&) override {}

  // Fixed-function lights and materials
  void light_set_colors(unsigned, const vec4&, const vec4&, const vec4&) override {}
  void light_set_ambient(unsigned, const vec4&) override {}
  void light_set_diffuse(unsigned, const vec4&) override {}
  void light_set_specular(unsigned, const vec4&) override {}
  void light_set_position(unsigned, const vec4&) override {}
  void light_model_double_side(bool) override {}
  void material_set_colors(const vec4&, const vec4&, const vec4&, float) override {}
  void material_set_ambient(const vec4&, RENDERER_POLYGON_FACE) override {}
  void material_set_diffuse(const vec4&, RENDERER_POLYGON_FACE) override {}
  void material_set_specular(const vec4&, RENDERER_POLYGON_FACE) override {}
  void material_set_shininess(float) override {}
  void set_depth_bias_factors(float, float) override {}
  void set_depth_bias_state(bool) override {}

  // Shadow mapping
  void shadow_mapping_prepare_light_pass(GpuRenderTarget*, unsigned, const mat4&, const mat4&,
                                         GpuProgramData*) override {}
  void shadow_mapping_finish_light_pass(GpuRenderTarget*, unsigned) override {}
  void shadow_mapping_enable_zpass_states() override {}
  void shadow_mapping_disable_zpass_states() override {}
  void shadow_mapping_enable_zpass_states_v2(int) override {}
  void shadow_mapping_disable_zpass_states_v2(int) override {}
  void shadow_map_bind(GpuRenderTarget*, unsigned) override {}
  void shadow_map_unbind(GpuRenderTarget*, unsigned) override {}

  // Vendor properties
  void conservative_rasterization_get_properties_nv(int*, int*, int*) override {}
  void conservative_rasterization_set_sub_pixel_precision_bias_nv(int, int) override {}
  void shader_thread_group_get_properties_nv(int*, int*, int*) override {}
  int vk_shader_core_properties_amd_get_value(RendererGpu*, const char*, unsigned*) override { return 0; }
  int vk_driver_properties_khr_get_value(RendererGpu*, const char*, int*, char*) override { return 0; }

  // GPU buffers
  int gpu_buffer_alloc(RendererGpu*, GpuBufferData*, GPU_BUFFER_TYPE, BUFFER_OBJECT_USAGE, unsigned,
                       const void*) override {
    return 0;
  }
  int gpu_buffer_free(GpuBufferData*) override { return 0; }
  int gpu_buffer_sub_data_write(GpuBufferData*, size_t, size_t, const void*) override { return 0; }
  int gpu_buffer_sub_data_read(GpuBufferData*, size_t, size_t, void*) override { return 0; }
  int gpu_buffer_copy(GpuBufferData*, GpuBufferData*, size_t, size_t, size_t) override { return 0; }
  int gpu_buffer_set_global_usage(GPU_BUFFER_TYPE, BUFFER_OBJECT_USAGE) override { return 0; }
  int gpu_buffer_get_global_usage(GPU_BUFFER_TYPE) override { return 0; }
  void gpu_buffer_bind_vao(GpuBufferData*) override {}
  void gpu_buffer_unbind_vao(GpuBufferData*) override {}
  void gpu_buffer_bind(GpuBufferData*) override {}
  void gpu_buffer_unbind(GpuBufferData*) override {}
  void* gpu_buffer_map(GpuBufferData*, const char*) override { return nullptr; }
  void* gpu_buffer_map_range(GpuBufferData*, size_t, size_t, const char*) override { return nullptr; }
  void gpu_buffer_flush_mapped_range(GpuBufferData*, size_t, size_t) override {}
  void gpu_buffer_unmap(GpuBufferData*) override {}
  void gpu_buffer_bind_base(GpuBufferData*, unsigned) override {}
  void gpu_buffer_bind_range(GpuBufferData*, unsigned, int, unsigned) override {}
  int uniform_buffer_alloc(GpuBufferData*, BUFFER_OBJECT_USAGE, GpuProgramData*, const char*, const void*) override {
    return 0;
  }
  int uniform_buffer_alloc_v2(GpuBufferData*, BUFFER_OBJECT_USAGE, GpuProgramData*, unsigned, const void*) override {
    return 0;
  }
  int shader_storage_buffer_alloc(GpuBufferData*, BUFFER_OBJECT_USAGE, unsigned, const void*) override { return 0; }
  int atomic_counter_set_value(GpuBufferData*, size_t, unsigned) override { return 0; }
  int atomic_counter_get_value(GpuBufferData*, size_t, unsigned*) override { return 0; }

  // Queries and GPU timers
  unsigned query_create() override { return 0; }
  void query_kill(unsigned) override {}
  int query_start(unsigned, const char*) override { return 0; }
  int query_stop(unsigned, const char*) override { return 0; }
  int query_is_available(unsigned) override { return 0; }
  int query_get(unsigned) override { return 0; }
  unsigned gpu_timer_begin() override { return 0; }
  void gpu_timer_end(unsigned) override {}
  unsigned gpu_timer_read(unsigned) override { return 0; }
  int enable_all_gpu_bugfixes(const char*, bool) override { return 0; }

  // ImGui back end
  int imgui_initialize(RenderWindow*) override { return 0; }
  int imgui_terminate() override { return 0; }
  void imgui_build_fonts_texture() override {}

  // On-screen-display overlay
  int evga_osd_init(GpuCommandList*, const char*, float) override { return 0; }
  int evga_osd_terminate() override { return 0; }
  void evga_osd_text_reset() override {}
  void evga_osd_text_2d(int, int, float, float, float, float, const char*) override {}
  int evga_osd_draw_font(GpuCommandList*, int, int) override { return 0; }
  int evga_osd_draw_triangle(GpuCommandList*) override { return 0; }

  // Raw OpenGL and GLX access
  void texture_bind_gl(unsigned, size_t) override {}
  void vertex_buffer_bind_ibo_gl(unsigned) override {}
  void vertex_buffer_bind_vbo_gl(unsigned) override {}
  void vertex_buffer_bind_vao_gl(unsigned) override {}
  int glx_get_server_num_extensions(RenderWindow*) override { return 0; }
  const char* glx_get_server_extension(RenderWindow*, size_t) override { return nullptr; }
  int glx_get_client_num_extensions(RenderWindow*) override { return 0; }
  const char* glx_get_client_extension(RenderWindow*, size_t) override { return nullptr; }
  void glx_get_renderer_info_int(int, int*) override {}
  void glx_get_renderer_info_str(int, char*) override {}
  void gl1_draw_rgb_triangle_v1() override {}

  // Mesh tasks and ImGui drawing
  void draw_mesh_tasks(RendererGpu*, unsigned, unsigned) override {}
  void imgui_render_draw_lists(void*) override {}

 private:
  std::vector<std::unique_ptr<RenderWindow>> windows_;
  std::vector<std::unique_ptr<RendererGpu>> gpus_;
  RendererGpu* current_gpu_ = nullptr;
};

}  // namespace tvc
