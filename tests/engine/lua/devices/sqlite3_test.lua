local s, dir = tv_sqlite3, rig.scratch
local OK, ERROR, ROW, DONE = 0, 1, 100, 101
local blob, long = "A\0B\xFF", ("x"):rep(5000)

local function ask_the_program(sql)
  local pipe <close> = assert(io.popen(("sqlite3 '%stest.db' '%s'"):format(dir, sql)))
  return pipe:read "a"
end

local db, code = s.db_open(dir .. "test.db")
expect("opened", { code, s.db_exec(db, "create table t(i, d, text, a, b, c, absent)") }, { OK, OK })
expect("the version", select(2, s.db_get_version()) .. "\n", ask_the_program "select sqlite_version()")

-- Everything runs once on the current statement and once on one with an id.
for row, suffix in ipairs { "", "_v2" } do
  local statement
  local function prepare(sql)
    code, statement = s["db_prepare" .. suffix](db, sql)
    expect(sql, code, OK)
  end
  local function call(name, ...)
    local entry = s["db_" .. name .. suffix]
    if statement then return entry(db, statement, ...) end
    return entry(db, ...)
  end

  prepare "insert into t values (?, ?, ?, ?, ?, ?, null)"
  local file = write_file("blob", blob)
  local block, size = tv_utils.file_buffer_create(file)
  expect("bound", { call("bind_int", 1, -5), call("bind_double", 2, 0.1), call("bind_text", 3, long),
    call("bind_blob_from_string", 4, blob), call("bind_blob_from_file", 5, file),
      call("bind_blob_from_buffer", 6, block, size) },
    { 1, 1, 1, 1, 1, 1 })
  expect("refused", { call("bind_int", 7, 0), call("bind_blob_from_string", 4, {}),
    call("bind_blob_from_file", 5, dir .. "missing"),
    call("bind_blob_from_buffer", 6, block, size + 1), call("bind_blob_from_buffer", 6, block, 0) }, { 0, 0, 0, 0, 0 })
  s.db_finalize_v2(db, select(2, s.db_prepare_v2(db, "select 1"))) -- must not take this one's blobs along
  collectgarbage()
  expect("inserted", { call "step", call "finalize", s.db_get_last_insert_rowid(db) }, { DONE, OK, row })
  expect("as the sqlite3 program reads it",
    ask_the_program("select i, d, length(text), hex(a), hex(b), hex(c) from t where rowid = " .. row),
    "-5|0.1|5000|410042FF|410042FF|410042FF\n")

  prepare("select *, cast('from_blob = " .. row .. "' as blob) from t where rowid = " .. row)
  expect("a row", call "step", ROW)
  for _, case in ipairs {
    { "get_column_count", {}, { 8, OK } },
    { "get_column_name", { 2 }, { "text" } },
    { "get_column_type", { 3 }, { 4 } },
    { "column_get_int", { 0 }, { -5, 1 } },
    { "column_get_double", { 1 }, { 0.1, 1 } },
    { "column_get_text", { 2, 5 }, { "xxxxx", 1 } },
    { "column_get_text", { 2, 0x7FFFFFFF }, { long, 1 } },
    { "column_get_text", { 2, -1 }, { "", 0 } },
    { "column_get_text1024", { 2 }, { long:sub(1, 1023), 1 } },
    { "column_get_text1024", { 6 }, { "", 0 } },
    { "column_blob_to_string", { 3 }, { blob } },
    { "column_blob_to_string", { 6 }, { "" } },
    { "column_blob_to_file", { 4, dir .. "copy" .. row }, { 1 } },
  } do
    expect(case[1] .. suffix, { call(case[1], table.unpack(case[2])) }, case[3], 0)
  end
  expect("the file", read_file(dir .. "copy" .. row), blob)
  expect("a blob in place", rig.read(call("column_get_blob", 5)), blob)
  if not statement then expect("a blob as a script", { tv_utils.do_file_from_sqlite3_blob(db, 7), from_blob },
    { 1, row }) end
  expect("the end", { call "step", call "finalize", call "step" }, { DONE, OK, ERROR })
end

expect("faulty SQL", { s.db_prepare_v2(db, "select nothing from nowhere") }, { ERROR, 0 })
expect_true("its message", s.db_get_errmsg(db):find "syntax error", s.db_get_errmsg(db))
expect("no file", { s.db_open_v2(dir .. "missing.db", 1) }, { 0, 14 })
expect("closed",
  { s.db_close(db), s.db_close(db), s.db_enable_extended_result_codes(db, 1), s.db_get_column_count(db) },
  { OK, ERROR, ERROR, 0, ERROR })
expect("no message", s.db_get_errmsg(db), nil)
expect("an id that names nothing", { s.db_exec(db, "select 1"), s.db_prepare(db, "select 1"), s.db_step(db),
  s.db_finalize(db), s.db_get_errcode(db), s.db_get_column_type(db, 0), s.db_get_last_insert_rowid(db),
  s.db_get_column_name(db, 0), s.db_bind_int(db, 1, 5), s.db_column_get_int(db, 0) },
  { ERROR, ERROR, ERROR, ERROR, ERROR, 0, 0, "", 0, 0, 0 })
