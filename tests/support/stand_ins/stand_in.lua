-- Drives a script library against the stand-in of its outside plug-in:
--
--   dofile(rig.source_path "tests/support/stand_ins/stand_in.lua")
--   drive("FFmpeg", tv_av, {
--     -- entry, its arguments, its results, then the plug-in operations that it must call, by their position
--     { "get_duration", { 3 }, { 70 }, op(20, 3):gives(70) },
--     { "video_get_resolution", { 3 }, { 64, 48 }, op(21, 3, out(64), out(48)) },
--   })
--
-- Nodes and render targets reach the test as their ids, a renderer as "renderer", a function as "callback".

local pending = {} -- the operations that the current case has yet to see
local label

local Operation = {}
Operation.__index = Operation

--- The operation at `position` with these arguments. It returns 1 unless `gives` says otherwise.
function op(position, ...)
  return setmetatable({ position = position, arguments = table.pack(...), result = 1 }, Operation)
end

--- A string stands for a text or for the bytes of a record, and nil for null.
function Operation:gives(result)
  self.result = result
  return self
end

--- In place of an argument: a pointer through which the plug-in writes these values.
function out(...)
  local values = { ... }
  return function(pointer) rig.write(pointer.address, string.pack(pointer.format:rep(#values), table.unpack(values))) end
end

--- In place of an argument: a pointer to a record of this string.pack format, which holds these values.
function record(format, ...)
  local values = { ... }
  return function(pointer, what)
    local found = { string.unpack(format, rig.read(pointer.address, string.packsize(format))) }
    expect(what, { table.unpack(found, 1, #values) }, values)
  end
end

--- In place of an argument: a pointer to these numbers, or to the nodes with these ids.
function array(...)
  local values = { ... }
  return function(pointer, what)
    if pointer.format ~= "node" then return record(pointer.format:rep(#values), table.unpack(values))(pointer, what) end
    for i, id in ipairs(values) do expect(what, rig.node_id_at(pointer.address, i - 1), id) end
  end
end

--- In place of an argument: anything but null. Any other function is called with the argument, too.
function some(value, what) expect_true(what .. " is null", value ~= nil) end

function rig.on_plugin_call(name, position, ...)
  if not label then return end
  local wanted, arguments = table.remove(pending, 1), table.pack(...)
  if not expect(label .. ": operation of " .. name, position, wanted and wanted.position) then return end
  expect(label .. ": number of arguments", arguments.n, wanted.arguments.n)
  for i = 1, wanted.arguments.n do
    local what, argument = ("%s: argument %d of operation %d"):format(label, i, position), wanted.arguments[i]
    if type(argument) == "function" then argument(arguments[i], what) else expect(what, arguments[i], argument) end
  end
  return wanted.result
end

--- Calls an entry, expects it to call exactly these operations, and returns its results.
function call(library, entry, arguments, ...)
  label, pending = entry, { ... }
  local results = { library[entry](table.unpack(arguments, 1, arguments.n or #arguments)) }
  expect(entry .. ": operations that were not called", #pending, 0)
  label = nil
  return table.unpack(results)
end

--- Makes the stand-in the file of its plug-in. The engine loads it at the next entry that loads on demand.
function install(name) rig.register_plugin(name, rig.build_path("tests/support/stand_ins/" .. name .. ".so")) end

--- Runs cases as shown above.
function check(library, cases)
  for _, case in ipairs(cases) do
    expect(case[1], { call(library, case[1], case[2], table.unpack(case, 4)) }, case[3])
  end
end

--- Runs the cases without the plug-in, when each result must be 0 or empty unless the case lists others as `absent`,
--- and the log must say once that it is missing. Then installs the stand-in and checks them.
function drive(name, library, cases)
  for _, case in ipairs(cases) do
    local nothing = {}
    for i, result in ipairs(case[3]) do nothing[i] = type(result) == "string" and "" or 0 end
    expect(case[1] .. " without the plug-in", { call(library, case[1], case[2]) }, case.absent or nothing)
  end
  expect_log("The " .. name .. " plugin is not available", 1)
  install(name)
  check(library, cases)
end

--- The case of an entry that hands its arguments to one operation as they are, and has no results. A boolean is
--- given to the entry as 1 or 0.
function forwards(entry, position, ...)
  local arguments = {}
  for i, value in ipairs { ... } do arguments[i] = value == true and 1 or value == false and 0 or value end
  return { entry, arguments, {}, op(position, ...) }
end
