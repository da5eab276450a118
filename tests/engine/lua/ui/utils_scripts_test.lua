-- tv_utils: running scripts and libraries, and what threads and processes share.
-- scene: <script name="helper" run_mode="ZOMBIE"><raw_data>helped = 1</raw_data></script>
-- scene: <script name="counter" run_mode="ZOMBIE">
-- scene:   <raw_data>dofile(tv_utils.get_demo_dir() .. "counter.lua")</raw_data></script>
local u, dir = tv_utils, rig.scratch
local null = u.buffer_create(0)

-- Text from all sources runs among the window's globals.
expect("a text", { u.exe_string "ran = 1", ran, u.exe_string "", u.exe_string "error 'oops'" }, { 1, 1, 0, 0 })
expect_true("its error", u.scripting_get_last_error_message():find "oops")
local block = u.buffer_create(64)
u.buffer_write_string(block, 0, "ran = 2", 64)
expect("a buffer", { u.exe_from_buffer(block, 64), ran }, { 1, 2 })
write_file("good.lua", "ran = 3")
write_file("bad.lua", "ran = ")
assert(os.execute(("cd '%s' && zip -q scripts.zip good.lua bad.lua"):format(dir)))
-- os.execute answers as the manual of Lua says; fail is nil, which a list cannot hold.
for _, case in ipairs {
  { "true", { "true", "exit", 0 } },
  { "exit 3", { "nil", "exit", 3 } },
  { "kill -KILL $$", { "nil", "signal", 9 } },
} do
  local ok, how, code = os.execute(case[1])
  expect(case[1], { tostring(ok), how, code }, case[2])
end
expect("a shell", os.execute(), true)
-- So do io.popen's files, which are the io library's own.
local output = io.popen("printf 'a\\nb'")
expect("a command's output", { io.type(output), output:read("l"), output:read("a"), output:close() },
  { "file", "a", "b", true, "exit", 0 })
for _, case in ipairs {
  { "exit 3", { "nil", "exit", 3 } },
  { "kill -KILL $$", { "nil", "signal", 9 } },
} do
  local ok, how, code = io.popen(case[1]):close()
  expect("closed: " .. case[1], { tostring(ok), how, code }, case[2])
