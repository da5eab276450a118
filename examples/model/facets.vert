#version 330

in vec4 tve3d_Position;
uniform mat4 tve3d_ModelMatrix;
uniform mat4 tve3d_ModelViewProjectionMatrix;
out vec3 position;

void main() {
  position = (tve3d_ModelMatrix * tve3d_Position).xyz;
  gl_Position = tve3d_ModelViewProjectionMatrix * tve3d_Position;
}
