#include <algorithm>
#include <string>

#include "engine/host_api/database.h"
#include "engine/lua/binder.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

/// Has `read(char*, size)` copy up to `max_length` characters, with no more room than the text needs.
template <typename Read>
int read_text(int max_length, std::string* text, Read read) {
  constexpr size_t kFirstTry = 1024;
  if (max_length <= 0) return 0;
  const size_t limit = max_length;
  for (size_t room = std::min(kFirstTry, limit);; room = std::min(2 * room, limit)) {
    text->assign(room + 1, '\0');
    const int done = read(text->data(), text->size());
    text->resize(text->find('\0'));
    if (text->size() < room || room == limit) return done;
  }
}

/// Up to `max_length` characters of a value of the current row, then 1; for a null value an empty text and 0.
int db_column_get_text(int database, int column, int max_length, std::string* text) {
  return read_text(max_length, text,
                   [&](char* out, size_t size) { return tve_sqlite3_db_column_get_text(database, column, out, size); });
}
int db_column_get_text_v2(int database, int statement, int column, int max_length, std::string* text) {
  return read_text(max_length, text, [&](char* out, size_t size) {
    return tve_sqlite3_db_column_get_text_v2(database, statement, column, out, size);
  });
}

/// All bytes of a blob of the current row, as a string.
std::string_view db_column_blob_to_string(int database, int column) {
  const unsigned char* data = nullptr;
  size_t size = 0;
  tve_sqlite3_db_column_get_blob(database, column, &data, &size);
  return {reinterpret_cast<const char*>(data), size};
}
std::string_view db_column_blob_to_string_v2(int database, int statement, int column) {
  const unsigned char* data = nullptr;
  size_t size = 0;
  tve_sqlite3_db_column_get_blob_v2(database, statement, column, &data, &size);
  return {reinterpret_cast<const char*>(data), size};
}

/// Sets a parameter to a blob of all bytes of a string.
int db_bind_blob_from_string(int database, int parameter, std::string_view bytes) {
  return tve_sqlite3_db_bind_blob_from_buffer(database, parameter, bytes.data(), bytes.size());
}
int db_bind_blob_from_string_v2(int database, int statement, int parameter, std::string_view bytes) {
  return tve_sqlite3_db_bind_blob_from_buffer_v2(database, statement, parameter, bytes.data(), bytes.size());
}

constexpr size_t kFixedTextSize = 1024;

constexpr luaL_Reg kEntries[] = {
    {"db_get_version", entry<tve_sqlite3_get_version, result>},
    {"db_open", entry<tve_sqlite3_db_open, result_last>},
    {"db_open_v2", entry<tve_sqlite3_db_open_v2, result_last>},
    {"db_close", entry<tve_sqlite3_db_close, result>},
    {"db_exec", entry<tve_sqlite3_db_exec, result>},
    {"db_prepare", entry<tve_sqlite3_db_prepare, result>},
    {"db_prepare_v2", entry<tve_sqlite3_db_prepare_v2, result>},
    {"db_finalize", entry<tve_sqlite3_db_finalize, result>},
    {"db_finalize_v2", entry<tve_sqlite3_db_finalize_v2, result>},
    {"db_get_column_count", entry<tve_sqlite3_db_get_column_count, result_last>},
    {"db_get_column_count_v2", entry<tve_sqlite3_db_get_column_count_v2, result_last>},
    {"db_get_column_name", entry<tve_sqlite3_db_get_column_name>},
    {"db_get_column_name_v2", entry<tve_sqlite3_db_get_column_name_v2>},
    {"db_get_column_type", entry<tve_sqlite3_db_get_column_type, result>},
    {"db_get_column_type_v2", entry<tve_sqlite3_db_get_column_type_v2, result>},
    {"db_enable_extended_result_codes", entry<tve_sqlite3_db_enable_extended_result_codes, result>},
    {"db_get_extended_errcode", entry<tve_sqlite3_db_get_extended_errcode, result>},
    {"db_get_errcode", entry<tve_sqlite3_db_get_errcode, result>},
    {"db_get_errmsg", entry<tve_sqlite3_db_get_errmsg, result>},
    {"db_get_errstr", entry<tve_sqlite3_db_get_errstr, result>},
    {"db_get_last_insert_rowid", entry<tve_sqlite3_db_get_last_insert_rowid, result>},
    {"db_step", entry<tve_sqlite3_db_step, result>},
    {"db_step_v2", entry<tve_sqlite3_db_step_v2, result>},
    {"db_column_get_text1024",
     entry<tve_sqlite3_db_column_get_text, text_size<kFixedTextSize>, param<4, Fixed<kFixedTextSize>>, result_last>},
    {"db_column_get_text", entry<db_column_get_text, result_last>},
    {"db_column_get_int", entry<tve_sqlite3_db_column_get_int, result_last>},
    {"db_column_get_double", entry<tve_sqlite3_db_column_get_double, result_last>},
    {"db_column_get_blob", entry<tve_sqlite3_db_column_get_blob>},
    {"db_column_blob_to_file", entry<tve_sqlite3_db_column_blob_to_file, result>},
    {"db_column_blob_to_string", entry<db_column_blob_to_string, result>},
    {"db_bind_text", entry<tve_sqlite3_db_bind_text, result>},
    {"db_bind_int", entry<tve_sqlite3_db_bind_int, result>},
    {"db_bind_double", entry<tve_sqlite3_db_bind_double, result>},
    {"db_bind_blob_from_file", entry<tve_sqlite3_db_bind_blob_from_file, result>},
    {"db_bind_blob_from_string", entry<db_bind_blob_from_string, result>},
    {"db_bind_blob_from_buffer", entry<tve_sqlite3_db_bind_blob_from_buffer_no_alloc, result>},
    {"db_column_get_text1024_v2",
     entry<tve_sqlite3_db_column_get_text_v2, text_size<kFixedTextSize>, param<5, Fixed<kFixedTextSize>>, result_last>},
    {"db_column_get_text_v2", entry<db_column_get_text_v2, result_last>},
    {"db_column_get_int_v2", entry<tve_sqlite3_db_column_get_int_v2, result_last>},
    {"db_column_get_double_v2", entry<tve_sqlite3_db_column_get_double_v2, result_last>},
    {"db_column_get_blob_v2", entry<tve_sqlite3_db_column_get_blob_v2>},
    {"db_column_blob_to_file_v2", entry<tve_sqlite3_db_column_blob_to_file_v2, result>},
    {"db_column_blob_to_string_v2", entry<db_column_blob_to_string_v2, result>},
    {"db_bind_text_v2", entry<tve_sqlite3_db_bind_text_v2, result>},
    {"db_bind_int_v2", entry<tve_sqlite3_db_bind_int_v2, result>},
    {"db_bind_double_v2", entry<tve_sqlite3_db_bind_double_v2, result>},
    {"db_bind_blob_from_file_v2", entry<tve_sqlite3_db_bind_blob_from_file_v2, result>},
    {"db_bind_blob_from_string_v2", entry<db_bind_blob_from_string_v2, result>},
    {"db_bind_blob_from_buffer_v2", entry<tve_sqlite3_db_bind_blob_from_buffer_no_alloc_v2, result>},
    {"_stop_dump_", _stop_dump_},
};

}  // namespace

const ScriptLibrary LuaLibTveSQLite3{"sqlite3", kEntries};

}  // namespace tve
