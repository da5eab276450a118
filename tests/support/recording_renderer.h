#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/render/geometry_core.h"
#include "core/render/gpu_program_data.h"
#include "core/render/inert_renderer.h"
#include "core/runtime/bytes.h"

namespace test {

/// A renderer without a GPU. It keeps the resources' records as a real one does, holds buffer contents in main
/// memory, and notes what it was asked to do.
class RecordingRenderer : public tvc::InertRenderer {
 public:
  struct Draw {
    tvc::GeometryCore* geometry;
    std::vector<tvc::Vertex> vertices;  ///< The draw range of an interleaved geometry, as the vertex buffer has it.
  };
  struct Shader {
    tvc::GPU_SHADER_TYPE stage;
    std::string code;
    bool operator==(const Shader&) const = default;
  };

  explicit RecordingRenderer(tvc::TVC_API3D api = tvc::API3D_OPENGL) { set_api_type(api); }

  /// How often an operation was called.
  int count(std::string_view operation) const;

  std::vector<std::string> calls;  ///< The names of the operations, in order.
  std::vector<Draw> draws;
  /// Each text or module that was compiled. One that holds "#error" fails, with a log.
  std::vector<Shader> shaders;
  /// The names of the cached uniforms that were uploaded. Programs lack those that start with "unused".
  std::vector<std::string> uniform_uploads;
  /// The size of the colour buffer, whose pixel (x, y) is (x, y, 0, 255).
  int width = 4, height = 2;

  int vertex_buffer_gcore_upload(tvc::RendererGpu*, tvc::GeometryCore* geometry) override;
  int vertex_buffer_gcore_update(tvc::GeometryCore* geometry) override;
  int vertex_buffer_gcore_bind(tvc::GeometryCore*) override { return note(__func__); }
  int vertex_buffer_gcore_unbind(tvc::GeometryCore*) override { return note(__func__); }
  void vertex_buffer_gcore_draw(tvc::GeometryCore* geometry) override;
  int vertex_buffer_gcore_kill(tvc::GeometryCore* geometry) override;
  void* vertex_buffer_map(unsigned name) override;

  int gpu_buffer_alloc(tvc::RendererGpu*, tvc::GpuBufferData* buffer, tvc::GPU_BUFFER_TYPE type,
                       tvc::BUFFER_OBJECT_USAGE usage, unsigned size, const void* initial_data) override;
  int gpu_buffer_free(tvc::GpuBufferData* buffer) override;
  void* gpu_buffer_map(tvc::GpuBufferData* buffer, const char* access) override;
  void* gpu_buffer_map_range(tvc::GpuBufferData* buffer, size_t offset, size_t length, const char*) override;
  void gpu_buffer_unmap(tvc::GpuBufferData* buffer) override { buffer->clear_mapped(); }

  int gpu_program_load_shader_from_memory(tvc::GpuProgramData* program, tvc::GPU_SHADER_TYPE stage, const char* text,
                                          size_t length) override;
  int gpu_program_load_spirv_shader_from_memory(tvc::GpuProgramData* program, tvc::GPU_SHADER_TYPE stage,
                                                const unsigned char* module, size_t size) override;
  int gpu_program_activate(tvc::GpuProgramData* program) override;
  tvc::GpuProgramData* gpu_program_get_active_program() override { return active_program_; }
  int gpu_program_bind_uniforms(tvc::GpuProgramData* program) override;
  int gpu_program_kill(tvc::GpuProgramData* program) override;

  int texture_load(tvc::RendererGpu*, tvc::TextureData* texture, size_t unit) override;
  int texture_unload(tvc::TextureData* texture) override;
  int texture_bind(tvc::TextureData*, size_t) override { return note(__func__); }
  int texture_1d_update(tvc::TextureData*, int, int) override { return note(__func__); }
  int texture_2d_update(tvc::TextureData*, int, int, int, int, bool) override { return note(__func__); }
  int texture_cube_update(tvc::TextureData*) override { return note(__func__); }
  int texture_2d_update_pixmap(tvc::TextureData*, int, int, int, int, tvc::PIXEL_FORMAT, const void*) override {
    return note(__func__);
  }

  int imgui_initialize(tvc::RenderWindow*) override { return note(__func__); }

  void get_color_buffer_size(int* size, int* out_width, int* out_height) override;
  void get_color_buffer(unsigned char* pixels) override { get_color_buffer_v2(pixels, 0, 0, width, height); }
  void get_color_buffer_v2(unsigned char* pixels, int x, int y, int columns, int rows) override;

 protected:
  /// Gives 1.
  int note(const char* operation);

 private:
  std::map<unsigned, tvc::Bytes> buffers_;
  unsigned last_name_ = 0;
  tvc::GpuProgramData* active_program_ = nullptr;
};

}  // namespace test
