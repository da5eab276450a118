// The upload of cached uniform values and subroutine choices, and uniform and storage blocks.

#include "core/opengl/enum_tables.h"
#include "core/opengl/renderer_opengl.h"
#include "core/render/gpu_program_data.h"

namespace tvc {
namespace {

using Gl = TVC_Renderer_OpenGL_Func;

void send(const Gl& gl, const GpuProgramUniform& uniform) {
  const int at = uniform.location, count = uniform.count;
  const auto* ints = uniform.values<GLint>();
  const auto* words = uniform.values<GLuint>();
  const auto* floats = uniform.values<GLfloat>();
  const auto* doubles = uniform.values<GLdouble>();
  // Every object sends a 4x4 matrix, and four floats are the most common value set by hand: these two are sent from
  // beside the upload's loop, the others through the table.
  if (uniform.type == GPU_SHADER_UNIFORM_4X4F) [[likely]] {
    return gl.glUniformMatrix4fv(at, 1, GL_FALSE, floats);
  } else if (uniform.type == GPU_SHADER_UNIFORM_4F) [[likely]] {
    return gl.glUniform4fv(at, count, floats);
  }
  switch (uniform.type) {
    case GPU_SHADER_UNIFORM_1I:
    case GPU_SHADER_UNIFORM_1IV:
      return gl.glUniform1iv(at, count, ints);
    case GPU_SHADER_UNIFORM_2I:
    case GPU_SHADER_UNIFORM_2IV:
      return gl.glUniform2iv(at, count, ints);
    case GPU_SHADER_UNIFORM_3I:
    case GPU_SHADER_UNIFORM_3IV:
      return gl.glUniform3iv(at, count, ints);
    case GPU_SHADER_UNIFORM_4I:
    case GPU_SHADER_UNIFORM_4IV:
      return gl.glUniform4iv(at, count, ints);
    case GPU_SHADER_UNIFORM_1F:
    case GPU_SHADER_UNIFORM_1FV:
      return gl.glUniform1fv(at, count, floats);
    case GPU_SHADER_UNIFORM_2F:
    case GPU_SHADER_UNIFORM_2FV:
      return gl.glUniform2fv(at, count, floats);
    case GPU_SHADER_UNIFORM_3F:
    case GPU_SHADER_UNIFORM_3FV:
      return gl.glUniform3fv(at, count, floats);
    case GPU_SHADER_UNIFORM_4FV:
      return gl.glUniform4fv(at, count, floats);
    case GPU_SHADER_UNIFORM_1D:
    case GPU_SHADER_UNIFORM_1DV:
      return gl.glUniform1dv(at, count, doubles);
    case GPU_SHADER_UNIFORM_2D:
    case GPU_SHADER_UNIFORM_2DV:
      return gl.glUniform2dv(at, count, doubles);
    case GPU_SHADER_UNIFORM_3D:
    case GPU_SHADER_UNIFORM_3DV:
      return gl.glUniform3dv(at, count, doubles);
    case GPU_SHADER_UNIFORM_4D:
    case GPU_SHADER_UNIFORM_4DV:
      return gl.glUniform4dv(at, count, doubles);
    case GPU_SHADER_UNIFORM_1UI:
      return gl.glUniform1ui(at, words[0]);
    case GPU_SHADER_UNIFORM_2UI:
      return gl.glUniform2ui(at, words[0], words[1]);
    case GPU_SHADER_UNIFORM_3UI:
      return gl.glUniform3ui(at, words[0], words[1], words[2]);
    case GPU_SHADER_UNIFORM_4UI:
      return gl.glUniform4ui(at, words[0], words[1], words[2], words[3]);
    case GPU_SHADER_UNIFORM_3X3F:
      return gl.glUniformMatrix3fv(at, 1, GL_FALSE, floats);
    case GPU_SHADER_UNIFORM_3X3D:
      return gl.glUniformMatrix3dv(at, 1, GL_FALSE, doubles);
    case GPU_SHADER_UNIFORM_4X4D:
      return gl.glUniformMatrix4dv(at, 1, GL_FALSE, doubles);
    case GPU_SHADER_UNIFORM_1UI64:
    case GPU_SHADER_UNIFORM_1UI64V:
      return gl.glUniformHandleui64vARB(at, count, uniform.values<GLuint64>());
    default:
      return;  // Subroutines are sent by stage, and GL has no vectors of handles.
  }
}

/// GL wants a valid subroutine for every location of the stage, so this starts from those now in use.
std::vector<unsigned> present_subroutines(const Gl& gl, GLuint program, GLenum type) {
  GLint count = 0;
  gl.glGetProgramStageiv(program, type, GL_ACTIVE_SUBROUTINE_UNIFORM_LOCATIONS, &count);
  std::vector<unsigned> indices(count);
  for (int location = 0; location < count; ++location) gl.glGetUniformSubroutineuiv(type, location, &indices[location]);
  return indices;
}

void choose_subroutine(const Gl& gl, const GpuProgramData::Uniforms& uniforms, const GpuProgramUniform& choice) {
  GpuProgramData& program = uniforms.program();
  const GLenum type = gl::shader_type(choice.subroutine_stage);
  // Stages may use the same names for different things.
  const std::string stage = '@' + std::to_string(choice.subroutine_stage);
  const std::string uniform_key = choice.name + stage, subroutine_key = choice.subroutine_name + stage;
  std::optional<int> location = uniforms.find_uniform_subroutine_location(uniform_key);
  if (!location) {
    location = gl.glGetSubroutineUniformLocation(program.program_object, type, choice.name.c_str());
    uniforms._update_uniform_subroutine_location_cache(uniform_key.c_str(), *location);
  }
  std::optional<unsigned> index = uniforms.find_subroutine_index(subroutine_key);
  if (!index) {
    index = gl.glGetSubroutineIndex(program.program_object, type, choice.subroutine_name.c_str());
    uniforms._update_subroutine_index_cache(subroutine_key.c_str(), *index);
  }
  std::vector<unsigned>& indices = program.stages[choice.subroutine_stage].subroutine_indices;
  if (static_cast<size_t>(*location) < indices.size() && *index != GL_INVALID_INDEX) indices[*location] = *index;
}

/// GL forgets the choices whenever a program is bound, so they are sent every time.
[[gnu::noinline]] void send_subroutines(const Gl& gl, const GpuProgramData::Uniforms& uniforms) {
  GpuProgramData& program = uniforms.program();
  for (size_t number = 0; number < kNumGlslStages; ++number) {
    GpuProgramStage& stage = program.stages[number];
    if (stage.num_subroutine_uniforms == 0 || !stage.shader_object) continue;
    const GLenum type = gl::shader_type(number);
    const bool fresh = stage.subroutine_indices.empty();
    if (fresh) stage.subroutine_indices = present_subroutines(gl, program.program_object, type);
    if (stage.subroutine_indices.empty()) continue;
    for (const auto& uniform : uniforms.get_uniforms_list()) {
      const bool ours = uniform->type == GPU_SHADER_UNIFORM_SUBROUTINE && size_t(uniform->subroutine_stage) == number;
      if (ours && (fresh || uniform->is_upload_needed())) choose_subroutine(gl, uniforms, *uniform);
    }
    gl.glUniformSubroutinesuiv(type, stage.subroutine_indices.size(), stage.subroutine_indices.data());
  }
}

}  // namespace

int RendererOpenGL::gpu_program_get_uniform_location(GpuProgramData* program, const char* name) {
  if (!name || !gpu_program_link(program)) return -1;
  const auto uniforms = program->lock_uniforms();
  return location_of(*program, name);
}

int RendererOpenGL::location_of(GpuProgramData& locked_program, const char* name) {
  const GpuProgramData::Uniforms uniforms = locked_program.uniforms_held_by_caller();
  if (const std::optional<int> known = uniforms.find_uniform_location(name)) return *known;
  const int location = gl_.glGetUniformLocation(uniforms.program().program_object, name);
  uniforms._update_uniform_location_cache(name, location);
  return location;
}

int RendererOpenGL::gpu_program_optimize(GpuProgramData* program) {
  if (!program || !program->program_object || !program->linked) return 0;
  const GpuProgramData::Uniforms uniforms = program->uniforms_held_by_caller();
  if (uniforms._are_uniforms_optimized()) return 1;
  for (const auto& uniform : uniforms.get_uniforms_list()) {
    const int location = location_of(*program, uniform->name.c_str());
    if (location < 0) {
      uniform->set_upload_state(false);  // Nothing waits for a value that the program lacks.
    } else if (location != uniform->location) {
      uniform->set_upload_state(true);
    }
    uniform->location = location;
  }
  uniforms._uniforms_optimization_ok();
  return 1;
}

// Every object drawn comes here, and mostly finds its program linked and its locations settled.
[[gnu::hot]] int RendererOpenGL::gpu_program_bind_uniforms(GpuProgramData* program) {
  if (!program) [[unlikely]]
    return 0;
  const GpuProgramData::Uniforms uniforms = program->uniforms_held_by_caller();
  // The link state as it stands will do: a link changes the locations only under the uniform lock, held here.
  const bool linked =
      program->program_object.load(std::memory_order_relaxed) && program->linked.load(std::memory_order_relaxed);
  if (!linked || !uniforms._are_uniforms_optimized()) [[unlikely]] {
    if (uniforms.get_num_uniforms() == 0) return 1;  // nothing to send, whether or not the program links
    if (!settle_uniforms(program)) return 0;
  } else if (uniforms.has_subroutine_uniforms() && gl_.glUniformSubroutinesuiv) [[unlikely]] {
    send_subroutines(gl_, uniforms);
  }
  // Every entry is visited: one that the program lacks counts as sent. The marks are cleared under the same lock as
  // the values were read, so that a value stored meanwhile by another thread waits for the next upload.
  for (const auto& uniform : uniforms.get_uniforms_list()) {
    if (uniform->location >= 0) {
      if (!uniform->is_upload_needed()) continue;
      send(gl_, *uniform);
    }
    // Only "ever uploaded" matters, and a count would overflow in a long run.
    uniform->upload_count = 1;
    uniform->set_upload_state(false);
  }
  return 1;
}

int RendererOpenGL::settle_uniforms(GpuProgramData* program) {
  // The subroutine choices come before the locations, whose settling clears the marks of the entries that are no
  // plain uniforms, as the choices are. They go to the program as it will draw: its caller linked it if it was due,
  // before taking the lock, and one that did not link has its values wait.
  if (!program->program_object || !program->linked) return 0;
  const GpuProgramData::Uniforms uniforms = program->uniforms_held_by_caller();
  if (gl_.glUniformSubroutinesuiv && uniforms.has_subroutine_uniforms()) send_subroutines(gl_, uniforms);
  return gpu_program_optimize(program);
}

int RendererOpenGL::gpu_program_get_uniform_block_index(GpuProgramData* program, const char* name) {
  if (!name || !gl_.glGetUniformBlockIndex || !gpu_program_link(program)) return -1;
  return gl_.glGetUniformBlockIndex(program->program_object, name);
}

int RendererOpenGL::gpu_program_get_uniform_block_size(GpuProgramData* program, const char* name, unsigned index) {
  if (index == GL_INVALID_INDEX) index = gpu_program_get_uniform_block_index(program, name);
  if (index == GL_INVALID_INDEX || !gpu_program_link(program)) return 0;
  GLint size = 0;
  gl_.glGetActiveUniformBlockiv(program->program_object, index, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
  return size;
}

int RendererOpenGL::gpu_program_set_uniform_block_binding(GpuProgramData* program, unsigned index, unsigned binding) {
  if (index == GL_INVALID_INDEX || !gl_.glUniformBlockBinding || !gpu_program_link(program)) return 0;
  gl_.glUniformBlockBinding(program->program_object, index, binding);
  return 1;
}

int RendererOpenGL::gpu_program_get_shader_storage_block_index(GpuProgramData* program, const char* name) {
  if (!name || !gl_.glShaderStorageBlockBinding || !gpu_program_link(program)) return -1;
  return gl_.glGetProgramResourceIndex(program->program_object, GL_SHADER_STORAGE_BLOCK, name);
}

int RendererOpenGL::gpu_program_set_shader_storage_block_binding(GpuProgramData* program, unsigned index,
                                                                 unsigned binding) {
  if (index == GL_INVALID_INDEX || !gl_.glShaderStorageBlockBinding || !gpu_program_link(program)) return 0;
  gl_.glShaderStorageBlockBinding(program->program_object, index, binding);
  return 1;
}

int RendererOpenGL::query_uniforms(GpuProgramData* program, const char* const* names, size_t count, GLenum property,
                                   int* values) {
  if (!names || !gl_.glGetUniformIndices || !gpu_program_link(program)) return 0;
  // One at a time, because GL answers nothing when one of the names is unknown.
  for (size_t i = 0; values && i < count; ++i) {
    GLuint index = GL_INVALID_INDEX;
    if (names[i]) gl_.glGetUniformIndices(program->program_object, 1, &names[i], &index);
    if (index != GL_INVALID_INDEX) gl_.glGetActiveUniformsiv(program->program_object, 1, &index, property, &values[i]);
  }
  return 1;
}

int RendererOpenGL::gpu_program_get_uniform_sizes_and_offsets(GpuProgramData* program, const char* const* names,
                                                              size_t count, int* sizes, int* offsets) {
  return query_uniforms(program, names, count, GL_UNIFORM_OFFSET, offsets) &&
         query_uniforms(program, names, count, GL_UNIFORM_SIZE, sizes);
}

int RendererOpenGL::gpu_program_get_uniform_array_strides(GpuProgramData* program, const char* const* names,
                                                          size_t count, int* strides) {
  return query_uniforms(program, names, count, GL_UNIFORM_ARRAY_STRIDE, strides);
}

}  // namespace tvc
