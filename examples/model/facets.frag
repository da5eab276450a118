#version 330

in vec3 position;
uniform vec4 material_diffuse;
out vec4 color;

const vec3 kToSun = normalize(vec3(-0.5, 0.7, 0.6));
const vec3 kSun = vec3(0.62, 0.52, 0.36);
const vec3 kSky = vec3(0.52, 0.55, 0.7);

void main() {
  // The normal of the face itself, from how the position changes between neighbouring pixels.
  vec3 normal = normalize(cross(dFdx(position), dFdy(position)));
  color = vec4(material_diffuse.rgb * (kSun * max(dot(normal, kToSun), 0) + kSky * (0.9 + 0.1 * normal.y)), 1);
}
