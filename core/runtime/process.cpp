#include "core/runtime/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "core/runtime/log.h"

namespace tvc::utils {
namespace {

constexpr const char* kShell = "/bin/sh";

struct SpawnAttributes {
  SpawnAttributes() { posix_spawnattr_init(&value); }
  ~SpawnAttributes() { posix_spawnattr_destroy(&value); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;

  posix_spawnattr_t value;
};

}  // namespace

void open_missing_standard_streams() {
  // open() takes the lowest free number, so in this order each opens on the one that is missing.
  for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(descriptor, F_GETFD) == -1 && errno == EBADF) {
      static_cast<void>(open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY));
    }
  }
}

void flush_standard_streams() {
  for (FILE* stream : {stdout, stderr}) {
    if (ftrylockfile(stream) != 0) continue;
    std::fflush(stream);
    funlockfile(stream);
  }
}

void end_at_once(int status) {
  flush_standard_streams();
  LogMgr::get()->flush_terminal();
  std::_Exit(status);
}

int run_shell_command(const char* command) {
  if (!command) return access(kShell, X_OK) == 0;
  SpawnAttributes attributes;
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes.value, &none);
  posix_spawnattr_setflags(&attributes.value, POSIX_SPAWN_SETSIGMASK);
  const char* arguments[] = {"sh", "-c", "--", command, nullptr};
  pid_t child = 0;
  // What a shell answers for a command that it cannot start.
  if (posix_spawn(&child, kShell, nullptr, &attributes.value, const_cast<char**>(arguments), environ) != 0) {
    return W_EXITCODE(127, 0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) == -1) {
    if (errno != EINTR) return -1;
  }
  return status;
}

}  // namespace tvc::utils
