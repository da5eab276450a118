#pragma once

// The immediate-mode UI. Start it once with `tve_imgui_init`; in every frame call `tve_imgui_frame_begin`, the windows
// and their widgets, and `tve_imgui_frame_end`.
//
// Flags, conditions and style variables carry the numbers of Dear ImGui 1.93. Text is shown as it is and never taken
// for a format. A call that cannot be honoured (before the start, outside a frame, without a label, an end without its
// begin) does nothing, answers 0 and is logged once.

#include "engine/host_api/imgui_controls.h"
#include "engine/host_api/imgui_data_plots.h"
#include "engine/host_api/imgui_draw_lists.h"
#include "engine/host_api/imgui_file_browser.h"
#include "engine/host_api/imgui_fonts.h"
#include "engine/host_api/imgui_frame.h"
#include "engine/host_api/imgui_gizmos.h"
#include "engine/host_api/imgui_input.h"
#include "engine/host_api/imgui_item_plots.h"
#include "engine/host_api/imgui_knobs.h"
#include "engine/host_api/imgui_layout.h"
#include "engine/host_api/imgui_lists.h"
#include "engine/host_api/imgui_memory_editors.h"
#include "engine/host_api/imgui_menus.h"
#include "engine/host_api/imgui_nodes.h"
#include "engine/host_api/imgui_samples.h"
#include "engine/host_api/imgui_spinners.h"
#include "engine/host_api/imgui_style.h"
#include "engine/host_api/imgui_tables.h"
#include "engine/host_api/imgui_text.h"
#include "engine/host_api/imgui_text_editors.h"
#include "engine/host_api/imgui_value_plots.h"
#include "engine/host_api/imgui_windows.h"
