#version 330
uniform float seed;
out vec4 colour;
void main() {
  float grid[16];
  for (int n = 0; n < 16; n++) grid[n] = seed * float(n);
  float sum = 0.0;
  for (int a = 0; 16 > a; a++)
    for (int b = 0; 16 > b; b++)
      for (int c = 0; 16 > c; c++)
        for (int d = 0; 16 > d; d++)
          for (int e = 0; 16 > e; e++)
      sum += grid[a] * grid[b] + grid[c] - grid[d] * grid[e];
  colour = vec4(sum);
}
