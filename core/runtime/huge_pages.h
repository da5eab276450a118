#pragma once

#include <cstddef>

namespace tvc::utils {

/// Hints that fresh memory is about to be filled from end to end. For blocks of many megabytes, faulting the pages
/// in one by one costs more than the filling. Smaller blocks are left alone.
void prefer_huge_pages(void* block, std::size_t size);

/// Resizes a vector or string with that hint.
template <typename Container>
void resize_large(Container& container, std::size_t count) {
  container.reserve(count);
  prefer_huge_pages(container.data(), count * sizeof(container[0]));
  container.resize(count);
}

}  // namespace tvc::utils
