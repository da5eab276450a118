#version 450

layout(location = 0) in vec4 vposition;
layout(location = 1) in vec4 vtexcoord;
layout(location = 2) in vec4 vnormal;
layout(location = 0) out vec4 v_normal;
layout(location = 1) out vec4 v_uv;

void main() {
  gl_Position = vposition;
  v_normal = vnormal;
  v_uv = vtexcoord;
}
