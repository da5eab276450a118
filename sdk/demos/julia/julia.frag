#if __VERSION__ < 130
#undef texture
#define texture texture1D
#endif

#ifdef FP64
#define real double
#define complex dvec2
#else
#define real float
#define complex vec2
#endif

uniform real center_x_d;
uniform real center_y_d;
uniform real max_size_d;  // Of the square of the complex plane that the window shows.
uniform complex c_d;
uniform int max_iterations;
uniform sampler1D color_palette;
VARYING vec4 v_uv;

void main() {
  complex z = (complex(v_uv.xy) - 0.5) * max_size_d + complex(center_x_d, center_y_d);
  int steps = 0;
  for (; steps < max_iterations && dot(z, z) <= 4.0; ++steps) {
    z = complex(z.x * z.x - z.y * z.y, 2.0 * z.x * z.y) + c_d;
  }
  // Points that never escape take the palette's first colour.
  FragColor = texture(color_palette, steps < max_iterations ? float(steps) / float(max_iterations) : 0.0);
}
