#pragma once

// What the facade's own sources share beside guard.h.

#ifndef IMGUI_DEFINE_MATH_OPERATORS
#define IMGUI_DEFINE_MATH_OPERATORS
#endif
#include <imgui.h>
#include <imgui_internal.h>

#include "core/ui/guard.h"

namespace tvc {
class Renderer;
}

namespace tvc::imgui {

/// Whether the calling thread is between the start of a frame and its rendering. Unlike `in_frame`, it logs nothing.
bool frame_is_open();
/// Counts a window towards the current frame and returns its number, from 1.
int count_window();
/// Whether a window has begun and not yet ended.
bool is_open(const ImGuiWindow* window);

/// Whether a table is open in the current window but none of its cells, so that nothing can span its columns.
bool between_cells();

/// Maps the keys and hooks up the clipboard of a new context.
void set_up_keyboard(ImGuiIO& io);
void set_up_clipboard(ImGuiIO& io);
/// Hands the queued keys and characters to the frame that is about to start.
void deliver_input(ImGuiIO& io);

/// Gives a new context its built-in font.
void set_up_fonts();
/// Between frames: builds the atlas if a change is waiting.
void update_fonts(Renderer& renderer);

/// A colour by its code, those that the linked Dear ImGui lacks included.
ImVec4 style_color(int code);
/// Has those colours follow their neighbours again.
void reset_added_colors();

/// The draw list that the caller has selected. Inside a frame only.
ImDrawList& selected_draw_list();

void show_pending_new_version_window();

}  // namespace tvc::imgui
