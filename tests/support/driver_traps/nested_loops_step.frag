#version 330
uniform float seed;
out vec4 colour;
void main() {
  float grid[16];
  for (int n = 0; n < 16; n++) grid[n] = seed * float(n);
  float sum = 0.0;
  for (int a = 0; a < 16; a += 1)
    for (int b = 0; b < 16; b += 1)
      for (int c = 0; c < 16; c += 1)
        for (int d = 0; d < 16; d += 1)
          for (int e = 0; e < 16; e += 1)
      sum += grid[a] * grid[b] + grid[c] - grid[d] * grid[e];
  colour = vec4(sum);
}
