#version 450

layout(binding = 0) uniform Camera {
  mat4 view;
  mat4 projection;
};

layout(push_constant) uniform Part {
  mat4 transform;
  vec4 part_color;
};

// A mesh's vertex: the position is at location 0, then come the texture coordinates, the normal and the colour.
layout(location = 0) in vec4 vertex_position;
layout(location = 2) in vec4 vertex_normal;

// The position and the normal as the camera sees them.
layout(location = 0) out vec3 position;
layout(location = 1) out vec3 normal;
layout(location = 2) out vec3 metal;

void main() {
  mat4 model_view = view * transform;
  position = (model_view * vec4(vertex_position.xyz, 1.0)).xyz;
  normal = mat3(model_view) * vertex_normal.xyz;
  metal = part_color.rgb;
  gl_Position = projection * vec4(position, 1.0);
}