end
local input = io.popen(("cat > '%spiped.txt'"):format(dir), "w")
expect("a command's input", { input:write("through"), input:close() }, { input, true, "exit", 0 })
expect("what it read", io.open(dir .. "piped.txt"):read("a"), "through")
expect("read twice", { io.type(input), pcall(input.read, input) }, { "closed file", false, "attempt to use a closed file" })
expect_true("a mode", select(2, pcall(io.popen, "true", "rw")):find("invalid mode", 1, true))
-- What the program had buffered is written before the command starts.
local buffered = io.open(dir .. "order.txt", "w")
buffered:write("first\n")
io.popen(("echo second >> '%sorder.txt'"):format(dir)):close()
buffered:close()
expect("the order of writes", io.open(dir .. "order.txt"):read("a"), "first\nsecond\n")
-- Left open, they are closed when collected.
for _ in io.popen("echo one; echo two"):lines() do break end
io.popen("true")
collectgarbage()
-- LuaSocket's sleep and select answer as the library does.
local socket = require "socket.core"
expect("a sleep", { socket.sleep(-1), socket.sleep(0.001) }, {})
local readable, writable, timed_out = socket.select(nil, {}, 0.001)
expect("a select of nothing", { #readable, #writable, timed_out }, { 0, 0, "timeout" })
local server = socket.tcp()
assert(server:bind("127.0.0.1", 0))
assert(server:listen(1))
local client = socket.tcp()
expect("a connect", client:connect(server:getsockname()), 1)
local accepted = server:accept()
expect("a send", client:send("line\n"), 5)
expect("a receive", accepted:receive(), "line")
expect("a select", select(3, socket.select({ accepted, server }, nil, 0)), "timeout")
client:close()
expect("a closed peer", { accepted:receive() }, { nil, "closed", "" })
-- A socket of no family whose connect was refused connects later, to an address of either family.
local gone = socket.tcp()
assert(gone:bind("127.0.0.1", 0))
local _, gone_port = gone:getsockname()
gone:close()
local retried = socket.tcp()
expect("a refused connect", { retried:connect("127.0.0.1", gone_port) }, { nil, "connection refused" })
expect("a connect after it", retried:connect(server:getsockname()), 1)
local failed = socket.tcp()
failed:connect("127.0.0.1", gone_port)
local server6 = socket.tcp6()
if server6:bind("::1", 0) and server6:listen(1) then
  expect("a connect of the other family after it", failed:connect(server6:getsockname()), 1)
end
-- An argument error names the method and the caller's line.
expect_true("a method's argument", select(2, pcall(function() return accepted:receive({}) end))
  :find("utils_scripts_test.lua:%d+: bad argument #1 to 'receive'"))
expect("an archive", { u.do_file_from_zip(dir .. "scripts.zip", "good.lua"), ran,
  u.do_file_from_zip(dir .. "scripts.zip", "bad.lua") },
  { 1, 3, 0 })
expect_log("script error in file: bad.lua", 1)
expect("syntax", { u.script_check_file_compilation(dir .. "good.lua", "a"),
  u.script_check_file_compilation(dir .. "bad.lua", "b") },
  { 1, 0 })
u.exe_script("helper", 0)
expect("a script of the scene", helped, 1)
expect("an update", u.script_update_from_file("helper", write_file("new.lua", "helped = 2")), 1)
u.exe_script("helper", 0)
expect("the updated script", { helped, u.script_get_error_message "helper", u.script_get_error_message "nobody" },
  { 2, "", "" })
for _, on_a_thread in ipairs { 0, 1, 0 } do
  u.exe_script("hepler", on_a_thread)
end
u.exe_script("hepler2", 0)
expect_log('No script of the scene is called "hepler": nothing is run.', 1)
expect_log('No script of the scene is called "hepler2": nothing is run.', 1)

-- A demo's own library, which is also a data library.
local file = rig.build_path "tests/engine/utilities/sample_library.so"
local library, twin = u.dylib_load(file), u.dylib_load(file)
expect_log("tve_dylib_stop() function pointer NOT found", 2)
u.dylib_unload(twin)
for _, case in ipairs {
  { "dylib_start", { 3, 4, "a" }, 11, "start 3 4 a 0" },
  { "dylib_frame", { 1.5, "b" }, 12, "frame 1.5 b 0" },
  { "dylib_resize", { 5, 6, "c" }, 13, "resize 5 6 c 0" },
  { "dylib_set_message", { "d" }, 14, "message d" },
  { "dylib_stop", { "e" }, 0, "message d" },
} do
  expect(case[1], { u[case[1]](library, table.unpack(case[2])), u.dylib_get_message(library) }, { case[3], case[4] })
  expect(case[1] .. " after unloading", { u[case[1]](twin, table.unpack(case[2])), u.dylib_get_message(twin) },
    { 0, "" })
end
expect("a missing library", u.dylib_load(dir .. "missing.so"), 0)
expect_log("Unable to load " .. dir .. "missing.so - Error: ", 1)
u.exe_lua_script_dynlib(file, 1, "script")
expect("a data library's script", from_library, 7)
expect_true("its font", u.font_bm_get_charset_texture(u.font_bm_create_from_dynlib(file, 1, "font")) > 0)
expect("no font", { u.font_bm_create_from_dynlib(file, 1, "missing"), u.font_bm_create_from_dynlib(file, 1, "script") },
  { 0, 0 })
expect_log("Unable to load the font (script) from dynlib.", 1)

-- Shared variables, by name and by id.
local id = u.shared_variable_create "v"
for kind, values in pairs { ["4f"] = { 0.5, 1, 2, 3 }, ["4i"] = { 1, -2, 3, 4 }, str = { "a" }, wstr = { "é€" },
  ptr = { block } } do
  u["shared_variable_set_value_" .. kind]("v", table.unpack(values))
  expect(kind, { u["shared_variable_get_value_" .. kind .. "_v2"](id) }, values)
  local other = u.shared_variable_create(kind)
  u["shared_variable_set_value_" .. kind .. "_v2"](other, table.unpack(values))
  expect(kind .. " by name", { u["shared_variable_get_value_" .. kind](kind) }, values)
end
for kind, case in pairs { ["1f"] = { "real", 0.5, 0 }, ["1i"] = { "integer", -7, 0 }, str = { "string", "a", "" },
  wstr = { "wstring", "é", "" }, ptr = { "pointer", block, null } } do
  local name, value, nothing = table.unpack(case)
  local array = u.shared_variable_create_array(name, name, 2)
  local set, get = "shared_variable_set_array_value_" .. kind, "shared_variable_get_array_value_" .. kind
  u[set](name, 1.9, value)
  u[set](name, 2, value)
  expect(name, { u[get .. "_v2"](array, 0), u[get .. "_v2"](array, 1), u[get](name, 2), u[get](name, -1) },
    { nothing, value, nothing, nothing })
  u[set .. "_v2"](array, 0, value)
  expect(name .. " by id", u[get](name, 0), value)
end
u.shared_variable_set_value_buffer("v", block, 64)
expect("a buffer", { u.shared_variable_get_value_buffer "v" }, { block, 64 })
local namesake = u.shared_variable_create "v"
expect("the older wins", u.shared_variable_get_id "v", id)
u.shared_variable_kill "v"
expect("killed", { u.shared_variable_get_id "v", u.shared_variable_get_value_wstr_v2(id),
  u.shared_variable_get_value_str_v2(id) },
  { namesake, "" })
expect("refused", { u.shared_variable_create_array("w", "float", -1), u.shared_variable_create(5),
  u.shared_variable_is_exist "w" },
  { 0, 0, 0 })

-- Global arrays.
for kind, value in pairs { int = -7, int64 = (1 << 62) + 1, float = 0.5 } do
  local function call(operation, ...) return u[("global_array_%s_%s"):format(kind, operation)](...) end
  call("alloc", 4)
  call("set", 3, value)
  call("set", 4, value)
  expect(kind, { call("get", 3), call("get", 4), call("get", -1) }, { value, 0, 0 })
  call("alloc", -1)
  expect(kind .. " after an impossible count", call("get", 3), 0)
end
for size, kept in pairs { [8] = 7, [9000] = 4095 } do
  u.global_array_char_alloc(2, size)
  u.global_array_char_set(1, ("x"):rep(8000))
  expect("a text is cut", u.global_array_char_get(1), ("x"):rep(kept))
end

-- Two threads count under one lock, and try to release one that this thread holds.
write_file("counter.lua", [[
  local u = tv_utils
  own = 1
  u.exe_string "own = own + 1"
  u.thread_lock_release(1)
  for i = 1, 2000 do
    u.thread_lock_acquire(0)
    u.global_array_int_set(0, u.global_array_int_get(0) + 1)
    u.thread_lock_release(0)
    u.shared_variable_set_value_str("v", u.shared_variable_get_value_str("v"):sub(-50) .. "x")
    if i % 500 == 0 then u.trace_mt("counted to " .. i) end
  end
  u.post_message_to_core3d("counted", own)
  u.thread_lock_acquire(1)
  u.post_signal_to_core3d(5)
]])
local function wait_for(get)
  for _ = 1, 6000 do
    local results = { get() }
    if results[1] ~= 0 and results[1] ~= "" then return results end
    u.thread_sleep(10)
  end
end
u.global_array_int_alloc(1)
expect("locks", { u.thread_lock_create(), u.thread_lock_create() }, { 0, 1 })
u.thread_lock_acquire(1)
u.exe_script("counter", 1)
u.exe_script_v2("counter", 1, 0)
for _ = 1, 2 do expect("a thread's text runs among its globals", wait_for(u.get_messagefrom_core3d),
  { "counted", 2 }) end
expect("the total", u.global_array_int_get(0), 4000)
expect_log("counted to 2000", 2)
u.thread_sleep(50)
expect("both wait for the held lock", u.get_signal_from_core3d(), 0)
u.thread_lock_kill_all()
for _ = 1, 2 do expect("until it is killed", wait_for(u.get_signal_from_core3d), { 5 }) end
u.thread_sleep(-1)

-- A second process answers through shared memory.
u.shmem_linux_set_key_gen_mode "unknown"
expect("the key 0 of an unknown mode", u.shmem_create("name", 64), 0)
u.shmem_linux_set_key_gen_mode "atoi"
expect("the key 0", u.shmem_create("no number", 64), 0)
local key = tostring(math.random(1 << 20, 1 << 30))
expect("created", { u.shmem_create(key, 64), u.shmem_is_available(key, 64), u.shmem_is_available(key, 65) },
  { 1, 1, 0 })
local shared = u.shmem_map(key, 64)
u.buffer_write_string(shared, 0, "ping", 4)
local peer = write_file("peer.lua", ([[
  tv_utils.shmem_linux_set_key_gen_mode "atoi"
  local shared = tv_utils.shmem_map("%s", 64)
  expect("the question", tv_utils.buffer_read_string(shared, 0, 64), "ping")
  tv_utils.buffer_write_u32(shared, 60, 42)
]]):format(key))
expect("the peer, a second rig", u.system_exe(("/proc/$PPID/exe '%s'"):format(peer)), 0)
expect("the answer", u.buffer_read_u32(shared, 60), 42)
expect("killed", { u.shmem_kill(key), u.shmem_is_available(key, 64) }, { 0, 0 })
