#version 450
#extension GL_ARB_gpu_shader_int64 : require
out vec4 colour;
void main() {
  int64_t lowest = -9223372036854775807l - 1l;
  colour = vec4(float(lowest / -1l), 0.0, 0.0, 1.0);
}
