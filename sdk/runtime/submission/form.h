#pragma once

// The request body that the score server reads. Its scrambling only obscures: see keys.conf.

#include <cstddef>
#include <string>
#include <string_view>

#include "core/runtime/bytes.h"

struct gpuDbData2;

/// A text as a value of the form: "NULL" when it is empty, and otherwise its first `max_read` characters without
/// leading blanks, with "%20" for the other blanks, and with only letters, digits and "()[]@/.:|_-" besides. The
/// result has at most `max_written` characters.
std::string filter_submit_data2(std::string_view text, std::size_t max_read, std::size_t max_written);

/// The form for the finished run in `QZ` and the user's entries in `record`.
std::string gpudb_forge_submit_data(const gpuDbData2& record, tvc::ByteView values_key);

/// The form scrambled, together with a digest of that.
std::string gpudb_envelope(std::string_view form, tvc::ByteView envelope_key);
