-- Runs once. Its globals are those of the other scripts too.
program = tv_node.getid("sunset")
quad = tv_mesh.create_quad(2, 2) -- from -1 to 1, which is the whole window
tv_renderer.set_depth_test_state(0)
