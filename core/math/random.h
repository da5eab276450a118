#pragma once

// The process-wide random generators. Any thread may draw from them; none is fit for secrets.

namespace tvc::Math {

/// Seeds the C library's generator, and the one that `rnd32` and `rnd16` share.
void srnd(unsigned seed);
/// A value in [a, b] from the C library's generator.
float rnd(float a, float b);
/// A value in [a, b], and a coarser one in [a, b). The two share one linear congruential generator.
float rnd32(float a, float b);
float rnd16(float a, float b);

/// Seeds the minimal-standard engine behind the distributions below.
void random_init(unsigned seed);
/// In [minimum, maximum). Bounds in the wrong order are swapped, here and below.
float random_uniform_real(float minimum, float maximum);
/// In [minimum, maximum].
int random_uniform_int(int minimum, int maximum);
/// 0 for a mean that is not positive.
int random_poisson(float mean);
/// The mean itself for a deviation that is not positive.
double random_normal(float mean, float deviation);

}  // namespace tvc::Math
