#version 430

layout(local_size_x = 256) in;

// The layout of a vertex pool's vertices.
struct Vertex {
  vec4 position;
  vec4 uv;
  vec4 normal;
  vec4 color;
};
layout(std430, binding = 0) buffer Particles { Vertex particles[]; };

uniform float seconds;
uniform int scatter;

// Thomas' attractor: a flow that gathers everything on a tangle of loops.
vec3 velocity(vec3 p) { return sin(p.yzx) - 0.19 * p; }

vec3 advance(vec3 p, float time) { return p + time * velocity(p + 0.5 * time * velocity(p)); }

void main() {
  uint i = gl_GlobalInvocationID.x;
  vec3 p = particles[i].position.xyz;
  if (scatter == 1) {
    p = 8 * vec3(i * uvec3(3518319155u, 2882110345u, 2360945575u)) / 4294967296.0 - 4;
    for (int n = 0; n < 60; ++n) p = advance(p, 0.3);
  }
  p = advance(p, 1.5 * seconds);

  float speed = smoothstep(0.3, 1.3, length(velocity(p)));
  particles[i].position = vec4(p, 1);
  particles[i].color = vec4(mix(vec3(1, 0.3, 0.1), vec3(0.1, 0.45, 1), speed), 1);
}
