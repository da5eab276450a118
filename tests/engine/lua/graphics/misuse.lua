-- Calls a library's entries with arguments that name nothing or are out of range:
--   local misuse = dofile(rig.source_path "tests/engine/lua/graphics/misuse.lua")
-- MISUSE_TRACE=1 in the environment writes each call's name and first argument.

local misuse = {}

-- Integer arguments keep their low 32 bits, so the huge ones here are no multiples of 2^32. A number that is no
-- integer reads as 0, a valid offset, so it is only given where no object can be harmed.
misuse.out_of_range = { -1, -(1 << 31), (1 << 31) - 1, (1 << 40) - 1, -(1 << 62) - 1 }
misuse.numbers = { 1e30, -1e30, 0 / 0, table.unpack(misuse.out_of_range) }

--- Calls an entry under pcall: a Lua error for an argument is fine, only the process matters.
function misuse.try(library, name, ...)
  if os.getenv("MISUSE_TRACE") then io.stderr:write(name, "(", tostring((...)), ")\n") end
  pcall(library[name], ...)
  -- Releasing the window's context is what this entry is for.
  if name == "bind_render_window" then tv_renderer.bind_render_window(1) end
end

--- The names of a library's entries but the marker, sorted.
function misuse.names_of(library)
  local names = {}
  for name in pairs(library) do
    if not name:find("^_") then names[#names + 1] = name end
  end
  table.sort(names)
  return names
end

--- `value` `count` times.
function misuse.rows(value, count)
  local list = {}
  for i = 1, count do list[i] = value end
  return table.unpack(list)
end

--- Calls every entry with no arguments, with each of `ids` in every place, with each number in every place, and
--- with texts and nils. `is_slow(library, name, number)` leaves out calls that would only take long.
function misuse.call_everything(libraries, ids, is_slow)
  for _, library in ipairs(libraries) do
    for _, name in ipairs(misuse.names_of(library)) do
      misuse.try(library, name)
      for _, id in ipairs(ids) do
        -- Creators read an id as a size too.
        if type(id) ~= "number" or not is_slow(library, name, id) then misuse.try(library, name, id, misuse.rows(id, 11)) end
      end
      for _, number in ipairs(misuse.numbers) do
        if not is_slow(library, name, number) then misuse.try(library, name, misuse.rows(number, 12)) end
      end
      misuse.try(library, name, "text", nil, "text", nil, -1, -1)
    end
  end
end

--- Puts back the window's states that the calls may have changed, in a window of 64 by 64 pixels, `target` being a
--- render target that was bound.
function misuse.restore_states(target)
  local r = tv_renderer
  tv_render_target.unbind(target)
  r.set_viewport(0, 0, 64, 64)
  r.set_scissor_state(0)
  r.set_color_mask(1, 1, 1, 1)
  r.blending_off()
  r.solid()
  r.rasterizer_set_cull_state(0)
  r.rasterizer_apply_states()
  r.set_depth_test_state(0)
end

return misuse
