// A demo's own library with the three usual kinds of exit work. The start entry point's message names a folder; at
// exit the library leaves there "frames.txt", a line for each frame that a stream has buffered, "summary.txt", which
// the destructor of a static object writes, and "atexit.txt", written by a handler that the start registered.

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/host_api/user_library.h"

namespace {

std::string folder;
std::ofstream frames;

struct Summary {
  int frames = 0;
  ~Summary() {
    if (!folder.empty()) std::ofstream(folder + "/summary.txt") << frames << " frames\n";
  }
} summary;

void note_exit() { std::ofstream(folder + "/atexit.txt") << "atexit\n"; }

}  // namespace

extern "C" {

int tve_dylib_start(TVE_DyLibWindow*, int, int, const char* message, int) {
  folder = message ? message : ".";
  frames.open(folder + "/frames.txt");
  return std::atexit(note_exit) == 0 && frames.is_open();
}

int tve_dylib_frame(float, const char*, int) {
  frames << "frame " << ++summary.frames << '\n';
  return 1;
}
}
