local light, other = tv_light.create(1), tv_light.create(2)

for i, color in ipairs { "ambient", "diffuse", "specular" } do
  local set, get = tv_light["set_" .. color], tv_light["get_" .. color]
  local untouched = { get(other) }
  set(light, 0.125 * i, 0.25, 0.5, 1)
  expect(color, { get(light) }, { 0.125 * i, 0.25, 0.5, 1 })
  expect(color .. " of another light", { get(other) }, untouched)
  expect(color .. " of an unknown id", { get(other + 1000) }, { 0, 0, 0, 0 })
end
