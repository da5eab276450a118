-- Sits in front of tv_imgui with a mouse and a keyboard; each gesture makes as many frames as it takes.
--
--   local user = dofile(rig.source_path("tests/support/script_rig/ui_user.lua"))
--   user.show(function() pressed = tv_imgui.button("Go", 0, 0); at = user.in_item() end)
--   user.click(at)

local ui = tv_imgui
local user = {contents = function() end}
local mouse, down = {-1, -1}, {false, false}

ui.init_v2("")

--- Draws `user.contents` in a bare window that fills the screen. The last frame stays there for `rig.pixel`.
function user.frames(count)
  local BARE = 1 | 2 | 4 | 8192 -- No title bar, fixed size and place, behind all others.
  for _ = 1, count or 1 do
    next_frame()
    local width, height = tv_window.getsize(0)
    tv_renderer.clear_color_depth_buffers(0, 0, 0, 1, 1)
    ui.frame_begin(width, height, mouse[1], mouse[2], down[1], down[2], 0)
    ui.window_begin("screen", width, height, 0, 0, BARE, 0, 0)
    user.contents()
    ui.window_end()
    ui.frame_end()
    ui.frame_render()
  end
end

--- Sets the contents and lets their layout settle.
function user.show(contents)
  user.contents = contents
  user.frames(3)
end

--- From within the contents: the point at fractions of the last item's width and height.
function user.in_item(x, y)
  local left, top, right, bottom = ui.get_item_rect()
  return {math.floor(left + (right - left) * (x or 0.5)), math.floor(top + (bottom - top) * (y or 0.5))}
end

function user.move_to(point)
  mouse = point
  user.frames(2)
end

--- `button` is 1 for the left one, which is the default, or 2 for the right.
function user.drag(from, to, button)
  for _, step in ipairs {{from, true}, {to, false}} do
    user.move_to(step[1])
    down[button or 1] = step[2]
    user.frames(2)
  end
end

function user.click(point, button) user.drag(point, point, button) end

function user.type(text)
  for _, code in utf8.codes(text) do rig.ui_character(code) end
  user.frames()
end

--- Takes the key codes of tv_input.
function user.press(key, modifier)
  for _, event in ipairs {{modifier, 1}, {key, 1}, {key, 0}, {modifier, 0}} do rig.ui_key(event[1], event[2]) end
  user.frames(2)
end

return user
