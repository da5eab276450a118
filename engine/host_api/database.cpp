#include "engine/host_api/database.h"

#include <algorithm>

#include "core/runtime/files.h"
#include "core/runtime/sqlite.h"
#include "engine/host_api/loader_input.h"
#include "engine/host_api/lookup.h"

using namespace tve;
namespace db = tvc::sqlite3db;

namespace {

using db::Statement;

constexpr int kNullType = 5;

Statement current(int database) { return {database, std::nullopt}; }

template <typename T>
int put_found(T* out, const std::optional<T>& value) {
  if (value) put(out, *value);
  return out && value;
}

int column_count(Statement statement, int* count) {
  return put_found(count, db::get_column_count(statement)) ? db::kOk : db::kError;
}

int column_name(Statement statement, int column, char* name) {
  const auto found = db::get_column_name(statement, column);
  if (found) put_name(name, found->c_str());
  return name && found;
}

int column_text(Statement statement, int column, char* text, size_t size) {
  if (!text || size == 0 || db::get_column_type(statement, column) == kNullType) return 0;
  const auto found = db::column_get_text(statement, column);
  if (found) tvc::utils::copy_text(text, size, *found);
  return found.has_value();
}

int column_int(Statement statement, int column, int* value) {
  return put_found(value, db::column_get_int(statement, column));
}

int column_double(Statement statement, int column, double* value) {
  return put_found(value, db::column_get_double(statement, column));
}

int column_blob(Statement statement, int column, const unsigned char** data, size_t* size) {
  const auto blob = db::column_get_blob(statement, column);
  if (!blob || !data || !size) return 0;
  *data = blob->data();
  *size = blob->size();
  return 1;
}

int blob_to_file(Statement statement, int column, const char* path) {
  const auto blob = db::column_get_blob(statement, column);
  return path && blob && tvc::utils::file_content_write(path, *blob);
}

int blob_to_buffer(Statement statement, int column, unsigned char* buffer, size_t* size) {
  const auto blob = db::column_get_blob(statement, column);
  if (!blob || blob->empty()) return 0;
  put(size, blob->size());
  if (buffer) std::ranges::copy(*blob, buffer);
  return 1;
}

int bind_bytes(Statement statement, int parameter, const void* data, size_t size) {
  const tvc::ByteView bytes = caller_bytes(data, size);
  return data && bytes.size() == size && db::bind_blob(statement, parameter, bytes);
}

int bind_some_bytes(Statement statement, int parameter, const void* data, size_t size) {
  return size > 0 && bind_bytes(statement, parameter, data, size);
}

int bind_file(Statement statement, int parameter, const char* path) {
  const auto content = path ? tvc::utils::file_text_read(path) : std::nullopt;
  return content && db::bind_blob(statement, parameter, tvc::as_bytes(*content));
}

}  // namespace

int tve_sqlite3_get_version(char* text) {
  put_name(text, db::get_version_text());
  return db::get_version();
}

int tve_sqlite3_db_open(const char* path, int* database) { return db::open_v1(path, database); }
int tve_sqlite3_db_open_v2(const char* path, int* database, int flags) { return db::open_v2(path, database, flags); }
int tve_sqlite3_db_close(int database) { return db::close(database); }
int tve_sqlite3_db_exec(int database, const char* sql) { return db::exec(database, sql); }
int tve_sqlite3_db_prepare(int database, const char* sql) { return db::prepare(database, sql); }

int tve_sqlite3_db_prepare_v2(int database, const char* sql, int* statement) {
  return db::prepare_v2(database, sql, statement);
}

int tve_sqlite3_db_enable_extended_result_codes(int database, int enabled) {
  return db::enable_extended_result_codes(database, enabled != 0);
}

int tve_sqlite3_db_get_extended_errcode(int database) { return db::get_extended_errcode(database); }
int tve_sqlite3_db_get_errcode(int database) { return db::get_errcode(database); }
const char* tve_sqlite3_db_get_errstr(int result_code) { return db::get_errstr(result_code); }

const char* tve_sqlite3_db_get_errmsg(int database) {
  thread_local std::optional<std::string> message;
  message = db::get_errmsg(database);
  return message ? message->c_str() : nullptr;
}

std::int64_t tve_sqlite3_db_get_last_insert_rowid(int database) { return db::get_last_insert_rowid(database); }

int tve_sqlite3_db_finalize(int database) { return db::finalize(current(database)); }

int tve_sqlite3_db_finalize_v2(int database, int statement) { return db::finalize({database, statement}); }

int tve_sqlite3_db_step(int database) { return db::step(current(database)); }

int tve_sqlite3_db_step_v2(int database, int statement) { return db::step({database, statement}); }

int tve_sqlite3_db_get_column_count(int database, int* count) { return column_count(current(database), count); }

