#version 400
out vec4 colour;
void main() {
  int lowest = bitfieldReverse(1);
  colour = vec4(float(lowest / -1), 0.0, 0.0, 1.0);
}
