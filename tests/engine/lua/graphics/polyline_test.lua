local stage = dofile(rig.source_path("tests/engine/lua/graphics/stage.lua"))

local function drawn(line)
  tv_object.set_position(line, 0.5, 0.5, 0)
  stage.show(line)
  return stage.count(stage.white)
end

local corners = { { x = 0, y = 0, w = 1 }, { x = 10, y = 0, w = 1 }, { x = 10, y = 20, w = 1 }, { x = 0, y = 20, w = 1 } }
local function rectangle(mode)
  local line = tv_polyline.create_v2(4, mode)
  tv_polyline.set_vertices_position(line, 0, 4, corners)
  return line
end

for mode, length in pairs { [0] = 20, 40, 60, [7] = 20 } do expect("mode " .. mode, drawn(rectangle(mode)), length, 2) end

local strip = rectangle(1)
tv_polyline.set_vertex_offsets(strip, 1, 1)
expect("offsets", drawn(strip), 20, 2)
tv_polyline.set_vertex_draw_range(strip, 2, 1000)
expect("a range is cut to the vertices", drawn(strip), 10, 2)

tv_polyline.set_vertices_color(strip, 2, math.maxinteger, { "skipped", { x = 0.25, y = 0.5 } })
tv_polyline.set_vertices_color(strip, -1, 2, corners)
for i, color in ipairs { { 1, 1, 1, 1 }, { 1, 1, 1, 1 }, { 0.25, 0.5, 0, 0 }, { 0, 0, 0, 1 }, { 0, 0, 0, 0 } } do
  expect("colour " .. i, { tv_polyline.get_vertex_color(strip, i - 1) }, color)
end
tv_polyline.set_vertex_position_color(strip, 1, 1, 2, 3, 4, 5, 6, 7, 8)
expect("both at once", { { tv_polyline.get_vertex_position(strip, 1) }, { tv_polyline.get_vertex_color(strip, 1) } }, { { 1, 2, 3, 4 }, { 5, 6, 7, 8 } })
expect("a list must be a table", (pcall(tv_polyline.set_vertices_position, strip, 0, 0, 5)), false)
expect("impossible counts", { tv_polyline.create_v2(-1, 0), tv_polyline.wideline_create(-1) }, { 0, 0 })

local wide = tv_polyline.wideline_create(2)
local function add(line, x) return tv_polyline.wideline_add_point(line, x, 0, 0, 1, 1, 1, 1, 1) end
expect("points", { add(wide, 0), add(wide, 10), add(wide, 20), add(strip, 0), add(stage.camera, 0) }, { -1, 3, -1, -1, -1 })
tv_polyline.wideline_set_line_width(wide, 3)
expect("a wide line", drawn(wide), 30, 3)
tv_polyline.wideline_reset_points(wide)
expect("without points", drawn(wide), 0)
