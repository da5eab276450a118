#version 330
uniform float seed;
out vec4 colour;
void main() {
  float grid[16];
  for (int n = 0; n < 16; n++) grid[n] = seed * float(n);
  float sum = 0.0;
  int a = 0;
  while (a < 16) {
    int b = 0;
    while (b < 16) {
      int c = 0;
      while (c < 16) {
        int d = 0;
        while (d < 16) {
          int e = 0;
          while (e < 16) {
      sum += grid[a] * grid[b] + grid[c] - grid[d] * grid[e];
            e++;
          }
          d++;
        }
        c++;
      }
      b++;
    }
    a++;
  }
  colour = vec4(sum);
}
