#pragma once

#include <cstddef>
#include <cstdint>

// Memory that processes share, and the locks and arrays that the script threads of one process share.

// --- Shared memory. Any user of the machine can map a block, and it has no lock.

/// Says how a block's name becomes its System V key: "tve" (at first) derives it, "atoi" reads the name as a number.
int tve_utils_shmem_linux_set_key_gen_mode(const char* mode);

/// Creates a block, or takes over an existing one, and fills it with zeros. 0 for a name that gives the key 0.
int tve_utils_shmem_create(const char* name, unsigned size);

/// Removes a block from the system. Always returns 0.
int tve_utils_shmem_kill(const char* name);

/// Whether a block of at least this size exists.
int tve_utils_shmem_is_available(const char* name, unsigned size);

/// The block's address, for the buffer functions; null when there is no block of at least this size.
void* tve_utils_shmem_map(const char* name, unsigned size);

/// Ends the use of that address.
int tve_utils_shmem_unmap(const char* name);

// --- Locks

/// Creates a lock. Locks are numbered from 0.
int tve_thread_lock_create(size_t* lock);

/// Removes all locks, and lets the threads that wait for one go on.
int tve_thread_lock_kill_all();

/// Waits until the calling thread holds the lock. 0 for an unknown one, and for one that it holds already.
int tve_thread_lock_acquire(size_t lock);

/// Lets go of a lock. 0 unless the calling thread holds it.
int tve_thread_lock_release(size_t lock);

// --- The four global arrays. Elements count from 0; outside the array nothing is read or written.

/// Replaces an array with one of `count` zeros. A count of 0, or an impossible one, only frees it.
int tve_utils_global_array_int_alloc(size_t count);
int tve_utils_global_array_int64_alloc(size_t count);
int tve_utils_global_array_float_alloc(size_t count);

/// Replaces the array of texts with one of `count` empty ones, each with room for `size` - 1 characters.
int tve_utils_global_array_char_alloc(size_t count, size_t size);

/// Sets an element.
int tve_utils_global_array_int_set(size_t index, int value);
int tve_utils_global_array_int64_set(size_t index, std::int64_t value);
int tve_utils_global_array_float_set(size_t index, float value);
int tve_utils_global_array_char_set(size_t index, const char* text);

/// Gets an element. In C, a text needs a buffer of the array's `size`.
int tve_utils_global_array_int_get(size_t index, int* value);
int tve_utils_global_array_int64_get(size_t index, std::int64_t* value);
int tve_utils_global_array_float_get(size_t index, float* value);
int tve_utils_global_array_char_get(size_t index, char* text);
