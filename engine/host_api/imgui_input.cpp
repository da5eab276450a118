#include "engine/host_api/imgui_input.h"

#include "core/ui/input.h"

namespace ui = tvc::imgui;

void tve_imgui_add_input_char(unsigned code) { ui::add_input_char(code); }
void tve_imgui_set_key(unsigned key, int state) { ui::set_key(static_cast<tvc::KeyCode>(key), state); }
