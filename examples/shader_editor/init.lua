-- A file of this demo, whether it was started from its folder or packed.
local function read_text(name)
  local buffer, size = tv_utils.zip_buffer_create("", name)
  if size == 0 then buffer, size = tv_utils.file_buffer_create(tv_utils.get_demo_dir() .. name) end
  local text = tv_utils.buffer_read_string(buffer, 0, size)
  tv_utils.buffer_kill(buffer)
  return text
end

backdrop_program = tv_node.getid("backdrop")
ring_program = tv_node.getid("ring")
backdrop = tv_mesh.create_quad(2, 2)
ring = tv_mesh.create_torus(1.3, 0.3, 64)
tv_object.set_position(ring, 1.7, 0, -1.2)
tv_object.set_euler_angles(ring, 25, 0, 20)

camera = tv_camera.create_persp(40, 1, 0.1, 100)
tv_camera.set_position(camera, 4, 3, 7)
tv_camera.set_lookat(camera, 0, 0, 0)

tv_imgui.init_v2("") -- An empty name keeps no settings file.
editor = tv_imgui.color_text_editor_create()
tv_imgui.color_text_editor_set_language(editor, "glsl")
tv_imgui.color_text_editor_set_property_bool(editor, "whitespaces", 0)
tv_imgui.color_text_editor_set_text(editor, read_text("backdrop.frag"))
graph.place_nodes()

compile_at = nil -- When the typing will have paused for long enough.
compiles = true
operation, in_world = "translate", 1

tv_renderer.set_vsync(1)
tv_renderer.enable_state("GL_MULTISAMPLE")  -- uses the samples that main.xml asks for
