#include "engine/host_api/sharing.h"

#include "core/runtime/shared_memory.h"
#include "engine/core/core3d.h"
#include "engine/core/script_locks.h"
#include "engine/host_api/lookup.h"

using namespace tve;
namespace utils = tvc::utils;

int tve_utils_shmem_linux_set_key_gen_mode(const char* mode) {
  utils::shmem_linux_set_key_mode(mode);
  return 1;
}

int tve_utils_shmem_create(const char* name, unsigned size) {
  return name && utils::shmem_create(name, size, utils::ShmemAccess::kEveryone);
}

int tve_utils_shmem_kill(const char* name) {
  if (name) utils::shmem_kill(name);
  return 0;
}

int tve_utils_shmem_is_available(const char* name, unsigned size) {
  return name && utils::shmem_is_available(name, size);
}
void* tve_utils_shmem_map(const char* name, unsigned size) { return name ? utils::shmem_map(name, size) : nullptr; }
int tve_utils_shmem_unmap(const char* name) { return name && utils::shmem_unmap(name); }

int tve_thread_lock_create(size_t* lock) {
  return with_core([&](Core3D& core) { put(lock, core.script_locks().thread_lock_create()); });
}

int tve_thread_lock_kill_all() {
  return with_core([](Core3D& core) { core.script_locks().thread_lock_kill_all(); });
}

int tve_thread_lock_acquire(size_t lock) {
  return with_core([&](Core3D& core) { return core.script_locks().thread_lock_acquire(lock); });
}

int tve_thread_lock_release(size_t lock) {
  return with_core([&](Core3D& core) { return core.script_locks().thread_lock_release(lock); });
}

int tve_utils_global_array_int_alloc(size_t count) {
  Kernel::get()->global_array_int_alloc(count);
  return 1;
}

int tve_utils_global_array_int_set(size_t index, int value) {
  return Kernel::get()->global_array_int_set(index, value);
}

int tve_utils_global_array_int_get(size_t index, int* value) {
  return Kernel::get()->global_array_int_get(index, value);
}

int tve_utils_global_array_int64_alloc(size_t count) {
  Kernel::get()->global_array_int64_alloc(count);
  return 1;
}

int tve_utils_global_array_int64_set(size_t index, std::int64_t value) {
  return Kernel::get()->global_array_int64_set(index, value);
}

int tve_utils_global_array_int64_get(size_t index, std::int64_t* value) {
  return Kernel::get()->global_array_int64_get(index, value);
}

int tve_utils_global_array_float_alloc(size_t count) {
  Kernel::get()->global_array_float_alloc(count);
  return 1;
}

int tve_utils_global_array_float_set(size_t index, float value) {
  return Kernel::get()->global_array_float_set(index, value);
}

int tve_utils_global_array_float_get(size_t index, float* value) {
  return Kernel::get()->global_array_float_get(index, value);
}

int tve_utils_global_array_char_alloc(size_t count, size_t size) {
  Kernel::get()->global_array_char_alloc(count, size);
  return 1;
}

int tve_utils_global_array_char_set(size_t index, const char* text) {
  return Kernel::get()->global_array_char_set(index, text);
}

int tve_utils_global_array_char_get(size_t index, char* text) {
  return Kernel::get()->global_array_char_get(index, text);
}
