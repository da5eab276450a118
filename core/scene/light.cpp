#include "core/scene/light.h"

#include <string>

#include "core/render/renderer.h"

namespace tvc {

void Light::bind(Renderer* renderer) const {
  if (!renderer) return;
  if (use_fixed_pipeline_) return renderer->light_set_colors(index_, ambient_, diffuse_, specular_);

  GpuProgramData* program = renderer->gpu_program_get_active_program();
  if (!program) return;
  const std::string suffix = "_" + std::to_string(index_);
  const auto send = [&](const char* name, const vec4& v) {
    renderer->gpu_program_set_uniform_4f(program, (name + suffix).c_str(), v.x, v.y, v.z, v.w);
  };
  send("light_position", get_absolute_position());
  renderer->gpu_program_set_uniform_1f(program, ("light_radius" + suffix).c_str(), radius_);
  send("light_ambient", ambient_);
  send("light_diffuse", diffuse_);
  send("light_specular", specular_);
}

}  // namespace tvc
