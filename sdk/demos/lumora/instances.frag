#version 150

uniform vec4 light1_diffuse;
uniform vec4 light2_diffuse;

in vec4 Vertex_Color;
in vec3 Normal;
in vec3 eyeVec;
in vec3 lightdir[2];
out vec4 FragColor;

const vec3 kAmbient = vec3(0.05 * 0.25);
const float kDiffuse = 0.8;
const vec3 kSpecular = 0.9 * vec3(0.8, 0.8, 0.9);
const float kShininess = 60.0;

vec3 phong(vec3 normal, vec3 to_light, vec3 color) {
  float facing = dot(normal, to_light);
  if (facing <= 0.0) return vec3(0.0);
  float highlight = pow(max(dot(reflect(-to_light, normal), normalize(eyeVec)), 0.0), kShininess);
  return color * kDiffuse * facing + kSpecular * highlight;
}

void main() {
  vec3 normal = normalize(Normal);
  vec3 light = kAmbient + phong(normal, normalize(lightdir[0]), light1_diffuse.rgb) +
               phong(normal, normalize(lightdir[1]), light2_diffuse.rgb);
  FragColor = vec4(light * Vertex_Color.rgb, 1.0);
}
