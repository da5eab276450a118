-- The GL state that an overlay (the UI, vector drawing) changes while it draws, and must put back.
local NAMES = {
  0x0BE2, 0x0B44, 0x0B71, 0x0C11, 0x0B90, -- blending, culling, depth, scissor and stencil tests
  0x80C9, 0x80C8, 0x8009, 0x0B40, -- blend factors and equation, polygon mode
  0x0C10, 0x0BA2, -- scissor box, viewport
  0x8B8D, 0x84E0, 0x8069, 0x8894, -- program, active unit, its 2D texture, array buffer
}
return function()
  local values = {}
  for i, name in ipairs(NAMES) do values[i] = { tv_renderer.gl_get_integerv_4i(name) } end
  return values
end
