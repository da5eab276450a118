#pragma once

#include <cstdint>

// The block of shared memory through which the SDK's processes, and a launcher, learn of each other: which demos
// run, their last scores, and the user's name and password for the score server. Without the block, or for a
// code that has no slot in it, the functions answer 0 or false and change nothing.

/// The block's layout, which launchers rely on.
struct QZ_SharedBlock {
  static constexpr int kSlotCount = 20;

  struct Slot {
    char code[64];
    std::uint32_t running;
    std::uint32_t benchmark;
    std::uint32_t score;
    std::uint32_t duration_ms;
    std::uint32_t avg_fps;
    std::uint32_t width;
    std::uint32_t height;
    /// The process that set `running` and `benchmark`, 0 for none. Marks whose process has ended count for nothing.
    std::uint32_t owner;
    char renderer[64];
  };

  char magic[4];
  std::uint8_t version[4];
  std::uint32_t num_instances;
  Slot slots[kSlotCount];  ///< For the first registry entries of the process that made the block.
  char screen_name[32];
  char password[32];
};
static_assert(sizeof(QZ_SharedBlock) == 3276);

bool qz_shmem_is_available();
/// Attaches to the block, or creates it.
int qz_shmem_init();
/// Detaches. The process that created the block also removes it.
void qz_shmem_terminate();

unsigned qz_shmem_get_num_instances();
/// -1 without the block.
int qz_shmem_num_running_demos();
bool qz_shmem_any_demo_is_running();

bool qz_shmem_demo_is_running(const char* code);
int qz_shmem_demo_set_running_state(const char* code, bool running);
int qz_shmem_demo_set_benchmark_state(const char* code, bool benchmark);
int qz_shmem_demo_set_score_data(const char* code, unsigned score, unsigned duration_ms, unsigned avg_fps,
                                 unsigned width, unsigned height, const char* renderer);

/// Takes the launcher's screen name and password into the parameters, where it gave any; once for each process.
int qz_shmem_read_submit_info();
