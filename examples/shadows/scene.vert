#version 330

in vec4 tve3d_Position;
in vec4 tve3d_Normal;
uniform mat4 tve3d_ModelMatrix;
uniform mat4 tve3d_ViewProjectionMatrix;

out vec3 position;  // Both in the world.
out vec3 normal;

void main() {
  position = (tve3d_ModelMatrix * tve3d_Position).xyz;
  normal = mat3(tve3d_ModelMatrix) * tve3d_Normal.xyz;
  gl_Position = tve3d_ViewProjectionMatrix * vec4(position, 1);
}
