#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/runtime/bytes.h"

namespace fuzz {

/// One way in which bytes from outside get into the programs.
struct Target {
  const char* name;
  /// Gives the bytes to the readers, which may take or refuse them. It ends the process when one breaks a promise.
  void (*read)(tvc::ByteView input);
  /// Well-formed files that are kept elsewhere, by their absolute path or that from the repository's root.
  std::vector<std::string> samples = {};

  /// The paths of the samples and of the files in inputs/<name>/: more samples, and inputs that once found a fault.
  std::vector<std::string> inputs() const;
};

std::span<const Target> targets();

/// The byte that fills the memory that the image decoders take, where the build compiles them (the fuzzer's does).
extern unsigned char fresh_memory_fill;

}  // namespace fuzz
