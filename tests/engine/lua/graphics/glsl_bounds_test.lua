-- GLSL texts that ask a driver for more than it can give in a few hundred bytes: each is refused before the driver
-- sees it, with one line, on every way that a text reaches the driver, and the run goes on.
local shaders = dofile(rig.source_path "tests/engine/lua/graphics/shaders.lua")
local p = tv_gpu_program

local function pixel(declarations, value) return shaders.pixel(value, declarations) end

local function chain(depth, calls)
  local lines = { "float f0(float x) { return x * 1.5; }" }
  for i = 1, depth do
    local sum = {}
    for call = 1, calls do sum[call] = ("f%d(x * %d.0)"):format(i - 1, call) end
    lines[#lines + 1] = ("float f%d(float x) { return %s; }"):format(i, table.concat(sum, " + "))
  end
  return pixel(table.concat(lines, "\n"), ("vec4(f%d(gl_FragCoord.x))"):format(depth))
end

local function loops(depth)
  local heads = {}
  for i = 1, depth do heads[i] = ("for (int i%d = 0; i%d < 2; i%d++) {"):format(i, i, i) end
  return pixel("float count() { float t = 0.0;\n" .. table.concat(heads, "\n") .. " t += 1.0; " .. ("}"):rep(depth)
    .. " return t; }", "vec4(count())")
end

local function macros(depth)
  local lines = { "#define M0 gl_FragCoord.x" }
  for i = 1, depth do lines[#lines + 1] = ("#define M%d (M%d + M%d)"):format(i, i - 1, i - 1) end
  return pixel(table.concat(lines, "\n"), ("vec4(M%d)"):format(depth))
end

local CALLS, NESTING = "the text is refused for its calls: ", "the text is refused for its nesting: "
local cases = {
  { "doubling_16", chain(16, 2), CALLS .. "followed call by call from its entry points, its functions come to " },
  { "doubling_32", chain(32, 2), CALLS .. "followed call by call" },
  { "chain_10000", chain(10000, 1), CALLS .. "a chain of its calls runs 10002 functions deep, and 1024 is the most taken" },
  { "swizzles", pixel("", "gl_FragCoord" .. (".wzyx"):rep(100000)), NESTING .. "its expressions and blocks may nest 100003 deep, and 1024 is the most taken" },
  { "local_array", pixel("float big() { float a[10000000]; a[int(gl_FragCoord.x)] = 1.0; return a[3]; }", "vec4(big())"),
    "the text is refused for its variables: the bytes of the Pixel shader's private and function variables is 40000000, "
    .. "and the most taken is 65536" },
  { "loops_200", loops(200), NESTING .. "its function count nests its loops and switches 200 deep, and 16 is the most taken" },
  { "loops_20", loops(20), NESTING .. "its function count nests its loops and switches 20 deep, and 16 is the most taken" },
  { "macros_20", macros(20), "the text is refused for its macros: expanded, they come to " },
}

local function started() return tv_utils.get_elapsed_time() end

-- A whole program from texts, and from files.
for _, case in ipairs(cases) do
  local name, text, refusal = table.unpack(case)
  rig.clear_log()
  local from = started()
  expect(name .. " from a text", p.create_v2(name, shaders.vertex, text), 0)
  expect_log(("GPU program %s - Pixel shader text refused - %s"):format(name, refusal), 1)
  local file = write_file(name .. ".frag", text)
  expect(name .. " from a file", p.create_from_shader_files(name, write_file("a.vert", shaders.vertex), file), 0)
  expect_log(("GPU program %s - Pixel shader text %s refused - %s"):format(name, file, refusal), 1)
  local zip = shaders.zip(name .. ".zip", "a.vert " .. name .. ".frag")
  expect(name .. " from an archive", p.create_from_zip_file(zip, name, "a.vert", name .. ".frag"), 0)
  expect_log(("GPU program %s - Pixel shader text %s.frag refused - %s"):format(name, name, refusal), 1)
  expect_true(name .. " is refused at once", started() - from < 10, started() - from)
end

-- A stage at a time, and a live-coded update of a program that draws.
local live = p.create_v2("live", shaders.vertex, shaders.pixel "vec4(0, 1, 0, 1)")
expect_true("an ordinary program", live > 0)
for _, case in ipairs(cases) do
  local name, text, refusal = table.unpack(case)
  rig.clear_log()
  local empty = p.create_empty(name)
  local block = tv_utils.buffer_create(#text + 1)
  tv_utils.buffer_write_string(block, 0, text, #text)
  expect(name .. " added from a buffer", p.add_shader_from_buffer(empty, block, #text, 1), 0)
  tv_utils.buffer_kill(block)
  expect_log(("GPU program %s - Pixel shader text refused - %s"):format(name, refusal), 1)
  local file = write_file(name .. ".frag", text)
  expect(name .. " added from a file", p.add_shader_from_file(empty, file, "", "", 1), 0)
  expect_log(("GPU program %s - Pixel shader text %s refused - %s"):format(name, file, refusal), 1)
  expect(name .. " live-coded", p.update_shader_from_memory(live, text, "pixel"), 0)
  expect_log("GPU program live - Pixel shader text refused - " .. refusal, 1)
  expect_log("refused - " .. refusal, 3)
  expect_true(name .. ": the stage's log", p.get_shader_info_log(live, "pixel"):find(refusal, 1, true))
end
next_frame()
tv_renderer.clear_color_buffer(0, 0, 0, 1)
shaders.fill(live)
expect_pixel("the last good text draws", 32, 32, { 0, 255, 0 })

-- What a driver compiles in a moment passes: calls, loops and macros of a few levels.
for name, text in pairs {
  doubling_8 = chain(8, 2),
  loops_6 = loops(6),
  macros_8 = macros(8),
} do
  expect_true(name .. " compiles", p.create_v2(name, shaders.vertex, text) > 0)
end
