#pragma once

#include <cstdint>

#include "core/runtime/bytes.h"
#include "core/runtime/dynamic_library.h"

namespace tvc {

/// An entry of a data library: a shared object that exports `data_get_buffer_size` and `data_get_buffer`, each taking
/// the entry's name. The bytes are the library's and last while it is open. Empty when anything is missing.
inline ByteView data_library_entry(const DynamicLibrary& library, const char* name) {
  std::uint64_t (*get_size)(const char*) = nullptr;
  const unsigned char* (*get_buffer)(const char*) = nullptr;
  if (!name || !library.resolve("data_get_buffer_size", get_size) || !library.resolve("data_get_buffer", get_buffer)) {
    return {};
  }
  const std::uint64_t size = get_size(name);
  const unsigned char* bytes = get_buffer(name);
  return bytes ? ByteView(bytes, size) : ByteView();
}

}  // namespace tvc
