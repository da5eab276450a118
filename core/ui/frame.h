#pragma once

// The life of the UI and of its frames. facade.h has the rules that all UI functions share.

namespace tvc {
class Renderer;
class RenderWindow;
}  // namespace tvc

namespace tvc::imgui {

/// Starts the UI, keeping its windows' places in "imgui.ini" beside the program. Does nothing when it is running
/// already. Returns 0 without a renderer.
int init(Renderer* renderer, RenderWindow* window);
/// The same with another settings file; null or empty for none.
int init_v2(Renderer* renderer, RenderWindow* window, const char* ini_filename);

/// Ends an open frame and frees everything that the UI keeps. The renderer may be null when it is gone.
void terminate(Renderer* renderer);
/// Terminates the UI if it draws with this renderer, which is about to go. Its context must be current.
void release_renderer(Renderer* renderer);

bool is_initialized();
/// That of the linked Dear ImGui.
const char* get_version();

/// Begins a frame, or joins the one that has not been rendered yet; only the first caller's values count. The mouse
/// is in pixels from the top left. A `dt` of 0 or less is a sixtieth of a second.
void frame_begin(int width, int height, int mouse_x, int mouse_y, bool left_button, bool right_button,
                 float mouse_wheel, float dt);
void frame_end();

/// Draws the frame with the renderer that the UI was started with. Returns 0 while a `frame_end` is outstanding,
/// and when no frame was begun since the last one was drawn.
int frame_render(Renderer* renderer);
/// Supplies the `frame_end` calls that a failed script never made, with a line in the log, so that a later caller
/// can join the frame and draw it.
void frame_close();
/// The same, then draws the frame.
void frame_finish(Renderer* renderer);

/// How often `frame_begin` was called since the last render.
int frame_begin_counter_get();
/// Changes the number of outstanding `frame_end` calls, never below 0, and returns it.
int frame_counter_inc();
int frame_counter_dec();

}  // namespace tvc::imgui
