#version 330
uniform float seed;
out vec4 colour;
void main() {
  float sum = 0.0;
  for (int i0 = 0; i0 < 4; i0++) sum += sin(sum + float(i0) * seed);
  for (int i1 = 0; i1 < 4; i1++) sum += sin(sum + float(i1) * seed);
  for (int i2 = 0; i2 < 4; i2++) sum += sin(sum + float(i2) * seed);
  for (int i3 = 0; i3 < 4; i3++) sum += sin(sum + float(i3) * seed);
  for (int i4 = 0; i4 < 4; i4++) sum += sin(sum + float(i4) * seed);
  for (int i5 = 0; i5 < 4; i5++) sum += sin(sum + float(i5) * seed);
  for (int i6 = 0; i6 < 4; i6++) sum += sin(sum + float(i6) * seed);
  for (int i7 = 0; i7 < 4; i7++) sum += sin(sum + float(i7) * seed);
  for (int i8 = 0; i8 < 4; i8++) sum += sin(sum + float(i8) * seed);
  for (int i9 = 0; i9 < 4; i9++) sum += sin(sum + float(i9) * seed);
  for (int i10 = 0; i10 < 4; i10++) sum += sin(sum + float(i10) * seed);
  for (int i11 = 0; i11 < 4; i11++) sum += sin(sum + float(i11) * seed);
  for (int i12 = 0; i12 < 4; i12++) sum += sin(sum + float(i12) * seed);
  for (int i13 = 0; i13 < 4; i13++) sum += sin(sum + float(i13) * seed);
  for (int i14 = 0; i14 < 4; i14++) sum += sin(sum + float(i14) * seed);
  for (int i15 = 0; i15 < 4; i15++) sum += sin(sum + float(i15) * seed);
  colour = vec4(sum);
}
