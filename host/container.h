#pragma once

// The ciphered container in which a demo is shipped: "TVEZ", four reserved bytes, and the demo's zip archive
// enciphered with the key tvc::Key::kContainer.

#include <optional>
#include <string>

#include "core/runtime/bytes.h"

namespace host {

/// The deciphered archive. Nothing when the file cannot be read or is no container; a wrong key is not noticed.
std::optional<tvc::Bytes> host_read_ciphered_scene(const std::string& path, tvc::ByteView key);
/// The same for the bytes of a file.
std::optional<tvc::Bytes> host_decipher_scene(tvc::Bytes file, tvc::ByteView key);
/// Whether the bytes of a file are a container, whatever their key.
bool host_is_ciphered_scene(tvc::ByteView file);

/// Makes a container of the archive at `source_path`. Returns 0, and leaves an older container as it was, when that
/// cannot be read or the container cannot be written whole.
int host_write_ciphered_scene(const std::string& source_path, const std::string& container_path, tvc::ByteView key);

}  // namespace host
