-- A node graph. The editor only draws it and reports what the user did: the graph itself is these two tables.
local ui = tv_imgui
local FILLED_CIRCLE, WIPER_DOT, NO_TITLE, BOTTOM_RIGHT = 1, 16, 1, 1

-- A node's id is its place here. Its output is pin 10 * id, and its inputs are the pins that follow.
local nodes = {
  {title = "Clock", x = 20, y = 15, inputs = {}, compute = function() return tv_utils.get_elapsed_time() / 2 end},
  {title = "Dial", x = 20, y = 132, inputs = {}, dial = 0.55},
  {title = "Wave", x = 150, y = 72, inputs = {"angle"}, compute = function(angle) return 0.5 + 0.5 * math.sin(angle) end},
  {title = "Backdrop", x = 300, y = 30, inputs = {"phase", "zoom", "hue"}},
}
local BACKDROP = 4
-- For each linked input, the output that feeds it. The input's pin also serves as the link's id.
local links = {[31] = 10, [41] = 10, [42] = 30, [43] = 20}

local function value_at(input, depth)
  local id = links[input] and links[input] // 10
  if not id or depth > #nodes then return 0 end
  return nodes[id].dial or nodes[id].compute(value_at(10 * id + 1, depth + 1))
end

local function show_node(id, node)
  ui.imnodes_begin_node(id)
  ui.imnodes_begin_node_title_bar()
  ui.text(node.title)
  ui.imnodes_end_node_title_bar()
  for i, name in ipairs(node.inputs) do
    ui.imnodes_begin_input_attribute(10 * id + i, FILLED_CIRCLE)
    ui.text(name)
    ui.imnodes_end_input_attribute()
  end
  if id ~= BACKDROP then
    ui.imnodes_begin_output_attribute(10 * id, FILLED_CIRCLE)
    if node.dial then
      node.dial = ui.knob("dial", node.dial, 0, 1, 0, "%.2f", WIPER_DOT, 44, NO_TITLE, 0)
    else
      ui.text(("%7.2f"):format(node.compute(value_at(10 * id + 1, 0))))
    end
    ui.imnodes_end_output_attribute()
  end
  ui.imnodes_end_node()
end

graph = {}

function graph.place_nodes()
  for id, node in ipairs(nodes) do ui.imnodes_set_node_grid_space_pos(id, node.x, node.y) end
end

function graph.show()
  ui.imnodes_begin_node_editor()
  for id, node in ipairs(nodes) do show_node(id, node) end
  for input, output in pairs(links) do ui.imnodes_link(input, output, input) end
  ui.imnodes_minimap(0.22, BOTTOM_RIGHT)
  ui.imnodes_end_node_editor()

  local created, output, input = ui.imnodes_is_link_created()
  if created == 1 then links[input] = output end
  local destroyed, link = ui.imnodes_is_link_destroyed()
  if destroyed == 1 then links[link] = nil end
end

function graph.set_uniforms(program)
  for i, name in ipairs(nodes[BACKDROP].inputs) do
    tv_gpu_program.uniform1f(program, name, value_at(10 * BACKDROP + i, 0))
  end
end
