-- Runs one Lua test file inside a real window of the engine, and gives it the functions below as globals.
--
-- The file runs from top to bottom inside FRAME scripts, and `next_frame()` lets the engine finish the frame and
-- begin another. A failed expectation is reported with its file, line and values, and the file goes on.
--
-- Comments in the file set the scene up:
--   -- window: width="250" gl_version_major="4" renderer_type="Vulkan2"     attributes of the window element
--   -- scene: <texture name="t" filename="t.png"/>                          further elements
--
-- The table `rig` has what needs the test program (see main.cpp).

rig = assert(package.loadlib("", "luaopen_rig"))()

local function show(value)
  if type(value) == "string" then return ("%q"):format(value) end
  if type(value) ~= "table" then return tostring(value) end
  local items = {}
  for i, item in ipairs(value) do items[i] = show(item) end
  return "{" .. table.concat(items, ", ") .. "}"
end

local function same(actual, expected, tolerance)
  if type(actual) == "number" and type(expected) == "number" then
    return actual == expected or math.abs(actual - expected) <= tolerance
  end
  if type(actual) ~= "table" or type(expected) ~= "table" then return actual == expected end
  for i = 1, math.max(#actual, #expected) do
    if not same(actual[i], expected[i], tolerance) then return false end
  end
  return true
end

local checks, failures = 0, 0

local function judge(passed, describe)
  checks = checks + 1
  if passed then return true end
  failures = failures + 1
  local places = {}
  for level = 2, math.huge do
    local call = debug.getinfo(level, "Sl")
    if not call then break end
    if call.source == "@" .. rig.file then places[#places + 1] = call.currentline end
  end
  io.stderr:write(rig.file, ":", table.concat(places, " from line "), ": ", describe(), "\n")
  return false
end

--- Compares numbers (within `tolerance`, 1e-5 by default), other values, or lists of them.
function expect(what, actual, expected, tolerance)
  return judge(same(actual, expected, tolerance or 1e-5), function()
    return ("%s: got %s, expected %s"):format(what, show(actual), show(expected))
  end)
end

--- Fails for false and nil. `detail` is shown then.
function expect_true(what, condition, detail)
  return judge(condition, function() return what .. (detail ~= nil and ": " .. show(detail) or "") end)
end

--- Compares the pixel at (x, y) from the bottom left with {r, g, b} or {r, g, b, a}, bytes, within 2 by default.
function expect_pixel(what, x, y, color, tolerance)
  return expect(what, {table.unpack({rig.pixel(x, y)}, 1, #color)}, color, tolerance or 2)
end

--- Expects `count` lines (by default, at least one) with `text` in the log since it was last cleared.
function expect_log(text, count)
  local found = rig.count_log(text)
  return judge(count and found == count or not count and found > 0, function()
    return ("%d log lines have %s, expected %s"):format(found, show(text), count or "some")
  end)
end

function next_frame(count)
  for _ = 1, count or 1 do coroutine.yield() end
end

--- Writes a file into the test's scratch folder, which is also the demo's folder, and returns its path.
function write_file(name, contents)
  local file <close> = assert(io.open(rig.scratch .. name, "wb"))
  file:write(contents)
  return rig.scratch .. name
end

--- The bytes of a file, or nil.
function read_file(path)
  local file <close> = io.open(path, "rb")
  return file and file:read("a")
end

local test = coroutine.create(function() assert(loadfile(rig.file))() end)

function rig.on_plugin_call() end -- replaced by tests/support/stand_ins/stand_in.lua

function rig.step()
  local ok, problem = coroutine.resume(test)
  if not ok then
    io.stderr:write(debug.traceback(test, problem), "\n")
  elseif coroutine.status(test) ~= "dead" then
    return
  end
  print(("%d checks, %d failed"):format(checks, failures))
  rig.finish(ok and checks > 0 and failures == 0)
end
