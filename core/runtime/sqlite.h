#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/runtime/bytes.h"

// SQLite databases and their statements under integer ids, usable from any thread. Columns count from 0 and
// parameters from 1.
namespace tvc::sqlite3db {

/// SQLite's result codes, as far as callers need their names. An unknown id gives kError.
enum ResultCode { kOk = 0, kError = 1, kRow = 100, kDone = 101 };

/// Names a statement: `{db}` is the database's current one, `{db, id}` one made by prepare_v2().
struct Statement {
  int database;
  std::optional<int> id;
};

/// Closes every database. SQLite itself is loaded, and so initialised, by the first database that opens; a
/// missing library makes every operation fail, with one error line.
void stop();

int get_version();
const char* get_version_text();
/// SQLite's English text for a result code.
const char* get_errstr(int result_code);

// These return a result code.

/// Opens or creates a database and writes its id. Logs a failure.
int open_v1(const char* path, int* database);
/// The same with SQLite's open flags.
int open_v2(const char* path, int* database, int flags);
/// Finalises the database's statements first.
int close(int database);
/// Runs any number of SQL commands. Logs a failure.
int exec(int database, const char* sql);
/// Compiles one command into the current statement, which it replaces.
int prepare(int database, const char* sql);
/// Compiles one command into a further statement and writes its id.
int prepare_v2(int database, const char* sql, int* statement);
int finalize(Statement statement);
int step(Statement statement);
int enable_extended_result_codes(int database, bool enabled);
int get_errcode(int database);
int get_extended_errcode(int database);

// These give nothing, or 0, for an unknown database or statement.

std::optional<std::string> get_errmsg(int database);
std::int64_t get_last_insert_rowid(int database);

/// 0 for a database that has no current statement.
std::optional<int> get_column_count(Statement statement);
std::optional<std::string> get_column_name(Statement statement, int column);
/// 1 integer, 2 float, 3 text, 4 blob, 5 null.
int get_column_type(Statement statement, int column);
/// A null value reads as empty, or as 0.
std::optional<std::string> column_get_text(Statement statement, int column);
std::optional<int> column_get_int(Statement statement, int column);
std::optional<double> column_get_double(Statement statement, int column);
/// The bytes are SQLite's, and last until the statement is stepped or finalised.
std::optional<ByteView> column_get_blob(Statement statement, int column);

// These return 1 or 0. Texts and blobs are copied.
int bind_text(Statement statement, int parameter, const char* text);
int bind_int(Statement statement, int parameter, int value);
int bind_double(Statement statement, int parameter, double value);
int bind_blob(Statement statement, int parameter, ByteView bytes);

}  // namespace tvc::sqlite3db
