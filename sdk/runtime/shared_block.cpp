#include "sdk/runtime/shared_block.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "core/runtime/shared_memory.h"
#include "core/runtime/text.h"
#include "sdk/runtime/field_text.h"
#include "sdk/runtime/globals.h"
#include "sdk/runtime/registry.h"

namespace {

using Slot = QZ_SharedBlock::Slot;
using SharedWord = std::atomic_ref<std::uint32_t>;

QZ_SharedBlock* shmem_block = nullptr;
bool submit_info_pending = true;

void lay_out(QZ_SharedBlock& block) {
  std::ranges::copy(std::string_view("QZ5A"), block.magic);
  const int version[] = {QZ.app_version_major, QZ.app_version_minor, QZ.app_version_patch, QZ.app_version_build};
  std::ranges::copy(version, block.version);
  for (size_t i = 0; i < std::min(QZ.demo_registry.size(), std::size(block.slots)); ++i) {
    tvc::utils::copy_text(block.slots[i].code, QZ.demo_registry[i]->code);
  }
}

bool lives(pid_t process) { return process > 0 && (kill(process, 0) == 0 || errno == EPERM); }

/// Whether the slot's marks were set by a process that still runs.
bool is_owned(Slot& slot) { return lives(static_cast<pid_t>(SharedWord(slot.owner).load())); }

/// Removes the marks of processes that were killed before they could do so themselves.
void forget_ended_owners(QZ_SharedBlock& block) {
  for (Slot& slot : block.slots) {
    if (!is_owned(slot)) SharedWord(slot.running) = SharedWord(slot.benchmark) = SharedWord(slot.owner) = 0;
  }
}

Slot* find_slot(const char* code) {
  if (!shmem_block || tvc::utils::is_empty(code)) return nullptr;
  for (Slot& slot : shmem_block->slots) {
    if (qz_field_text(slot.code) == code) return &slot;
  }
  return nullptr;
}

int set_flag(const char* code, std::uint32_t Slot::*flag, bool on) {
  Slot* slot = find_slot(code);
  if (!slot) return 0;
  SharedWord(slot->*flag) = on;
  if (on) SharedWord(slot->owner) = static_cast<std::uint32_t>(getpid());
  return 1;
}

bool is_running(Slot& slot) { return SharedWord(slot.running) != 0 && is_owned(slot); }

}  // namespace

bool qz_shmem_is_available() { return tvc::utils::shmem_is_available(QZ.shmem_name, sizeof(QZ_SharedBlock)); }

int qz_shmem_init() {
  using namespace tvc::utils;
  if (shmem_block) return 1;
  const bool created =
      !qz_shmem_is_available() && shmem_create(QZ.shmem_name, sizeof(QZ_SharedBlock), ShmemAccess::kOwnerOnly);
  shmem_block = static_cast<QZ_SharedBlock*>(shmem_map(QZ.shmem_name, sizeof(QZ_SharedBlock)));
  if (!shmem_block) return 0;

  if (created) lay_out(*shmem_block);
  if (shmem_count_attachments(QZ.shmem_name) == 1) shmem_block->num_instances = 0;
  forget_ended_owners(*shmem_block);
  ++SharedWord(shmem_block->num_instances);
  return qz_shmem_read_submit_info();
}

void qz_shmem_terminate() {
  if (!shmem_block) return;
  const SharedWord instances(shmem_block->num_instances);
  for (std::uint32_t count = instances; count > 0 && !instances.compare_exchange_weak(count, count - 1);) {
  }
  shmem_block = nullptr;
  // After the unmapping only the creator still knows the block, so only the creator removes it.
  tvc::utils::shmem_unmap(QZ.shmem_name);
  tvc::utils::shmem_kill(QZ.shmem_name);
}

unsigned qz_shmem_get_num_instances() { return shmem_block ? SharedWord(shmem_block->num_instances).load() : 0; }

int qz_shmem_num_running_demos() { return shmem_block ? std::ranges::count_if(shmem_block->slots, is_running) : -1; }

bool qz_shmem_any_demo_is_running() { return qz_shmem_num_running_demos() > 0; }

bool qz_shmem_demo_is_running(const char* code) {
  Slot* slot = find_slot(code);
  return slot && is_running(*slot);
}

int qz_shmem_demo_set_running_state(const char* code, bool running) { return set_flag(code, &Slot::running, running); }

int qz_shmem_demo_set_benchmark_state(const char* code, bool benchmark) {
  return set_flag(code, &Slot::benchmark, benchmark);
}

int qz_shmem_demo_set_score_data(const char* code, unsigned score, unsigned duration_ms, unsigned avg_fps,
                                 unsigned width, unsigned height, const char* renderer) {
  Slot* slot = find_slot(code);
  if (!slot) return 0;
  slot->score = score;
  slot->duration_ms = duration_ms;
  slot->avg_fps = avg_fps;
  slot->width = width;
  slot->height = height;
  std::ranges::fill(slot->renderer, '\0');
  tvc::utils::copy_text(slot->renderer, tvc::utils::view(renderer));
  return 1;
}

int qz_shmem_read_submit_info() {
  if (!shmem_block) return 0;
  if (!submit_info_pending) return 1;
  submit_info_pending = false;
  if (*shmem_block->screen_name) QZ.app_submit_score_screen_name = qz_field_text(shmem_block->screen_name);
  if (*shmem_block->password) QZ.app_submit_score_password = qz_field_text(shmem_block->password);
  return 1;
}
