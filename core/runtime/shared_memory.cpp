#include "core/runtime/shared_memory.h"

#include <sys/shm.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "core/runtime/cipher.h"
#include "core/runtime/handle.h"
#include "core/runtime/log.h"
#include "core/runtime/thread.h"

namespace tvc::utils {
namespace {

using Attachment = std::unique_ptr<void, ReleaseWith<shmdt>>;

constexpr int kNoSegment = -1;
// Filling a block commits its memory, which other programs share and which outlives the process.
constexpr std::size_t kMaxBlockSize = std::size_t{1} << 30;

struct Block {
  int segment = kNoSegment;
  bool created_here = false;
  Attachment address;
};

ThreadLock state_lock;
std::string key_mode = "tve";

std::map<std::string, Block>& blocks() {
  // Never destroyed: threads may use an address until the process ends.
  static auto* const instance = new std::map<std::string, Block>;
  return *instance;
}

key_t key_of(const std::string& name) {
  if (key_mode == "atoi") return static_cast<key_t>(std::strtol(name.c_str(), nullptr, 10));
  key_t sum = 0;
  if (key_mode == "tve") {
    for (const std::uint8_t byte : as_bytes(name)) sum += substitute_byte(byte);
  }
  return sum;
}

int find_segment(const std::string& name, std::size_t size, int flags) {
  const key_t key = key_of(name);
  return key == IPC_PRIVATE ? kNoSegment : shmget(key, size, flags);
}

Attachment attach(int segment) {
  void* address = shmat(segment, nullptr, 0);
  return Attachment(reinterpret_cast<std::intptr_t>(address) == -1 ? nullptr : address);
}

std::size_t size_of(int segment) {
  shmid_ds status{};
  return shmctl(segment, IPC_STAT, &status) == 0 ? status.shm_segsz : 0;
}

}  // namespace

int shmem_linux_set_key_mode(const char* mode) {
  const ScopedLock lock(state_lock);
  if (mode) key_mode = mode;
  return 1;
}

int shmem_create(const std::string& name, std::size_t size, ShmemAccess access) {
  if (size > kMaxBlockSize) {
    tracef_error("Shared memory block %s: %zu bytes is more than the 1 GiB a block may have.", name.c_str(), size);
    return 0;
  }
  const ScopedLock lock(state_lock);
  const int segment = find_segment(name, size, IPC_CREAT | static_cast<int>(access));
  const Attachment address = attach(segment);
  if (!address) return 0;
  std::memset(address.get(), 0, size);

  Block& block = blocks()[name];
  if (block.segment != segment) block = {.segment = segment};
  block.created_here = true;
  return 1;
}

void shmem_kill(const std::string& name) {
  const ScopedLock lock(state_lock);
  if (const auto entry = blocks().extract(name)) shmctl(entry.mapped().segment, IPC_RMID, nullptr);
}

int shmem_is_available(const std::string& name, std::size_t size) {
  const ScopedLock lock(state_lock);
  return attach(find_segment(name, size, 0)) != nullptr;
}

void* shmem_map(const std::string& name, std::size_t size) {
  const ScopedLock lock(state_lock);
  const auto known = blocks().find(name);
  if (known != blocks().end() && known->second.address) {
    return size <= size_of(known->second.segment) ? known->second.address.get() : nullptr;
  }

  const int segment = known != blocks().end() ? known->second.segment : find_segment(name, size, 0);
  Attachment address = attach(segment);
  if (!address || size > size_of(segment)) return nullptr;
  Block& block = blocks()[name];
  block.segment = segment;
  block.address = std::move(address);
  return block.address.get();
}

int shmem_count_attachments(const std::string& name) {
  const ScopedLock lock(state_lock);
  shmid_ds status{};
  return shmctl(find_segment(name, 0, 0), IPC_STAT, &status) == 0 ? static_cast<int>(status.shm_nattch) : 0;
}

int shmem_unmap(const std::string& name) {
  const ScopedLock lock(state_lock);
  const auto known = blocks().find(name);
  if (known == blocks().end()) return 0;
  known->second.address.reset();
  if (!known->second.created_here) blocks().erase(known);
  return 1;
}

}  // namespace tvc::utils
