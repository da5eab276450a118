local stage = dofile(rig.source_path("tests/engine/lua/graphics/stage.lua"))

local colors = { stage.red, stage.green, stage.blue, stage.white, { 255, 255, 0 }, { 0, 255, 255 } }
local function create(folder, absolute)
  local arguments = { [7] = absolute, [8] = 1 }
  for face, color in ipairs(colors) do arguments[face] = folder .. stage.image(face .. ".ppm", color) end
  return tv_skybox.create(table.unpack(arguments, 1, 8))
end

expect("faces that do not load", { create("/nowhere/", 1), tv_skybox.create() }, { -1, -1 })
-- A relative name is the demo's file, flagged absolute or not, as it is in a packed demo.
expect("relative names flagged absolute", create("", 1) > 0, true)

local camera = tv_camera.create_perspective(5, 5, 5, 0, 0, 0)
for _, skybox in ipairs { create("", 0), create(rig.scratch, 1) } do
  tv_skybox.resize(skybox, 64, 64)
  for face, color in ipairs(colors) do
    tv_camera.set_orientation_cubemap(camera, face - 1)
    stage.clear()
    tv_camera.bind(camera)
    tv_object.render(skybox)
    stage.expect_at("face " .. face, 0, 0, color)
  end
end
