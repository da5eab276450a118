#version 450

// A stage that declares a little of everything that the reflection reads.
layout(location = 0) in vec4 position;
layout(location = 2) in dvec4 weights;  // two locations

layout(set = 1, binding = 2) uniform Camera { mat4 view; vec4 scales[4]; } camera;
layout(binding = 4) uniform sampler2DArray pictures[3];
layout(binding = 5) uniform sampler2D unused;
layout(push_constant) uniform Constants { mat4 transform; vec4 tint; };

layout(location = 1) out vec4 lights[40];
layout(location = 41, component = 2) flat out ivec2 index;
out float gl_ClipDistance[3];

void main() {
  for (int i = 0; i < 40; ++i) lights[i] = camera.scales[i % 4] * tint;
  index = ivec2(texture(pictures[2], vec3(0.5)).xy);
  gl_Position = camera.view * position * float(weights.x);
  for (int i = 0; i < 3; ++i) gl_ClipDistance[i] = 1.0;
}
