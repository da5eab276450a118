#version 450
// A quad over the whole target, made from the vertex number alone.

layout(location = 0) out vec2 uv;

void main() {
#ifdef VULKAN
  int corner = gl_VertexIndex;
#else
  int corner = gl_VertexID;
#endif
  uv = vec2(corner & 1, corner >> 1);
  gl_Position = vec4(2.0 * uv - 1.0, 0.0, 1.0);
}
