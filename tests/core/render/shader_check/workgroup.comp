#version 450

// A workgroup of 4 x 5 x 1, and 128 bytes of shared values.
layout(local_size_x = 4, local_size_y = 5) in;
layout(std430, binding = 0) buffer Out { float sums[]; };
shared vec3 cells[10];
shared double total;

void main() {
  cells[gl_LocalInvocationIndex % 10] = vec3(gl_WorkGroupSize);
  total = 1.0lf;
  barrier();
  sums[gl_GlobalInvocationID.x] = cells[0].y + float(total);
}
