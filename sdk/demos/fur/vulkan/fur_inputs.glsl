// What both stages of the fur read.
struct LightColors {
  vec4 ambient;
  vec4 diffuse;
};

layout(binding = 0) uniform uniforms_t {
  mat4 ModelViewProjectionMatrix;
  mat4 ModelViewMatrix;
  mat4 ViewMatrix;
  vec4 time;
  vec4 light_positions[3];
  LightColors light_colors[3];
} ub;

// The shell: its layer from 0 to 1, how far out it lies, and the indices of its two noise textures.
layout(push_constant) uniform push_block_t {
  vec4 fur_params;
} cb;

layout(binding = 1) uniform sampler2D t0;  // The fur's colour.
