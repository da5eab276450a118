#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/runtime/bytes.h"
#include "core/runtime/zip.h"

namespace host {

/// A demo that has been read from one of the three kinds of file that the player takes: a ciphered container, a zip
/// archive with a "main.bin", or a binary scene.
struct DemoFile {
  std::string path;
  tvc::Bytes scene;
  bool is_xml = false;      ///< else the scene is binary
  bool is_archive = false;  ///< the demo's other files are in the same file
  /// The deciphered archive of a container, or the bytes of a zip archive; shared with `archive`.
  std::shared_ptr<tvc::Bytes> container;
  /// The archive of the demo's other files, whose directory has been read; taken by the engine.
  std::unique_ptr<tvc::utils::ZipArchive> archive;
};

/// Nothing when the file is none of these; `problem` then tells the user what is wrong with it. The file is opened
/// once, and the archive that found the scene is the one that the demo's files are read from.
std::optional<DemoFile> read_demo_file(const std::string& path, std::string& problem);

}  // namespace host
