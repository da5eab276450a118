local stage = dofile(rig.source_path("tests/engine/lua/graphics/stage.lua"))

local parent, child, grandchild = tv_object.create(), stage.square(4, stage.red, 10, 0), stage.square(2, stage.green, 0, 10)
tv_node.add_child(parent, child)
tv_node.add_child(child, grandchild)

do -- Names
  tv_node.set_name(child, "wheel")
  expect("a name finds its node and back", { tv_node.getid("wheel"), tv_node.get_name(child) }, { child, "wheel" })
  tv_node.set_name(child, ("x"):rep(300))
  tv_node.set_name(child)
  expect("a long name is cut, and none changes nothing", tv_node.get_name(child), ("x"):rep(127))
  expect("no such node", { tv_node.getid("wheel"), tv_node.getid({}), tv_node.get_name(-1) }, { 0, 0, "" })
end

do -- Children
  tv_node.add_child(grandchild, parent)
  tv_node.add_child(child, child)
  expect("cycles are refused", { tv_node.get_num_children(grandchild), tv_node.get_num_children(child) }, { 0, 1 })
  expect("by index", { tv_node.get_child_by_index(parent, 0), tv_node.get_child_by_index(parent, 1),
                       tv_node.get_child_by_index(parent, -1) }, { child, -1, -1 })
end

local function drawn()
  stage.show(parent)
  return { stage.count(stage.red), stage.count(stage.green) }
end

do -- Render states
  expect("the whole tree is drawn", drawn(), { 16, 4 })
  stage.expect_at("a child moves with its parent", 10, 10, stage.green)
  tv_node.set_render_state(child, 0, 0)
  expect("a hidden node's child is still drawn", drawn(), { 0, 4 })
  tv_node.set_render_state(parent, 0, 1)
  expect("hidden recursively", { drawn(), tv_node.get_render_state(grandchild) }, { { 0, 0 }, 0 })
  tv_node.set_render_state(parent, 1, 1)
  tv_node.set_children_render_state(child, 0, 0)
  expect("children hidden", { drawn(), tv_node.get_children_render_state(child) }, { { 16, 0 }, 0 })
  tv_node.set_children_render_state(child, 1, 0)
  tv_node.remove_child(child, grandchild)
  expect("a removed child", drawn(), { 16, 0 })
end

do -- Killing
  local pointer = tv_node.getptr(grandchild)
  tv_object.set_position_ptr(pointer, 1, 2, 3)
  expect("a pointer reaches its object", { tv_object.get_position(grandchild) }, { 1, 2, 3 })
  tv_node.kill(grandchild)
  tv_node.kill(grandchild)
  tv_object.set_position_ptr(pointer, 4, 5, 6)
  expect("a killed pointer", { tv_object.get_position_ptr(pointer) }, { 0, 0, 0 })
  next_frame()
  expect("a killed id", { tv_object.get_num_vertices(grandchild), tv_node.get_name(grandchild) }, { 0, "" })

  tv_node.kill(parent)
  expect("a child outlives its parent", tv_object.get_num_vertices(child), 4)
end

for _, case in ipairs {
  { "nil" }, { "a material", tv_node.getptr(tv_material.create()) }, { "a file", io.stdout },
  { "a camera", tv_node.getptr(stage.camera) },
} do
  tv_mesh.build_ptr(case[2])
  expect(case[1] .. " is no mesh pointer", { tv_mesh.get_vertex_position_ptr(case[2], 0) }, { 0, 0, 0, 0 })
end
