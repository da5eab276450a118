#version 450
// One shell of fur over the whole target: two noise textures give the hairs' colour and coverage. The same
// source serves OpenGL (two fixed units) and Vulkan, which reads the two textures either from two fixed
// bindings or, with INDEXED, from an array that a push constant indexes.

#ifdef VULKAN
layout(push_constant) uniform Shell {
  float layer;
  uint first;  // The first of the two textures in the array.
} shell;
#define LAYER shell.layer
#ifdef INDEXED
layout(set = 0, binding = 0) uniform sampler2D noise[20];
#define NOISE_A noise[shell.first]
#define NOISE_B noise[shell.first + 1u]
#else
layout(set = 0, binding = 0) uniform sampler2D noise_a;
layout(set = 0, binding = 1) uniform sampler2D noise_b;
#define NOISE_A noise_a
#define NOISE_B noise_b
#endif
#else
uniform float layer;
layout(binding = 0) uniform sampler2D noise_a;
layout(binding = 1) uniform sampler2D noise_b;
#define LAYER layer
#define NOISE_A noise_a
#define NOISE_B noise_b
#endif

layout(location = 0) in vec2 uv;
layout(location = 0) out vec4 color;

void main() {
  float height = LAYER / 40.0;
  vec4 a = texture(NOISE_A, 3.0 * uv);
  vec4 b = texture(NOISE_B, 6.0 * uv);
  vec3 shade = 0.7 * a.rgb + 0.3 * b.rgb;
  float coverage = (a.a + b.a) * 0.5 * (1.0 - height);
  color = vec4(shade * (0.5 + 0.5 * height), coverage);
}
