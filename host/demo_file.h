#pragma once

#include <optional>
#include <string>

#include "core/runtime/bytes.h"

namespace host {

/// A demo that has been read from one of the three kinds of file that the player takes: a ciphered container, a zip
/// archive with a "main.bin", or a binary scene.
struct DemoFile {
  std::string path;
  tvc::Bytes scene;
  bool is_xml = false;      ///< else the scene is binary
  bool is_archive = false;  ///< the demo's other files are in the same file
  tvc::Bytes container;     ///< the deciphered archive of a container
};

/// Nothing when the file is none of these; `problem` then tells the user what is wrong with it.
std::optional<DemoFile> read_demo_file(const std::string& path, std::string& problem);

}  // namespace host
