#pragma once

// Counts of work that a file asks for, which may run past 64 bits: each stops at UINT64_MAX instead of wrapping round,
// so that a count past a limit stays past it.

#include <cstdint>

namespace tvc {

inline constexpr std::uint64_t kSaturated = UINT64_MAX;

constexpr std::uint64_t saturated_sum(std::uint64_t a, std::uint64_t b) {
  std::uint64_t sum = 0;
  return __builtin_add_overflow(a, b, &sum) ? kSaturated : sum;
}

constexpr std::uint64_t saturated_product(std::uint64_t a, std::uint64_t b) {
  std::uint64_t product = 0;
  return __builtin_mul_overflow(a, b, &product) ? kSaturated : product;
}

}  // namespace tvc
