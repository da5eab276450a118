-- window: width="320" height="320"
-- Dear ImGui ends the process on misuse. This calls the library's entries in random order with hostile arguments,
-- under a restless mouse, and must live to draw a last frame.
local ui = tv_imgui
local user = dofile(rig.source_path("tests/support/script_rig/ui_user.lua"))
local FRAMES = tonumber(os.getenv("MISUSE_FRAMES")) or 100
math.randomseed(tonumber(os.getenv("MISUSE_SEED")) or 1)

-- Left out: what opens a browser, writes a file, or shows windows whose buttons do such things.
local function is_tame(name) return not (name:find("url") or name:find("^init") or name:find("^show_") or name:find("_file$") and name:find("write") or name:find("clipboard")) end

local names, openers = {}, {}
for name in pairs(ui) do
  if is_tame(name) and name ~= "terminate" and not name:find("^frame_") then names[#names + 1] = name end
end
table.sort(names)
for _, name in ipairs(names) do
  if name:find("begin") or name:find("^tree_node") or name:find("^table_") or name:find("^popup_") then openers[#openers + 1] = name end
end

local function pick(list) return list[math.random(#list)] end
local TEXTS = {"", "a", "b", "c", "##", "%s%n", "%.2f", "a###b", ("long "):rep(80), "brisel_waves"}
local NUMBERS = {0, 0, 1, 1, 2, 3, -1, 7, 30, 100, 200, 0.5, -1e30, 1e30, 0 / 0, 1 / 0, 2147483647, -2147483648}
local ids = {}

local function number()
  local kind = math.random(8)
  return kind == 1 and math.random(0, 1 << 31) or kind == 2 and 1 << math.random(0, 30) or pick(NUMBERS)
end

local function call(name)
  local arguments = {}
  for i = 1, 20 do arguments[i] = math.random(12) == 1 and pick(TEXTS) or number() end
  local kind = math.random(10)
  if kind <= 5 then arguments[1] = pick(TEXTS) elseif kind <= 7 then arguments[1] = pick(ids) elseif kind == 8 then arguments[1] = nil end
  -- Sizes that are merely large would only make this slow.
  if name:find("create") or name:find("resize") or name:find("input_text") then
    for i = 1, 3 do
      if math.type(arguments[i]) == "integer" and arguments[i] > 300 then arguments[i] = 300 end
    end
  end
  if os.getenv("MISUSE_TRACE") then io.stderr:write(name, "(", tostring(arguments[1]), ", ", table.concat(arguments, ", ", 2, 9), ")\n") end
  ui[name](table.unpack(arguments, 1, 20))
end

for frame = 1, FRAMES do
  if frame % 50 == 1 then
    ui.terminate()
    for _, name in ipairs(names) do call(name) end
    ui.terminate()
    ui.init_v2("")
    ids = {ui.plot_create("plot"), ui.plot2_create(9, 2), ui.implot_create_dataplot(5), ui.list_clipper_create(), (ui.list_clipper_create())}
    ids[#ids + 1] = ui.color_text_editor_create()
    ids[#ids + 1] = ui.memory_editor_create(300)
    ui.combo_box_add_item(ui.combo_box_create("box"), "item")
    ui.plotline_create("line", 9)
    ui.plot_add_item(ids[1], "item", 0)
  end
  for _ = 1, 5 do call(pick(names)) end
  ui.frame_begin_v2(320, 320, math.random(320), math.random(320), math.random(0, 1), math.random(4) == 1, math.random(-1, 1), 0)
  ui.window_begin("screen", 320, 320, 0, 0, 1024, 0, 0)
  rig.ui_character(math.random(32, 126))
  for _ = 1, 300 do call(pick(math.random(4) == 1 and openers or names)) end
  if frame % 2 == 0 then ui.frame_end() end
  next_frame()
end

ui.terminate()
ui.init_v2("")
user.show(function() ui.add_rect_to_drawlist(10, 10, 50, 50, 0, 255, 0, 255, 0, 1, 1) end)
expect_pixel("the UI still draws", 30, 290, {0, 255, 0})
