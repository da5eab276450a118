#pragma once

#include <cstddef>
#include <cstdint>

// SQLite databases. A database has one current statement; the `_v2` forms work on any number of further ones, each
// with an id. Columns count from 0 and parameters from 1.

/// Returns SQLite's version number, and gets its text into a buffer of 128 characters.
int tve_sqlite3_get_version(char* text);

// --- These return SQLite's result code: 0 for success, and 1 also for an unknown database or statement.

/// Opens or creates a database file, in the second form with SQLite's open flags.
int tve_sqlite3_db_open(const char* path, int* database);
int tve_sqlite3_db_open_v2(const char* path, int* database, int flags);

/// Closes a database and its statements.
int tve_sqlite3_db_close(int database);

/// Runs any number of SQL commands. Values from outside belong in the parameters of a prepared statement instead.
int tve_sqlite3_db_exec(int database, const char* sql);

/// Compiles one SQL command: in place of the current statement, or into a further one.
int tve_sqlite3_db_prepare(int database, const char* sql);
int tve_sqlite3_db_prepare_v2(int database, const char* sql, int* statement);

/// Ends a statement.
int tve_sqlite3_db_finalize(int database);
int tve_sqlite3_db_finalize_v2(int database, int statement);

/// Gets the number of columns in a statement's rows.
int tve_sqlite3_db_get_column_count(int database, int* count);
int tve_sqlite3_db_get_column_count_v2(int database, int statement, int* count);

/// Makes the database's operations return extended result codes.
int tve_sqlite3_db_enable_extended_result_codes(int database, int enabled);

/// The extended or the primary result code of the database's last operation.
int tve_sqlite3_db_get_extended_errcode(int database);
int tve_sqlite3_db_get_errcode(int database);

// --- Errors and rows

/// Runs a statement up to its next row. Returns SQLite's result code: 100 when a row is ready, 101 when the statement
/// is done, and another code, 1 also for an unknown database or statement, for an error.
int tve_sqlite3_db_step(int database);
int tve_sqlite3_db_step_v2(int database, int statement);

/// SQLite's English text for a result code.
const char* tve_sqlite3_db_get_errstr(int result_code);

/// The message of the database's last error, valid until the calling thread asks again; null for an unknown database.
const char* tve_sqlite3_db_get_errmsg(int database);

/// The id of the row that was inserted last.
std::int64_t tve_sqlite3_db_get_last_insert_rowid(int database);

/// The type of a value of the current row: 1 integer, 2 float, 3 text, 4 blob, 5 null; 0 without a statement.
int tve_sqlite3_db_get_column_type(int database, int column);
int tve_sqlite3_db_get_column_type_v2(int database, int statement, int column);

// --- These return 1 for success and 0 for failure.

/// Gets a column's name into a buffer of 128 characters.
int tve_sqlite3_db_get_column_name(int database, int column, char* name);
int tve_sqlite3_db_get_column_name_v2(int database, int statement, int column, char* name);

/// Gets a value of the current row as text, cut to fit `size` bytes with its terminator. 0 for a null value.
int tve_sqlite3_db_column_get_text(int database, int column, char* text, size_t size);
int tve_sqlite3_db_column_get_text_v2(int database, int statement, int column, char* text, size_t size);

/// Gets a value of the current row as a 32-bit integer.
int tve_sqlite3_db_column_get_int(int database, int column, int* value);
int tve_sqlite3_db_column_get_int_v2(int database, int statement, int column, int* value);

/// Gets a value of the current row as a number.
int tve_sqlite3_db_column_get_double(int database, int column, double* value);
int tve_sqlite3_db_column_get_double_v2(int database, int statement, int column, double* value);

/// Gets the address and the size of a blob. The bytes last until the statement is stepped or ended.
int tve_sqlite3_db_column_get_blob(int database, int column, const unsigned char** data, size_t* size);
int tve_sqlite3_db_column_get_blob_v2(int database, int statement, int column, const unsigned char** data,
                                      size_t* size);

/// Writes a blob to a file. 0 for an empty one.
int tve_sqlite3_db_column_blob_to_file(int database, int column, const char* path);
int tve_sqlite3_db_column_blob_to_file_v2(int database, int statement, int column, const char* path);

/// Gets a blob's size and, unless the buffer is null, its bytes. 0 for an empty one.
int tve_sqlite3_db_column_blob_to_buffer(int database, int column, unsigned char* buffer, size_t* size);
int tve_sqlite3_db_column_blob_to_buffer_v2(int database, int statement, int column, unsigned char* buffer,
                                            size_t* size);

// --- These return 1 for success and 0 for failure. What is bound is copied.

/// Sets a parameter to a text.
int tve_sqlite3_db_bind_text(int database, int parameter, const char* text);
int tve_sqlite3_db_bind_text_v2(int database, int statement, int parameter, const char* text);

/// Sets a parameter to a 32-bit integer.
int tve_sqlite3_db_bind_int(int database, int parameter, int value);
int tve_sqlite3_db_bind_int_v2(int database, int statement, int parameter, int value);

/// Sets a parameter to a number.
int tve_sqlite3_db_bind_double(int database, int parameter, double value);
int tve_sqlite3_db_bind_double_v2(int database, int statement, int parameter, double value);

/// Sets a parameter to a blob of these bytes.
int tve_sqlite3_db_bind_blob(int database, int parameter, const void* data, size_t size);
int tve_sqlite3_db_bind_blob_v2(int database, int statement, int parameter, const void* data, size_t size);
int tve_sqlite3_db_bind_blob_from_buffer(int database, int parameter, const void* data, size_t size);
int tve_sqlite3_db_bind_blob_from_buffer_v2(int database, int statement, int parameter, const void* data, size_t size);

/// Sets a parameter to a blob of these bytes, of which there must be at least one.
int tve_sqlite3_db_bind_blob_from_buffer_no_alloc(int database, int parameter, const void* data, size_t size);
int tve_sqlite3_db_bind_blob_from_buffer_no_alloc_v2(int database, int statement, int parameter, const void* data,
                                                     size_t size);

/// Sets a parameter to a blob of a file's bytes.
int tve_sqlite3_db_bind_blob_from_file(int database, int parameter, const char* path);
int tve_sqlite3_db_bind_blob_from_file_v2(int database, int statement, int parameter, const char* path);
