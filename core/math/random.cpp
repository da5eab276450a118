#include "core/math/random.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <random>

namespace tvc::Math {
namespace {

constexpr float kTwoTo31 = 2147483648.0f;

std::mutex state_mutex;
std::uint64_t congruential_state = 1;
std::minstd_rand0 engine;

float next_modulo(std::uint64_t modulus) {
  const std::lock_guard lock(state_mutex);
  congruential_state = congruential_state * 1103515245 + 12345;
  return static_cast<float>(congruential_state % modulus);
}

template <class Distribution>
auto draw(Distribution distribution) {
  const std::lock_guard lock(state_mutex);
  return distribution(engine);
}

}  // namespace

void srnd(unsigned seed) {
  const std::lock_guard lock(state_mutex);
  std::srand(seed);
  congruential_state = seed;
}

float rnd(float a, float b) { return static_cast<float>(std::rand()) * ((b - a) / kTwoTo31) + a; }

float rnd32(float a, float b) { return next_modulo(2147483647) * (b - a) / kTwoTo31 + a; }

float rnd16(float a, float b) { return next_modulo(32767) * (b - a) / 32767.0f + a; }

void random_init(unsigned seed) {
  const std::lock_guard lock(state_mutex);
  engine.seed(seed);
}

float random_uniform_real(float minimum, float maximum) {
  if (std::isunordered(minimum, maximum)) return minimum;
  return draw(std::uniform_real_distribution(std::min(minimum, maximum), std::max(minimum, maximum)));
}

int random_uniform_int(int minimum, int maximum) {
  return draw(std::uniform_int_distribution(std::min(minimum, maximum), std::max(minimum, maximum)));
}

int random_poisson(float mean) {
  // The distribution draws until a value fits an int, which beyond this mean could take for ever.
  constexpr float kLargestMean = 2e9f;
  return mean > 0 ? draw(std::poisson_distribution<int>(std::min(mean, kLargestMean))) : 0;
}

double random_normal(float mean, float deviation) {
  return deviation > 0 ? draw(std::normal_distribution<double>(mean, deviation)) : mean;
}

}  // namespace tvc::Math
