-- The script reference that the build writes says what a script gets.
-- scene: <script name="waiter" run_mode="ZOMBIE"><raw_data>
-- scene:   tv_utils.thread_lock_acquire(0)
-- scene:   tv_utils.global_array_int_set(0, tv_utils.global_array_int_get(0) + 1)
-- scene:   tv_utils.thread_lock_release(0)
-- scene:   while tv_utils.global_array_int_get(1) == 0 do tv_utils.thread_sleep(5) end
-- scene: </raw_data></script>
local pages = {}
local function reference(library, entry)
  pages[library] = pages[library] or assert(read_file(rig.build_path("docs/script-reference/" .. library .. ".md")))
  local call, description = pages[library]:match("\n`" .. library .. "%." .. entry .. "(%(.-)`  \n([^\n]*)")
  return call, description or ""
end

-- A text whose size the binder fixes takes no size argument, and is as long as the reference says.
tv_app.set_data_str("long", ("x"):rep(3000))
local path = "/" .. ("y"):rep(3000)
local db = tv_sqlite3.db_open(rig.scratch .. "reference.db")
tv_sqlite3.db_exec(db, ("create table t(a); insert into t values ('%s')"):format(("z"):rep(3000)))
local _, statement = tv_sqlite3.db_prepare_v2(db, "select a from t")
tv_sqlite3.db_step_v2(db, statement)
tv_sqlite3.db_prepare(db, "select a from t")
tv_sqlite3.db_step(db)
tv_imgui.init()
tv_imgui.clipboard_set_text(("c"):rep(70000))
for _, case in ipairs {
  { "tv_app", "get_data_str128", "(name) -> text", tv_app.get_data_str128("long", 5) },
  { "tv_app", "get_data_str256", "(name) -> text", tv_app.get_data_str256("long", 5) },
  { "tv_utils", "extract_file_name", "(path) -> name", tv_utils.extract_file_name(path, 5) },
  { "tv_utils", "extract_filename_from_path", "(path) -> name, directory", tv_utils.extract_filename_from_path(path) },
  { "tv_renderer", "opengl_error_code_to_str", "(code) -> text", tv_renderer.opengl_error_code_to_str(1280, 3) },
  { "tv_gpu_program", "get_info_log", "(program) -> log" },
  { "tv_gpu_program", "get_shader_info_log_v2", "(program, stage) -> log" },
  { "tv_sqlite3", "db_column_get_text1024", "(database, column) -> text, result", tv_sqlite3.db_column_get_text1024(db, 0) },
  { "tv_sqlite3", "db_column_get_text1024_v2", "(database, statement, column) -> text, result",
    tv_sqlite3.db_column_get_text1024_v2(db, statement, 0) },
  { "tv_imgui", "clipboard_get_text_64k", "() -> buffer", tv_imgui.clipboard_get_text_64k() },
} do
  local call, description = reference(case[1], case[2])
  expect(case[2] .. " is called so", call, case[3])
  local limit = description:match "script `[%w_]+` is (%d+)%." or description:match "at most (%d+) characters"
  if case[2] == "opengl_error_code_to_str" then
    expect("the size is not read", case[4], "GL_INVALID_ENUM")
  elseif case[4] then
    expect(case[2] .. " is cut where its reference says", #case[4], tonumber(limit))
  end
end

local call, description = reference("tv_vsm", "get_gpu_name_from_device_id")
expect("an unknown device", tv_vsm.get_gpu_name_from_device_id(0x1234, 0x5678, 0), "")
expect_true("is said to give an empty name", call:find "%-> name$" and description:find "`name` is empty", description)

-- A digest entry gives its text only.
for _, case in ipairs {
  { "md5", "(text) -> hex", { tv_utils.md5 "abc" }, "900150983cd24fb0d6963f7d28e17f72" },
  { "buffer_md5", "(data, size) -> hex", { tv_utils.buffer_md5(tv_utils.file_buffer_create(write_file("abc", "abc"))) } },
  { "file_md5", "(zip, file) -> hex", { tv_utils.file_md5("", write_file("abc", "abc")) } },
  { "sha256", "(text) -> hex", { tv_utils.sha256 "" }, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
} do
  expect(case[1] .. " is called so", (reference("tv_utils", case[1])), case[2])
  expect(case[1] .. " gives", case[3], { case[4] or "900150983cd24fb0d6963f7d28e17f72" })
end

-- A one-element array entry says how many elements it sets.
for _, entry in ipairs { "uniform4f_array", "uniform4i_array" } do
  local call, says = reference("tv_gpu_program", entry)
  expect(entry .. " is called so", call, "(program, name, values[4])")
  expect_true(entry .. " sets one", says:find "In a script `count` is 1: one vector of 4 values, element 0 of the array, is set%.", says)
end

-- A texel is written in the order of the texture's bytes, and not at all in a float format of one channel.
local bgr, single = tv_texture.create_2d(1, 1, 2), tv_texture.create_2d(1, 1, 7)
tv_texture.set_texel_2d(bgr, 0, 0, 255, 0, 0, 255)
tv_texture.set_texel_2d(single, 0, 0, 0.5, 0, 0, 1)
expect("the first value is the first byte", { tv_texture.get_texel_2d(bgr, 0, 0) }, { 1, 0, 0, 1 })
expect("format 7 is left as it is", { tv_texture.get_texel_2d(single, 0, 0) }, { 0, 0, 0, 0 })
description = select(2, reference("tv_texture", "set_texel_2d"))
expect_true("as the reference says", description:find "first value of a BGR or BGRA texel is its blue" and
  description:find "format 7 %(one 32%-bit float%) is left as it is", description)

-- A killed node's pointer names the node that takes its memory.
local killed = tv_object.create()
local stale = tv_node.getptr(killed)
tv_node.kill(killed)
local new = tv_object.create()
tv_object.set_position(new, 1, 2, 3)
expect("the memory is reused", tv_node.getptr(new), stale)
expect("the old pointer names the new node", { tv_object.get_position_ptr(stale) }, { 1, 2, 3 })
description = select(2, reference("tv_node", "getptr"))
expect_true("as the reference says", description:find "killed node's memory may go to a new node", description)

-- Threads with a rendering context beyond the limit.
description = select(2, reference("tv_utils", "exe_script"))
local most, refusal = description:match 'at most (%d+) such threads live at once, and a further one logs "([^"]+)"'
expect_true("the limit is stated", most, description)
most = tonumber(most) or 15
tv_utils.global_array_int_alloc(2)
tv_utils.thread_lock_create()
for _ = 1, most + 2 do tv_utils.exe_script("waiter", 1) end
for _ = 1, 1000 do
  if tv_utils.global_array_int_get(0) >= most and rig.count_log "worker window" >= 2 then break end
  tv_utils.thread_sleep(10)
end
tv_utils.thread_sleep(100)
expect("so many run at once", tv_utils.global_array_int_get(0), most)
local refused = (refusal or "the refusal"):gsub("NAME", "waiter")
expect_log(refused, 2)
tv_utils.global_array_int_set(1, 1)

-- A draw entry says what its call draws, and no entry carries the text of the template that binds it.
for _, case in ipairs {
  { "draw_points", "as points" }, { "draw_lines", "as lines" }, { "draw_lines_strip", "as a line strip" },
  { "draw_lines_loop", "as a line loop" }, { "draw_triangles", "as triangles" },
} do
  local call, says = reference("tv_renderer", case[1])
  expect(case[1] .. " is called so", call, "(count, first)")
  expect_true(case[1] .. " says what it draws", says:find(case[2], 1, true) and not says:find "`Draw`", says)
end

-- What a result means, as the calls give it: SQLite's code for the database's own operations, 1 for a bound value.
local opened, code = tv_sqlite3.db_open(rig.scratch .. "results.db")
for _, case in ipairs {
  { "db_open", code, "SQLite's result code: 0 for success" },
  { "db_exec", tv_sqlite3.db_exec(opened, "create table r(a)"), "SQLite's result code: 0 for success" },
  { "db_prepare", tv_sqlite3.db_prepare(opened, "insert into r values (?)"), "SQLite's result code: 0 for success" },
  { "db_bind_text", tv_sqlite3.db_bind_text(opened, 1, "x"), "1 for success" },
  { "db_step", tv_sqlite3.db_step(opened), "101 when the statement is done" },
  { "db_finalize", tv_sqlite3.db_finalize(opened), "SQLite's result code: 0 for success" },
  { "db_close", tv_sqlite3.db_close(opened), "SQLite's result code: 0 for success" },
} do
  local says = select(2, reference("tv_sqlite3", case[1]))
  local success = ({ ["1 for success"] = 1, ["101 when the statement is done"] = 101 })[case[3]] or 0
  expect(case[1] .. " succeeds", case[2], success)
  expect_true(case[1] .. " says what its result means", says:find(case[3], 1, true), says)
  expect_true(case[1] .. " names no other success", success == 0 or not says:find("0 for success", 1, true), says)
end

-- Every entry speaks of its own call: it names no C function, no parameter that the call lacks (one that the call
-- fixes is named with its value) and no sentence that belongs to other entries.
local index = assert(read_file(rig.build_path "docs/script-reference/README.md"))
local all, entries = {}, {}
for library in index:gmatch "%- %[(tv_[%w_]+)%]" do
  reference(library, "")
  for entry, call, says in pages[library]:gmatch "\n`tv_[%w_]+%.([%w_]+)(%(.-)`  \n([^\n]*)" do
    all[#all + 1] = { library = library, name = library .. "." .. entry, entry = entry, call = call, says = says }
    entries[library .. "." .. entry] = true
  end
end
expect_true("the pages are read", #all > 3000, #all)
local c_names, foreign_names, foreign_sentences, c_results = {}, {}, {}, {}
for _, e in ipairs(all) do
  for _, c in ipairs { "tve_", "tvc::", "TVE_C_", "qz_" } do
    if e.says:find(c, 1, true) then c_names[#c_names + 1] = e.name .. ": " .. e.says end
  end
  -- A call of `(...)` is given at the start of the description, where there is one.
  local call = e.call
  if call == "(...)" then call = e.says:match "^%b()[^.]*%." end
  local own = {}
  for word in (call or ""):gmatch "[%w_]+" do own[word] = true end
  for word in e.says:gmatch "In a script `([%w_]+)` is" do own[word] = true end
  for word in e.says:gmatch "`(%l[%l%d_]*)`" do
    if call and not own[word] and not entries[e.library .. "." .. word] then
      foreign_names[#foreign_names + 1] = e.name .. " names `" .. word .. "`"
    end
  end
  -- What the C function returns is told only where the call gives it, and a failure's value where it gives anything.
  local gives_result, gives_any = e.call:find "result", e.call:find "%->" or e.call == "(...)"
  if not gives_result and (e.says:find "[Rr]eturns %-?%d" or e.says:find "Always %-?%d" or e.says:find "and gives? %-?%d")
    or not gives_any and (e.says:find "[.;] %-?%d when" or e.says:find "^%-?%d when") then
    c_results[#c_results + 1] = e.name .. e.call .. ": " .. e.says
  end
  for _, rule in ipairs { { "What is bound is copied", "bind" }, { "getter" }, { "setter" }, { "out%-parameter" },
    { "In C," }, { "null pointer" } } do
    if e.says:find(rule[1]) and not (rule[2] and e.entry:find(rule[2])) then
      foreign_sentences[#foreign_sentences + 1] = e.name .. ": " .. e.says
    end
  end
end
expect("no entry names a C function", c_names, {})
expect("no entry names a parameter that its call lacks", foreign_names, {})
expect("no entry has a sentence of other entries", foreign_sentences, {})
expect("no entry speaks of a result that its call does not give", c_results, {})

-- An entry that the sorting parts from the neighbour of its declaration says what it does in its own words, and gives
-- what they say it answers.
for _, case in ipairs {
  { "tv_imgui", "invisible_button", "(id, width, height, flags) -> result", "answers whether it was clicked" },
  { "tv_imgui", "tab_bar_begin", "(id) -> result", "answers whether it is shown" },
  { "tv_imgui", "tab_bar_end", "()", "^Ends a row of tabs" },
  { "tv_imgui", "list_clipper_kill", "(clipper)", "^Frees a clipper" },
  { "tv_imgui", "list_box_draw", "(box, selected) -> result", "as a list box and answers the selected one" },
  { "tv_imgui", "implot_begin_plot", nil, "^Begins a plot and answers whether it is visible" },
  { "tv_imgui", "implot_draw_plotbars", nil, "as bars" },
  { "tv_utils", "do_screenshot_v6", nil, "^Reads a rectangle of the window now and leaves its file to a background" },
  { "tv_vk", "descriptorset_add_resource_texture", "(set, texture, sampler, binding, stages) -> index",
    "^Adds a texture with its sampler at `binding`, and gives its index in the set%.$" },
} do
  local call, says = reference(case[1], case[2])
  expect_true(case[2] .. " reads on its own", says:find(case[4]) and not says:find "The same", says)
  if case[3] then expect(case[2] .. " is called so", call, case[3]) end
end
