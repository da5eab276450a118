#pragma once

#include <optional>
#include <string>

#include "core/runtime/bytes.h"

namespace tvc {

/// The keys of keys.conf. They only obscure: whoever has the programs has the keys.
enum class Key {
  kContainer,      ///< Ciphered demo containers; 201 bytes.
  kBinaryScene1,   ///< The first scrambling pass of binary scene files.
  kBinaryScene2,   ///< The second.
  kAssetsArchive,  ///< The demo SDK's k.dz; 41 bytes.
  kScoreValues,    ///< The run values of a submitted score; 4 bytes.
  kScoreEnvelope,  ///< The envelope of a submitted score; 6 bytes.
};

/// Reads a key from the file at `path`. When the file or the key is missing or malformed, logs one error line
/// that says so and gives nothing. The same line goes to `error`, for programs that have no log.
std::optional<Bytes> read_key(Key key, const std::string& path, std::string* error = nullptr);

/// The same from keys.conf in the application directory.
std::optional<Bytes> read_key(Key key);

}  // namespace tvc
