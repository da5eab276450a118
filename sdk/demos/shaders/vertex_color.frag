uniform vec4 color;
VARYING vec4 v_color;

void main() {
  FragColor = v_color * color;
}
