#include "engine/host_api/node.h"
#include "engine/lua/binder.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

constexpr luaL_Reg kEntries[] = {
    {"add_child", entry<tve_node_add_child>},
    {"getid", entry<tve_node_getid>},
    {"get_child_by_index", entry<tve_node_get_child_by_index>},
    {"get_name", entry<tve_node_get_name>},
    {"get_num_children", entry<tve_node_get_num_children>},
    {"kill", in_window<tve_node_kill>},
    {"remove_child", entry<tve_node_remove_child>},
    {"set_name", entry<tve_node_set_name>},
    {"get_name", entry<tve_node_get_name>},
    {"set_children_render_state", entry<tve_node_set_children_render_state>},
    {"get_children_render_state", entry<tve_node_get_children_render_state>},
    {"_stop_dump_", _stop_dump_},
    {"getname", entry<tve_node_get_name>},
    {"setname", entry<tve_node_set_name>},
    {"getptr", entry<tve_node_getptr>},
    {"set_render_state", entry<tve_node_set_render_state>},
    {"get_render_state", entry<tve_node_get_render_state>},
};

}  // namespace

const ScriptLibrary LuaLibTveNode{"node", kEntries};

}  // namespace tve
