#version 330

in vec2 uv;
uniform sampler2D scene;
out vec4 color;

const int kTaps = 32;
const float kRadius = 0.045;  // Of the window's height.
const float kGoldenAngle = 2.39996;

void main() {
  // Gathers what is brighter than white along a spiral, which is turned differently for each pixel.
  vec2 size = textureSize(scene, 0);
  float turn = 6.283 * fract(52.98 * fract(dot(gl_FragCoord.xy, vec2(0.0671, 0.00584))));
  vec3 glow = vec3(0);
  for (int i = 0; i < kTaps; ++i) {
    float along = (i + 0.5) / kTaps, angle = turn + i * kGoldenAngle;
    vec2 offset = kRadius * along * vec2(cos(angle) * size.y / size.x, sin(angle));
    glow += max(texture(scene, uv + offset).rgb - 1.5, 0) * (1 - along);
  }

  vec3 light = texture(scene, uv).rgb + glow / kTaps;
  light *= 1 - 1.2 * dot(uv - 0.5, uv - 0.5);            // Darker corners.
  color = vec4(pow(1 - exp(-light), vec3(1 / 2.2)), 1);  // Into the screen's range, and its gamma.
}
