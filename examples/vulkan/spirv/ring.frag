#version 450

layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec3 metal;
layout(location = 0) out vec4 color;

// What the metal mirrors: a room that is brighter above, with a warm and a cool lamp.
vec3 room(vec3 direction) {
  vec3 walls = mix(vec3(0.02, 0.02, 0.03), vec3(0.55, 0.6, 0.7), smoothstep(-0.3, 0.9, direction.y));
  vec3 warm = vec3(4.0, 3.4, 2.6) * smoothstep(0.85, 0.95, dot(direction, normalize(vec3(-0.6, 0.6, 0.5))));
  vec3 cool = vec3(0.6, 1.0, 1.8) * smoothstep(0.8, 0.95, dot(direction, normalize(vec3(0.8, -0.3, 0.2))));
  return walls + warm + cool;
}

void main() {
  vec3 n = normalize(normal);
  vec3 ray = normalize(position);
  float grazing = pow(1.0 - abs(dot(n, ray)), 5.0);
  vec3 light = mix(metal, vec3(1.0), grazing) * room(reflect(ray, n));
  color = vec4(pow(light / (1.0 + 0.4 * light), vec3(1.0 / 2.2)), 1.0);
}