int tve_sqlite3_db_get_column_count_v2(int database, int statement, int* count) {
  return column_count({database, statement}, count);
}

int tve_sqlite3_db_get_column_type(int database, int column) { return db::get_column_type(current(database), column); }

int tve_sqlite3_db_get_column_type_v2(int database, int statement, int column) {
  return db::get_column_type({database, statement}, column);
}

int tve_sqlite3_db_get_column_name(int database, int column, char* name) {
  return column_name(current(database), column, name);
}

int tve_sqlite3_db_get_column_name_v2(int database, int statement, int column, char* name) {
  return column_name({database, statement}, column, name);
}

int tve_sqlite3_db_column_get_text(int database, int column, char* text, size_t size) {
  return column_text(current(database), column, text, size);
}

int tve_sqlite3_db_column_get_text_v2(int database, int statement, int column, char* text, size_t size) {
  return column_text({database, statement}, column, text, size);
}

int tve_sqlite3_db_column_get_int(int database, int column, int* value) {
  return column_int(current(database), column, value);
}

int tve_sqlite3_db_column_get_int_v2(int database, int statement, int column, int* value) {
  return column_int({database, statement}, column, value);
}

int tve_sqlite3_db_column_get_double(int database, int column, double* value) {
  return column_double(current(database), column, value);
}

int tve_sqlite3_db_column_get_double_v2(int database, int statement, int column, double* value) {
  return column_double({database, statement}, column, value);
}

int tve_sqlite3_db_column_get_blob(int database, int column, const unsigned char** data, size_t* size) {
  return column_blob(current(database), column, data, size);
}

int tve_sqlite3_db_column_get_blob_v2(int database, int statement, int column, const unsigned char** data,
                                      size_t* size) {
  return column_blob({database, statement}, column, data, size);
}

int tve_sqlite3_db_column_blob_to_file(int database, int column, const char* path) {
  return blob_to_file(current(database), column, path);
}

int tve_sqlite3_db_column_blob_to_file_v2(int database, int statement, int column, const char* path) {
  return blob_to_file({database, statement}, column, path);
}

int tve_sqlite3_db_column_blob_to_buffer(int database, int column, unsigned char* buffer, size_t* size) {
  return blob_to_buffer(current(database), column, buffer, size);
}

int tve_sqlite3_db_column_blob_to_buffer_v2(int database, int statement, int column, unsigned char* buffer,
                                            size_t* size) {
  return blob_to_buffer({database, statement}, column, buffer, size);
}

int tve_sqlite3_db_bind_text(int database, int parameter, const char* text) {
  return db::bind_text(current(database), parameter, text);
}

int tve_sqlite3_db_bind_text_v2(int database, int statement, int parameter, const char* text) {
  return db::bind_text({database, statement}, parameter, text);
}

int tve_sqlite3_db_bind_int(int database, int parameter, int value) {
  return db::bind_int(current(database), parameter, value);
}

int tve_sqlite3_db_bind_int_v2(int database, int statement, int parameter, int value) {
  return db::bind_int({database, statement}, parameter, value);
}

int tve_sqlite3_db_bind_double(int database, int parameter, double value) {
  return db::bind_double(current(database), parameter, value);
}

int tve_sqlite3_db_bind_double_v2(int database, int statement, int parameter, double value) {
  return db::bind_double({database, statement}, parameter, value);
}

int tve_sqlite3_db_bind_blob(int database, int parameter, const void* data, size_t size) {
  return bind_bytes(current(database), parameter, data, size);
}

int tve_sqlite3_db_bind_blob_v2(int database, int statement, int parameter, const void* data, size_t size) {
  return bind_bytes({database, statement}, parameter, data, size);
}

int tve_sqlite3_db_bind_blob_from_buffer(int database, int parameter, const void* data, size_t size) {
  return bind_bytes(current(database), parameter, data, size);
}

int tve_sqlite3_db_bind_blob_from_buffer_v2(int database, int statement, int parameter, const void* data, size_t size) {
  return bind_bytes({database, statement}, parameter, data, size);
}

int tve_sqlite3_db_bind_blob_from_buffer_no_alloc(int database, int parameter, const void* data, size_t size) {
  return bind_some_bytes(current(database), parameter, data, size);
}

int tve_sqlite3_db_bind_blob_from_buffer_no_alloc_v2(int database, int statement, int parameter, const void* data,
                                                     size_t size) {
  return bind_some_bytes({database, statement}, parameter, data, size);
}

int tve_sqlite3_db_bind_blob_from_file(int database, int parameter, const char* path) {
  return bind_file(current(database), parameter, path);
}

int tve_sqlite3_db_bind_blob_from_file_v2(int database, int statement, int parameter, const char* path) {
  return bind_file({database, statement}, parameter, path);
}
