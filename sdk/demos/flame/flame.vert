#version 150

// Each point plays the chaos game by itself: a few steps of randomly chosen maps take it onto their attractor.

in vec4 Position;
in uint Seed;

uniform mat4 ProjectionMatrix;
uniform mat4 ViewMatrix;
uniform mat4 Trans[3];

const int kSteps = 16;

vec4 swirl(vec4 p) {
  float angle = dot(p, p);
  return 0.5 * vec4(p.x * sin(angle) - p.y * cos(angle), p.x * cos(angle) + p.y * sin(angle), p.zw);
}

void main() {
  vec4 p = Position;
  uint random = Seed;
  for (int i = 0; i < kSteps; ++i) {
    random = random * 196314165u + 907633515u;
    p = swirl(Trans[random % 3u] * p);
  }

  vec4 seen = ViewMatrix * p;
  float depth = length(seen);
  gl_Position = ProjectionMatrix * seen;
  gl_PointSize = length(p) / (0.04 * depth + 0.02 * depth * depth);
}
