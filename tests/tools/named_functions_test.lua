-- Every `tv_library.function` that README.md, docs/ and the examples name is one that a script can call.
local lfs = require "lfs"

local function add_files(folder, paths)
  for name in lfs.dir(folder) do
    local path = folder .. "/" .. name
    if name:sub(1, 1) == "." then
    elseif lfs.attributes(path, "mode") == "directory" then
      add_files(path, paths)
    elseif name:find "%.md$" or name:find "%.lua$" or name:find "%.xml$" then
      paths[#paths + 1] = path
    end
  end
  return paths
end

local root = rig.source_path("")
local paths = add_files(root .. "examples", add_files(root .. "docs", { root .. "README.md" }))
local named = 0
for _, path in ipairs(paths) do
  local text = assert(read_file(path))
  for library, entry in text:gmatch "%f[%w_](tv_[%w_]+)%.([%a_][%w_]*)" do
    named = named + 1
    local functions, found = rawget(_G, library), false
    for name, value in pairs(type(functions) == "table" and functions or {}) do
      -- A name that ends with "_" stands for the family of functions that begin so ("tv_utils.twbar_…").
      found = found or (type(value) == "function" and (name == entry or entry:find "_$" and name:sub(1, #entry) == entry))
    end
    expect_true(path:sub(#root + 1) .. " names " .. library .. "." .. entry .. ", which a script can call", found)
  end
end
expect_true("the documents name functions", named > 100, named)
