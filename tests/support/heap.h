#pragma once

namespace test {

/// The bytes of the heap that are in use, by the sanitizer's count in a sanitized build.
double heap_bytes();

}  // namespace test
