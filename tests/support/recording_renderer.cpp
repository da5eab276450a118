#include "tests/support/recording_renderer.h"

#include <algorithm>

#include "core/render/texture_data.h"

namespace test {

using namespace tvc;

int RecordingRenderer::note(const char* operation) {
  calls.emplace_back(operation);
  return 1;
}

int RecordingRenderer::count(std::string_view operation) const {
  return static_cast<int>(std::ranges::count(calls, operation));
}

int RecordingRenderer::vertex_buffer_gcore_upload(RendererGpu* gpu, GeometryCore* geometry) {
  if (!geometry->is_vb_uploaded() && geometry->get_num_vertices() != 0) {
    if (geometry->vb()->is_allocated()) gpu_buffer_free(geometry->vb());
    gpu_buffer_alloc(gpu, geometry->vb(), geometry->get_vb_type(), geometry->get_vb_usage(),
                     geometry->get_total_vertex_buffer_size(), nullptr);
    geometry->vb_uploaded_set_state(true);
    geometry->renderer_id = getid();
  }
  geometry->ib_uploaded_set_state(geometry->get_num_faces() != 0);
  return note(__func__);
}

int RecordingRenderer::vertex_buffer_gcore_update(GeometryCore* geometry) {
  if (geometry->is_vb_uploaded() && geometry->is_update_vertex_buffer_needed()) {
    geometry->vertex_arrays_to_memory(buffers_.at(geometry->vb()->name).data());
    geometry->update_interleaved_vertex_array_set_state(false);
    for (size_t i = 0; i < geometry->get_num_vertex_attrib_arrays(); ++i)
      geometry->get_vertex_attrib_array(i)->update_needed(false);
  }
  geometry->ib_update_faces_list_set_state(false);
  return note(__func__);
}

void RecordingRenderer::vertex_buffer_gcore_draw(GeometryCore* geometry) {
  note(__func__);
  Draw& draw = draws.emplace_back(Draw{geometry, {}});
  if (!geometry->is_vb_uploaded() || !geometry->get_vertex_ptr()) return;
  const auto* first =
      reinterpret_cast<const Vertex*>(buffers_.at(geometry->vb()->name).data()) + geometry->get_vertex_draw_first();
  draw.vertices.assign(first, first + geometry->get_vertex_draw_count());
}

int RecordingRenderer::vertex_buffer_gcore_kill(GeometryCore* geometry) {
  gpu_buffer_free(geometry->vb());
  geometry->vb_uploaded_set_state(false);
  geometry->ib_uploaded_set_state(false);
  return note(__func__);
}

void* RecordingRenderer::vertex_buffer_map(unsigned name) {
  note(__func__);
  return buffers_.contains(name) ? buffers_[name].data() : nullptr;
}

int RecordingRenderer::gpu_buffer_alloc(RendererGpu*, GpuBufferData* buffer, GPU_BUFFER_TYPE type,
                                        BUFFER_OBJECT_USAGE usage, unsigned size, const void* initial_data) {
  buffer->name = ++last_name_;
  buffer->renderer_id = getid();
  buffer->type = type;
  buffer->usage = usage;
  buffer->size = size;
  Bytes& bytes = buffers_[buffer->name] = Bytes(size);
  if (initial_data) std::copy_n(static_cast<const std::uint8_t*>(initial_data), size, bytes.begin());
  return note(__func__);
}

int RecordingRenderer::gpu_buffer_free(GpuBufferData* buffer) {
  buffers_.erase(buffer->name);
  buffer->name = 0;
  buffer->clear_mapped();
  return note(__func__);
}

void* RecordingRenderer::gpu_buffer_map(GpuBufferData* buffer, const char* access) {
  return gpu_buffer_map_range(buffer, 0, buffer->size, access);
}

void* RecordingRenderer::gpu_buffer_map_range(GpuBufferData* buffer, size_t offset, size_t length, const char*) {
  if (buffer->is_allocated()) buffer->set_mapped(buffers_.at(buffer->name).data() + offset, length);
  return buffer->get_mapped_ptr();
}

int RecordingRenderer::gpu_program_load_shader_from_memory(GpuProgramData* program, GPU_SHADER_TYPE stage,
                                                           const char* text, size_t length) {
  note(__func__);
  shaders.push_back({stage, {text, length}});
  program->renderer_id = getid();
  if (!utils::contains(shaders.back().code, "#error")) return 1;
  constexpr std::string_view kLog = "0:1: error: the shader asked for it";
  program->set_shader_info_log(stage, kLog.data(), kLog.size());
  return 0;
}

int RecordingRenderer::gpu_program_load_spirv_shader_from_memory(GpuProgramData* program, GPU_SHADER_TYPE stage,
                                                                 const unsigned char* module, size_t size) {
  return gpu_program_load_shader_from_memory(program, stage, as_text({module, size}).data(), size);
}

int RecordingRenderer::gpu_program_activate(GpuProgramData* program) {
  active_program_ = program;
  return note(__func__);
}

int RecordingRenderer::gpu_program_bind_uniforms(GpuProgramData* program) {
  const GpuProgramData::Uniforms uniforms = program->uniforms_held_by_caller();
  int location = 0;
  for (const auto& entry : uniforms.get_uniforms_list()) {
    if (!uniforms._are_uniforms_optimized()) entry->location = entry->name.starts_with("unused") ? -1 : location++;
    if (!entry->is_upload_needed()) continue;
    if (entry->location >= 0) uniform_uploads.push_back(entry->name);
    ++entry->upload_count;
    entry->set_upload_state(false);
  }
  uniforms._uniforms_optimization_ok();
  return note(__func__);
}

int RecordingRenderer::gpu_program_kill(GpuProgramData* program) {
  if (program == active_program_) active_program_ = nullptr;
  return note(__func__);
}

int RecordingRenderer::texture_load(RendererGpu*, TextureData* texture, size_t) {
  texture->set_opengl_texture_id(++last_name_);
  texture->renderer_id = getid();
  texture->loaded_in_gpu = true;
  texture->reload_requested = false;
  return note(__func__);
}

int RecordingRenderer::texture_unload(TextureData* texture) {
  if (!texture->loaded_in_gpu) return 1;
  texture->gl_texture = 0;
  texture->loaded_in_gpu = texture->borrowed_from_render_target = false;
  return note(__func__);
}

void RecordingRenderer::get_color_buffer_size(int* size, int* out_width, int* out_height) {
  *size = width * height * 4;
  *out_width = width;
  *out_height = height;
}

void RecordingRenderer::get_color_buffer_v2(unsigned char* pixels, int x, int y, int columns, int rows) {
  note(__func__);
  for (int row = y; row < y + rows; ++row) {
    for (int column = x; column < x + columns; ++column) {
      for (int channel : {column, row, 0, 255}) *pixels++ = static_cast<unsigned char>(channel);
    }
  }
}

}  // namespace test
