#version 450
#extension GL_GOOGLE_include_directive : require
#include "sdk/demos/fur/fur.glsl"
#include "sdk/demos/fur/vulkan/fur_inputs.glsl"
#include "sdk/demos/shaders/vulkan/clip.glsl"

layout(location = 0) in vec4 vposition;
layout(location = 1) in vec4 vtexcoord;
layout(location = 2) in vec4 vnormal;
layout(location = 3) in vec4 vcolor;
layout(location = 0) out vec4 v_texcoord;
layout(location = 1) out vec4 v_normal;
layout(location = 2) out vec4 v_color;
layout(location = 3) out vec4 v_light_dir[3];

void main() {
  v_texcoord = vtexcoord;
  v_color = vcolor;

  vec3 direction = hair_direction(vposition, vnormal.xyz, ub.time.x);
  float reach = cb.fur_params.y * hair_length(textureLod(t0, vtexcoord.xy, 0.0).rgb);
  vec4 position = vec4(vposition.xyz + reach * direction, 1.0);
  gl_Position = to_vulkan_clip(ub.ModelViewProjectionMatrix * position);

  vec4 seen = ub.ModelViewMatrix * position;
  for (int i = 0; i < 3; ++i) v_light_dir[i] = ub.ViewMatrix * ub.light_positions[i] - seen;
  v_normal = ub.ModelViewMatrix * vec4(normalize(direction), 0.0);
}
