uniform vec2 resolution;
uniform float time;
uniform vec3 radar_color;
uniform vec3 artifact_color;
uniform vec2 artifact_position;
uniform int display_artifact;
VARYING vec4 v_uv;

const float kScale = __VERSION__ < 130 ? 0.5 : 0.4;

void main() {
  vec2 p = v_uv.xy * resolution;
  vec3 color = radar_color * radar(p - 0.5 * resolution, kScale * resolution.x, time);
  if (display_artifact == 1) color += artifact_color * marker(distance(p, artifact_position), time);
  FragColor = vec4(color, 1.0);
}
