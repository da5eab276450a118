#include "engine/host_api/gpu_buffer.h"
#include "engine/lua/binder.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

constexpr luaL_Reg kEntries[] = {
    {"atomic_counter_set_value", in_window<tve_gpu_buffer_atomic_counter_set_value>},
    {"atomic_counter_get_value", in_window<tve_gpu_buffer_atomic_counter_get_value, preset<-1>>},
    {"bind", in_window<tve_gpu_buffer_bind>},
    {"bind_base", in_window<tve_gpu_buffer_bind_base>},
    {"bind_range", in_window<tve_gpu_buffer_bind_range, sizes<4, 5>>},
    {"create", in_window<tve_gpu_buffer_create, sizes<5>>},
    {"create_from_uniform_block", in_window<tve_gpu_buffer_create_uniform>},
    {"map", in_window<tve_gpu_buffer_map, result>},
    {"map_range", in_window<tve_gpu_buffer_map_range, result>},
    {"set_matrix4x4", in_window<tve_gpu_buffer_set_matrix4x4>},
    {"set_value_4x4f", in_window<tve_gpu_buffer_set_value_4x4f, param<4, Ins<16>>>},
    {"set_value_1ui", in_window<tve_gpu_buffer_set_value_1ui, param<3, Int>>},
    {"set_value_1ui64_bindless_texture", in_window<tve_gpu_buffer_set_value_1ui64_bindless_texture>},
    {"set_value_1f", in_window<tve_gpu_buffer_set_value_1f>},
    {"set_value_2f", in_window<tve_gpu_buffer_set_value_2f>},
    {"set_value_3f", in_window<tve_gpu_buffer_set_value_3f>},
    {"set_value_4f", in_window<tve_gpu_buffer_set_value_4f>},
    {"set_value_4f_v2", in_window<tve_gpu_buffer_set_value_4f_v2>},
    {"get_value_1f", in_window<tve_gpu_buffer_get_value_1f>},
    {"get_value_2f", in_window<tve_gpu_buffer_get_value_2f>},
    {"get_value_3f", in_window<tve_gpu_buffer_get_value_3f>},
    {"get_value_4f", in_window<tve_gpu_buffer_get_value_4f>},
    {"sub_data_read_1f", in_window<tve_gpu_buffer_sub_data_read_1f>},
    {"sub_data_read_2f", in_window<tve_gpu_buffer_sub_data_read_2f, param<4, Outs<2>>>},
    {"sub_data_read_3f", in_window<tve_gpu_buffer_sub_data_read_3f, param<4, Outs<3>>>},
    {"sub_data_read_4f", in_window<tve_gpu_buffer_sub_data_read_4f, param<4, Outs<4>>>},
    {"sub_data_read_1ui", in_window<tve_gpu_buffer_sub_data_read_1ui>},
    {"sub_data_write_1ui", in_window<tve_gpu_buffer_sub_data_write_1ui, param<4, Ins<1>>>},
    {"sub_data_write_1f", in_window<tve_gpu_buffer_sub_data_write_1f, param<4, Ins<1>>>},
    {"sub_data_write_2f", in_window<tve_gpu_buffer_sub_data_write_2f, param<4, Ins<2>>>},
    {"sub_data_write_3f", in_window<tve_gpu_buffer_sub_data_write_3f, param<4, Ins<3>>>},
    {"sub_data_write_4f", in_window<tve_gpu_buffer_sub_data_write_4f, param<4, Ins<4>>>},
    {"unbind", in_window<tve_gpu_buffer_unbind>},
    {"unmap", in_window<tve_gpu_buffer_unmap>},
};

}  // namespace

const ScriptLibrary LuaLibTveGpuBuffer{"gpu_buffer", kEntries};

}  // namespace tve
