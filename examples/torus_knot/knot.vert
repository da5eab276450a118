#version 150

// The engine fills in whatever is named tve3d_.
in vec4 tve3d_Position;
in vec4 tve3d_Normal;
in vec4 tve3d_TexCoord0;
uniform mat4 tve3d_ModelViewMatrix;
uniform mat4 tve3d_ModelViewProjectionMatrix;

// The position and the normal as the camera sees them.
out vec3 position;
out vec3 normal;
out vec2 uv;

void main() {
  position = (tve3d_ModelViewMatrix * tve3d_Position).xyz;
  normal = mat3(tve3d_ModelViewMatrix) * tve3d_Normal.xyz;
  uv = tve3d_TexCoord0.xy;
  gl_Position = tve3d_ModelViewProjectionMatrix * tve3d_Position;
}
