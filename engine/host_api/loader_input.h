#pragma once

// The bytes of a file that a texture or a font is made from. What is missing comes back empty.

#include "core/runtime/sqlite.h"
#include "core/runtime/text.h"
#include "engine/host_api/demo_files.h"

namespace tve {

/// An entry of the named archive or, failing that, of the demo's own ("::zip::"). Neither name may be empty.
inline tvc::Bytes archive_bytes(const char* zip, const char* entry) {
  return tvc::utils::is_empty(zip) ? tvc::Bytes() : read_demo_zip_entry(zip, entry).value_or(tvc::Bytes());
}

/// A column of a database's current row. The bytes last until the statement is stepped.
inline tvc::ByteView blob_bytes(int database, int column) {
  return tvc::sqlite3db::column_get_blob({database, std::nullopt}, column).value_or(tvc::ByteView());
}

/// Memory that a script points at.
inline tvc::ByteView caller_bytes(const void* data, std::size_t size) {
  return can_read(data, size) ? tvc::ByteView(static_cast<const std::uint8_t*>(data), size) : tvc::ByteView();
}

}  // namespace tve
