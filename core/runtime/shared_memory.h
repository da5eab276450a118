#pragma once

#include <cstddef>
#include <string>

// Named System V shared-memory blocks. The functions may be called from any thread; the blocks' contents
// have no lock.
namespace tvc::utils {

/// How a name becomes a key: "tve" (the default) sums its substituted bytes, "atoi" reads it as a number.
/// In any other mode, and for a name that gives the key 0, every operation fails. Null changes nothing.
int shmem_linux_set_key_mode(const char* mode);

enum class ShmemAccess { kOwnerOnly = 0600, kEveryone = 0666 };

/// Creates the block, or takes over an existing one, and fills it with zeros. Fails, and logs, for more than 1 GiB.
int shmem_create(const std::string& name, std::size_t size, ShmemAccess access);
/// Detaches a block that was created or mapped here and removes it from the system.
void shmem_kill(const std::string& name);
/// Whether a block of at least `size` bytes exists and can be attached.
int shmem_is_available(const std::string& name, std::size_t size);
/// The block's address, the same until it is unmapped. Null when there is no block of at least `size` bytes.
void* shmem_map(const std::string& name, std::size_t size);
/// How often the block is attached, by all processes together; 0 when there is none.
int shmem_count_attachments(const std::string& name);
/// Returns 0 for a name that was neither created nor mapped here.
int shmem_unmap(const std::string& name);

}  // namespace tvc::utils
