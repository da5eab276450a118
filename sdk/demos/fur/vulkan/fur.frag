#version 450
#extension GL_GOOGLE_include_directive : require
#include "sdk/demos/fur/fur.glsl"
#include "sdk/demos/fur/vulkan/fur_inputs.glsl"

// Noise: alpha marks hairs, and the colour darkens towards the skin.
layout(binding = 2) uniform sampler2D t1[20];

layout(location = 0) in vec4 v_texcoord;
layout(location = 1) in vec4 v_normal;
layout(location = 2) in vec4 v_color;
layout(location = 3) in vec4 v_light_dir[3];
layout(location = 0) out vec4 FragColor;

void main() {
  const vec2 REFLECTANCE = vec2(0.85, 0.95);
  vec2 uv = v_texcoord.xy;
  vec4 c1 = texture(t1[uint(cb.fur_params.z)], uv);
  vec4 c2 = texture(t1[uint(cb.fur_params.w)], 2.0 * uv);
  vec3 shade = 0.7 * c1.rgb + 0.3 * c2.rgb;
  float coverage = (c1.a + c2.a) * 0.5 * tip_fade(cb.fur_params.x, 4.0);

  vec3 normal = normalize(v_normal.xyz);
  vec3 light = vec3(0.0);
  for (int i = 0; i < 3; ++i) {
    light += hair_light(ub.light_colors[i].ambient, ub.light_colors[i].diffuse, REFLECTANCE, normal, v_light_dir[i].xyz);
  }
  FragColor = vec4(texture(t0, uv).rgb * shade * light, coverage) * v_color;
}
