// The window shows nothing of an off-screen run.
void main() {
  FragColor = vec4(0.0);
}
