local VERTEX_BYTES, GROUP_SIZE = 64, 256
local BLEND_ONE = 1
PARTICLES = 512 * GROUP_SIZE

flow_program, spark_program = tv_node.getid("flow"), tv_node.getid("sparks")
camera = tv_camera.create_persp(40, 16 / 9, 0.1, 100)

local buffer = tv_gpu_buffer.create("SHADER_STORAGE", "GL_DYNAMIC_COPY", PARTICLES * VERTEX_BYTES, "")
pool = tv_vertex_pool.create(PARTICLES)
tv_vertex_pool.set_vertex_source(pool, buffer)

--- Moves every particle on by `seconds`, after giving it a first place when `scatter` is 1.
function simulate(seconds, scatter)
  tv_gpu_buffer.bind_base(buffer, 0)
  tv_gpu_program.bind(flow_program)
  tv_gpu_program.uniform1f(flow_program, "seconds", seconds)
  tv_gpu_program.uniform1i(flow_program, "scatter", scatter)
  tv_gpu_program.run_compute(flow_program, PARTICLES // GROUP_SIZE, 1, 1)
  tv_renderer.memory_barrier("GL_VERTEX_ATTRIB_ARRAY_BARRIER_BIT GL_SHADER_STORAGE_BARRIER_BIT")
end
simulate(0, 1)

-- The light of the particles adds up, so their order does not matter.
tv_renderer.set_depth_test_state(0)
tv_renderer.set_blending_state(1)
tv_renderer.set_blending_factors(BLEND_ONE, BLEND_ONE)
tv_renderer.enable_state("GL_PROGRAM_POINT_SIZE")
