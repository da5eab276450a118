#include "core/runtime/sqlite.h"

#include <sqlite3.h>

#include <map>
#include <memory>

#include "core/runtime/handle.h"
#include "core/runtime/id.h"
#include "core/runtime/log.h"
#include "core/runtime/thread.h"

namespace tvc::sqlite3db {
namespace {

constexpr const char* kTag = "[SQLite3]";

using Connection = std::unique_ptr<sqlite3, ReleaseWith<sqlite3_close_v2>>;
using Compiled = std::unique_ptr<sqlite3_stmt, ReleaseWith<sqlite3_finalize>>;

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
    const int result = sqlite3_prepare_v2(database.connection.get(), sql, -1, &compiled, nullptr);
    if (compiled) database.statements[statement.id].reset(compiled);
    return result;
  });
}

}  // namespace

int start() { return sqlite3_initialize() == SQLITE_OK; }

// The library itself is left running: scripts reach it through LuaSQL as well.
void stop() {
  const ScopedLock lock(databases_lock);
  databases.clear();
}

int get_version() { return sqlite3_libversion_number(); }
const char* get_version_text() { return sqlite3_libversion(); }
const char* get_errstr(int result_code) { return sqlite3_errstr(result_code); }

int open_v1(const char* path, int* database) {
  return open_v2(path, database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

int open_v2(const char* path, int* database, int flags) {
  if (!path || !database) return kError;
  sqlite3* opened = nullptr;
  const int result = sqlite3_open_v2(path, &opened, flags, nullptr);
  Connection connection(opened);
  if (result != SQLITE_OK) {
    tracef_error("%s unable to open the database %s", kTag, path);
    tracef_error("%s error: %s", kTag, opened ? sqlite3_errmsg(opened) : sqlite3_errstr(result));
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
    const int result = sqlite3_exec(connection, sql, nullptr, nullptr, &message);
    if (message) {
      tracef_error("%s SQL error: %s", kTag, message);
    } else if (result != SQLITE_OK) {
      tracef_error("%s SQL unknown", kTag);
    }
    sqlite3_free(message);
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
    return entry ? sqlite3_finalize(entry.mapped().release()) : kError;
  });
}

int step(Statement statement) { return with_statement<int>(statement, kError, sqlite3_step); }

int enable_extended_result_codes(int database, bool enabled) {
  return with_connection<int>(database, kError, [&](sqlite3* c) { return sqlite3_extended_result_codes(c, enabled); });
}

int get_errcode(int database) { return with_connection<int>(database, kError, sqlite3_errcode); }
int get_extended_errcode(int database) { return with_connection<int>(database, kError, sqlite3_extended_errcode); }

std::optional<std::string> get_errmsg(int database) {
  return with_connection<std::optional<std::string>>(database, {}, sqlite3_errmsg);
}

std::int64_t get_last_insert_rowid(int database) {
  return with_connection<std::int64_t>(database, 0, sqlite3_last_insert_rowid);
}

std::optional<int> get_column_count(Statement statement) {
  const bool lacks_only_current = !statement.id && find_database(statement.database);
  return with_statement(statement, lacks_only_current ? std::optional(0) : std::nullopt, sqlite3_column_count);
}

std::optional<std::string> get_column_name(Statement statement, int column) {
  return read_column<std::string>(statement, column, [](sqlite3_stmt* s, int index) {
    const char* name = sqlite3_column_name(s, index);
    return name ? std::optional<std::string>(name) : std::nullopt;
  });
}

int get_column_type(Statement statement, int column) {
  return read_column<int>(statement, column, sqlite3_column_type).value_or(0);
}

std::optional<std::string> column_get_text(Statement statement, int column) {
  return read_column<std::string>(statement, column, [](sqlite3_stmt* s, int index) {
    const unsigned char* text = sqlite3_column_text(s, index);
    return std::string(as_text(ByteView(text, sqlite3_column_bytes(s, index))));
  });
}

std::optional<int> column_get_int(Statement statement, int column) {
  return read_column<int>(statement, column, sqlite3_column_int);
}

std::optional<double> column_get_double(Statement statement, int column) {
  return read_column<double>(statement, column, sqlite3_column_double);
}

std::optional<ByteView> column_get_blob(Statement statement, int column) {
  return read_column<ByteView>(statement, column, [](sqlite3_stmt* s, int index) {
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(s, index));
    return ByteView(bytes, sqlite3_column_bytes(s, index));
  });
}

int bind_text(Statement statement, int parameter, const char* text) {
  return bind_with(statement, sqlite3_bind_text, parameter, text, -1, SQLITE_TRANSIENT);
}

int bind_int(Statement statement, int parameter, int value) {
  return bind_with(statement, sqlite3_bind_int, parameter, value);
}

int bind_double(Statement statement, int parameter, double value) {
  return bind_with(statement, sqlite3_bind_double, parameter, value);
}

int bind_blob(Statement statement, int parameter, ByteView bytes) {
  // SQLite takes a null address for the null value.
  if (bytes.empty()) return bind_with(statement, sqlite3_bind_zeroblob, parameter, 0);
  return bind_with(statement, sqlite3_bind_blob64, parameter, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
}

}  // namespace tvc::sqlite3db
