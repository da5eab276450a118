#version 330

in vec4 tve3d_Position;
in vec4 tve3d_Normal;
uniform mat4 tve3d_ModelViewMatrix;
uniform mat4 tve3d_ModelViewProjectionMatrix;
out vec3 normal;

void main() {
  normal = transpose(inverse(mat3(tve3d_ModelViewMatrix))) * tve3d_Normal.xyz;
  gl_Position = tve3d_ModelViewProjectionMatrix * tve3d_Position;
}
