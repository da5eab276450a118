#include "engine/host_api/renderer_pipelines.h"

#include "core/render/gpu_program.h"
#include "core/render/pipeline_state.h"
#include "core/render/texture_sampler.h"
#include "engine/host_api/renderer_objects.h"

using namespace tve;
using tvc::Renderer;
using State = tvc::GpuPipelineStateData;

namespace {

template <typename Value>
struct Attribute {
  std::string_view name;
  void (*set)(State& state, Value x, Value y);
};

template <auto Field, typename Value>
void set_field(State& state, Value x, Value) {
  state.*Field = static_cast<std::remove_reference_t<decltype(state.*Field)>>(x);
}

void set_blend_factors(State& state, int source, int destination) {
  state.src_color_factor = tvc::RENDERER_BLEND_FACTOR(source);
  state.dst_color_factor = tvc::RENDERER_BLEND_FACTOR(destination);
}

constexpr Attribute<int> kIntAttributes[] = {
    {"DEPTH_TEST", set_field<&State::depth_test>},
    {"DEPTH_READ_ONLY", set_field<&State::depth_read_only>},
    {"BLENDING", set_field<&State::blending>},
    {"BLENDING_FACTORS_COLOR", set_blend_factors},
    {"FILL_MODE", set_field<&State::fill_mode>},
    {"PRIMITIVE_TYPE", set_field<&State::primitive_type>},
    {"CULL_MODE", set_field<&State::cull_mode>},
    {"CCW", set_field<&State::ccw>},
    {"HAS_VERTEX_BINDING", set_field<&State::has_vertex_binding>},
    {"SAMPLE_SHADING", set_field<&State::sample_shading>},
};

constexpr Attribute<float> kFloatAttributes[] = {
    {"DEPTH_BIAS", set_field<&State::depth_bias>},
    {"DEPTH_BIAS_CLAMP", set_field<&State::depth_bias_clamp>},
    {"DEPTH_BIAS_SLOPE_SCALED", set_field<&State::depth_bias_slope_scaled>},
    {"LINE_WIDTH", set_field<&State::line_width>},
    {"MIN_SAMPLE_SHADING", set_field<&State::min_sample_shading>},
};

template <typename Value, size_t Count>
int set_attribute(const Attribute<Value> (&attributes)[Count], int window, int pipeline, const char* name, Value x,
                  Value y) {
  State* state = call<&Renderer::pipeline_state_get>(window, pipeline);
  for (const Attribute<Value>& attribute : attributes) {
    if (!state || attribute.name != tvc::utils::view(name)) continue;
    attribute.set(*state, x, y);
    return 1;
  }
  return 0;
}

tvc::SAMPLER_FILTERING_MODE filtering_named(std::string_view name) {
  if (name == "NONE") return tvc::SAMPLER_FILTERING_NEAREST;
  return name == "TRILINEAR" ? tvc::SAMPLER_FILTERING_TRILINEAR : tvc::SAMPLER_FILTERING_LINEAR;
}

tvc::SAMPLER_ADDRESSING_MODE addressing_named(std::string_view name) {
  if (name == "CLAMP") return tvc::SAMPLER_ADDRESSING_CLAMP_TO_EDGE;
  return name == "MIRROR" ? tvc::SAMPLER_ADDRESSING_MIRRORED_REPEAT : tvc::SAMPLER_ADDRESSING_REPEAT;
}

}  // namespace

int tve_renderer_pipeline_state_create(int window, int* pipeline, const char* name, int program,
                                       const char* /*options*/) {
  return with<tvc::GpuProgram>(window, program, [&](tvc::GpuProgram& p) {
    State* state = relay<&Renderer::pipeline_state_create>(window, WindowGpu{});
    if (!state) return 0;
    state->gpu_program = p.get_data_ptr();
    if (!tvc::utils::is_empty(name)) state->name = tvc::utils::view(name).substr(0, kNameCapacity - 1);
    return put_id(pipeline, state);
  });
}

int tve_renderer_pipeline_state_kill(int window, int pipeline) {
  return relay<&Renderer::pipeline_state_kill>(window, PipelineId{pipeline});
}

int tve_renderer_pipeline_state_set_attrib_4i(int window, int pipeline, const char* attribute, int x, int y, int /*z*/,
                                              int /*w*/) {
  return set_attribute(kIntAttributes, window, pipeline, attribute, x, y);
}

int tve_renderer_pipeline_state_set_attrib_4f(int window, int pipeline, const char* attribute, float x, float y,
                                              float /*z*/, float /*w*/) {
  return set_attribute(kFloatAttributes, window, pipeline, attribute, x, y);
}

int tve_renderer_pipeline_state_build(int window, int pipeline, int set) {
  return relay<&Renderer::pipeline_state_init_v2>(window, PipelineToBuild{pipeline}, set);
}

int tve_renderer_pipeline_state_build_v3(int window, int pipeline, int set, int target) {
  return relay<&Renderer::pipeline_state_init_v3>(window, PipelineToBuild{pipeline}, set, target);
}

int tve_renderer_pipeline_state_build_v4(int window, int pipeline, int set, int target, bool dynamic_rendering) {
  return relay<&Renderer::pipeline_state_init_v4>(window, PipelineToBuild{pipeline}, set, target, dynamic_rendering);
}

int tve_renderer_pipeline_state_bind(int window, int pipeline) {
  return relay<&Renderer::pipeline_state_bind>(window, PipelineId{pipeline});
}

int tve_renderer_texture_sampler_create(int window, int* sampler, const char* filtering, const char* addressing,
                                        float anisotropy, size_t extra) {
  return put_id(sampler,
                relay<&Renderer::sampler_create>(window, WindowGpu{}, filtering_named(tvc::utils::view(filtering)),
                                                 addressing_named(tvc::utils::view(addressing)), anisotropy, extra));
}

int tve_renderer_texture_sampler_kill(int window, int sampler) {
  return relay<&Renderer::sampler_kill>(window, SamplerId{sampler});
}

int tve_renderer_texture_sampler_bind(int window, int sampler) {
  return relay<&Renderer::sampler_bind>(window, SamplerId{sampler});
}
