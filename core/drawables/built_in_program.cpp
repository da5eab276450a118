#include "core/drawables/built_in_program.h"

#include <string>

#include "core/render/gpu_program.h"
#include "core/render/renderer.h"

namespace tvc {

Ref<GpuProgram> make_built_in_program(Renderer* renderer, const char* name, std::string_view vertex,
                                      std::string_view pixel) {
  if (!renderer || renderer->get_api_type() != API3D_OPENGL) return {};
  const std::string text = "[Vertex_Shader]\n" + std::string(vertex) + "[Pixel_Shader]\n" + std::string(pixel);
  Ref<GpuProgram> program = make_ref<GpuProgram>();
  program->set_name(name);
  program->set_valid_state(program->load_from_memory(renderer, text.c_str(), text.size()));
  if (!program->is_valid()) program.reset(renderer);
  return program;
}

ScopedProgram::ScopedProgram(Renderer* renderer, GpuProgram& program)
    : renderer_(renderer), previous_(renderer->gpu_program_get_active_program()) {
  program.bind(renderer_);
}

ScopedProgram::~ScopedProgram() { renderer_->gpu_program_activate(previous_); }

}  // namespace tvc
