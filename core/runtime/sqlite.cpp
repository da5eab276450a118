#include "core/runtime/sqlite.h"

#include <sqlite3.h>

#include <map>
#include <memory>

#include "core/runtime/dynamic_library.h"
#include "core/runtime/id.h"
#include "core/runtime/log.h"
#include "core/runtime/thread.h"

namespace tvc::sqlite3db {
namespace {

constexpr const char* kTag = "[SQLite3]";

/// Opened by the first database, which also initialises it.
struct Libsqlite3 {
  DynamicLibrary library{"libsqlite3.so.0"};
  Export<decltype(sqlite3_libversion_number)> libversion_number{library, "sqlite3_libversion_number"};
  Export<decltype(sqlite3_libversion)> libversion{library, "sqlite3_libversion"};
  Export<decltype(sqlite3_errstr)> errstr{library, "sqlite3_errstr"};
  Export<decltype(sqlite3_errmsg)> errmsg{library, "sqlite3_errmsg"};
  Export<decltype(sqlite3_errcode)> errcode{library, "sqlite3_errcode"};
  Export<decltype(sqlite3_extended_errcode)> extended_errcode{library, "sqlite3_extended_errcode"};
  Export<decltype(sqlite3_extended_result_codes)> extended_result_codes{library, "sqlite3_extended_result_codes"};
  Export<decltype(sqlite3_open_v2)> open_v2{library, "sqlite3_open_v2"};
  Export<decltype(sqlite3_close_v2)> close_v2{library, "sqlite3_close_v2"};
  Export<decltype(sqlite3_exec)> exec{library, "sqlite3_exec"};
  Export<decltype(sqlite3_free)> free{library, "sqlite3_free"};
  Export<decltype(sqlite3_prepare_v2)> prepare_v2{library, "sqlite3_prepare_v2"};
  Export<decltype(sqlite3_finalize)> finalize{library, "sqlite3_finalize"};
  Export<decltype(sqlite3_step)> step{library, "sqlite3_step"};
  Export<decltype(sqlite3_last_insert_rowid)> last_insert_rowid{library, "sqlite3_last_insert_rowid"};
  Export<decltype(sqlite3_column_count)> column_count{library, "sqlite3_column_count"};
  Export<decltype(sqlite3_column_name)> column_name{library, "sqlite3_column_name"};
  Export<decltype(sqlite3_column_type)> column_type{library, "sqlite3_column_type"};
  Export<decltype(sqlite3_column_text)> column_text{library, "sqlite3_column_text"};
  Export<decltype(sqlite3_column_int)> column_int{library, "sqlite3_column_int"};
  Export<decltype(sqlite3_column_double)> column_double{library, "sqlite3_column_double"};
  Export<decltype(sqlite3_column_blob)> column_blob{library, "sqlite3_column_blob"};
  Export<decltype(sqlite3_column_bytes)> column_bytes{library, "sqlite3_column_bytes"};
  Export<decltype(sqlite3_bind_text)> bind_text{library, "sqlite3_bind_text"};
  Export<decltype(sqlite3_bind_int)> bind_int{library, "sqlite3_bind_int"};
  Export<decltype(sqlite3_bind_double)> bind_double{library, "sqlite3_bind_double"};
  Export<decltype(sqlite3_bind_blob64)> bind_blob64{library, "sqlite3_bind_blob64"};
  Export<decltype(sqlite3_bind_zeroblob)> bind_zeroblob{library, "sqlite3_bind_zeroblob"};
};

/// Null, after one error line, when the library cannot be used.
const Libsqlite3* library() { return open_on_first_use<Libsqlite3>("[SQLite3] SQLite"); }

/// For what only a database that is open can reach: the library is open then.
const Libsqlite3& sqlite() { return *library(); }

/// An export as a function of its arguments, which looks the library up only when called.
template <auto export_of>
constexpr auto call = [](auto... arguments) { return (sqlite().*export_of)(arguments...); };

struct CloseConnection {
  void operator()(sqlite3* connection) const { sqlite().close_v2(connection); }
};
struct Finalize {
  void operator()(sqlite3_stmt* statement) const { sqlite().finalize(statement); }
};

using Connection = std::unique_ptr<sqlite3, CloseConnection>;
using Compiled = std::unique_ptr<sqlite3_stmt, Finalize>;

struct Database {
  Connection connection;
  /// The current statement is the one without an id.
  std::map<std::optional<int>, Compiled> statements;
  ThreadLock lock;
};

ThreadLock databases_lock;
/// Shared with the calls under way, so that closing a database does not pull it from under them.
std::map<int, std::shared_ptr<Database>> databases;

std::shared_ptr<Database> find_database(int id) {
  const ScopedLock lock(databases_lock);
  const auto found = databases.find(id);
  return found == databases.end() ? nullptr : found->second;
}

/// What `use` makes of the locked database, or `unknown`.
template <typename Result, typename Use>
Result with_database(int id, Result unknown, Use use) {
  const std::shared_ptr<Database> database = find_database(id);
  if (!database) return unknown;
  const ScopedLock lock(database->lock);
  return use(*database);
}

template <typename Result, typename Use>
Result with_connection(int id, Result unknown, Use use) {
  return with_database(id, unknown, [&](Database& database) { return use(database.connection.get()); });
}

template <typename Result, typename Use>
Result with_statement(Statement statement, Result unknown, Use use) {
  return with_database(statement.database, unknown, [&](Database& database) -> Result {
    const auto found = database.statements.find(statement.id);
    if (found == database.statements.end()) return unknown;
    return use(found->second.get());
  });
}

template <typename Value, typename Read>
std::optional<Value> read_column(Statement statement, int column, Read read) {
  return with_statement<std::optional<Value>>(statement, {}, [&](sqlite3_stmt* s) { return read(s, column); });
}

template <typename Bind, typename... Arguments>
int bind_with(Statement statement, Bind function, Arguments... arguments) {
  return with_statement<int>(statement, 0, [&](sqlite3_stmt* s) { return function(s, arguments...) == SQLITE_OK; });
}

int compile(Statement statement, const char* sql) {
  return with_database<int>(statement.database, kError, [&](Database& database) {
    database.statements.erase(statement.id);
    sqlite3_stmt* compiled = nullptr;
    const int result = sqlite().prepare_v2(database.connection.get(), sql, -1, &compiled, nullptr);
    if (compiled) database.statements[statement.id].reset(compiled);
    return result;
  });
}

}  // namespace

// The library itself is left running: scripts reach it through LuaSQL as well.
void stop() {
  const ScopedLock lock(databases_lock);
  databases.clear();
}

int get_version() { return library() ? sqlite().libversion_number() : 0; }
const char* get_version_text() { return library() ? sqlite().libversion() : ""; }
const char* get_errstr(int result_code) { return library() ? sqlite().errstr(result_code) : ""; }

int open_v1(const char* path, int* database) {
  return open_v2(path, database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

int open_v2(const char* path, int* database, int flags) {
  if (!path || !database || !library()) return kError;
  sqlite3* opened = nullptr;
  const int result = sqlite().open_v2(path, &opened, flags, nullptr);
  Connection connection(opened);
  if (result != SQLITE_OK) {
    tracef_error("%s unable to open the database %s", kTag, path);
    tracef_error("%s error: %s", kTag, opened ? sqlite().errmsg(opened) : sqlite().errstr(result));
    return result;
  }
  *database = utils::gen_id();
  const ScopedLock lock(databases_lock);
  databases[*database] = std::make_shared<Database>();
  databases[*database]->connection = std::move(connection);
  return kOk;
}

int close(int database) {
  const ScopedLock lock(databases_lock);
  return databases.erase(database) ? kOk : kError;
}

int exec(int database, const char* sql) {
  return with_connection<int>(database, kError, [&](sqlite3* connection) {
    char* message = nullptr;
    const int result = sqlite().exec(connection, sql, nullptr, nullptr, &message);
    if (message) {
      tracef_error("%s SQL error: %s", kTag, message);
    } else if (result != SQLITE_OK) {
      tracef_error("%s SQL unknown", kTag);
    }
    sqlite().free(message);
    return result;
  });
}

int prepare(int database, const char* sql) { return compile({database}, sql); }

int prepare_v2(int database, const char* sql, int* statement) {
  if (!statement) return kError;
  const int id = utils::gen_id();
  const int result = compile({database, id}, sql);
  if (result == kOk) *statement = id;
  return result;
}

int finalize(Statement statement) {
  return with_database<int>(statement.database, kError, [&](Database& database) -> int {
    const auto entry = database.statements.extract(statement.id);
    return entry ? sqlite().finalize(entry.mapped().release()) : kError;
  });
}

int step(Statement statement) { return with_statement<int>(statement, kError, call<&Libsqlite3::step>); }

int enable_extended_result_codes(int database, bool enabled) {
  return with_connection<int>(database, kError, [&](sqlite3* c) { return sqlite().extended_result_codes(c, enabled); });
}

int get_errcode(int database) { return with_connection<int>(database, kError, call<&Libsqlite3::errcode>); }
int get_extended_errcode(int database) {
  return with_connection<int>(database, kError, call<&Libsqlite3::extended_errcode>);
}

std::optional<std::string> get_errmsg(int database) {
  return with_connection<std::optional<std::string>>(database, {}, call<&Libsqlite3::errmsg>);
}

std::int64_t get_last_insert_rowid(int database) {
  return with_connection<std::int64_t>(database, 0, call<&Libsqlite3::last_insert_rowid>);
}

std::optional<int> get_column_count(Statement statement) {
  const bool lacks_only_current = !statement.id && find_database(statement.database);
  return with_statement(statement, lacks_only_current ? std::optional(0) : std::nullopt,
                        call<&Libsqlite3::column_count>);
}

std::optional<std::string> get_column_name(Statement statement, int column) {
  return read_column<std::string>(statement, column, [](sqlite3_stmt* s, int index) {
    const char* name = sqlite().column_name(s, index);
    return name ? std::optional<std::string>(name) : std::nullopt;
  });
}

int get_column_type(Statement statement, int column) {
  return read_column<int>(statement, column, call<&Libsqlite3::column_type>).value_or(0);
}

std::optional<std::string> column_get_text(Statement statement, int column) {
  return read_column<std::string>(statement, column, [](sqlite3_stmt* s, int index) {
    const unsigned char* text = sqlite().column_text(s, index);
    return std::string(as_text(ByteView(text, sqlite().column_bytes(s, index))));
  });
}

std::optional<int> column_get_int(Statement statement, int column) {
  return read_column<int>(statement, column, call<&Libsqlite3::column_int>);
}

std::optional<double> column_get_double(Statement statement, int column) {
  return read_column<double>(statement, column, call<&Libsqlite3::column_double>);
}

std::optional<ByteView> column_get_blob(Statement statement, int column) {
  return read_column<ByteView>(statement, column, [](sqlite3_stmt* s, int index) {
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite().column_blob(s, index));
    return ByteView(bytes, sqlite().column_bytes(s, index));
  });
}

int bind_text(Statement statement, int parameter, const char* text) {
  return bind_with(statement, call<&Libsqlite3::bind_text>, parameter, text, -1, SQLITE_TRANSIENT);
}

int bind_int(Statement statement, int parameter, int value) {
  return bind_with(statement, call<&Libsqlite3::bind_int>, parameter, value);
}

int bind_double(Statement statement, int parameter, double value) {
  return bind_with(statement, call<&Libsqlite3::bind_double>, parameter, value);
}

int bind_blob(Statement statement, int parameter, ByteView bytes) {
  // SQLite takes a null address for the null value.
  if (bytes.empty()) return bind_with(statement, call<&Libsqlite3::bind_zeroblob>, parameter, 0);
  return bind_with(statement, call<&Libsqlite3::bind_blob64>, parameter, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
}

}  // namespace tvc::sqlite3db
