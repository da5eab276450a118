#version 330
out vec4 colour;
void main() {
  int lowest = floatBitsToInt(-0.0);
  colour = vec4(float(lowest % -1), 0.0, 0.0, 1.0);
}
