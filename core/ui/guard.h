#pragma once

// Stands between callers and Dear ImGui, which ends the process on misuse. Every UI function asks here first:
//
//   bool tree_node(const char* label) {
//     return can_draw(label) && opened_if(ImGui::TreeNode(id_of(label)), kTreeNode);
//   }
//   void tree_pop() { close(kTreeNode); }
//
// A slip is logged once for each function and reason, under the name of the function that asked.

#include <imgui.h>

#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace tvc::imgui {

using Caller = std::source_location;

/// Logs a slip unless it was logged before. Always false.
bool refuse(std::string_view reason, Caller caller = Caller::current());
/// The slips since the UI was started.
std::vector<std::string> refusals();

/// `condition`, with a refusal when it is false.
inline bool require(bool condition, std::string_view reason, Caller caller = Caller::current()) {
  return condition || refuse(reason, caller);
}
/// Whether the UI is initialised.
bool ready(Caller caller = Caller::current());
/// Whether the calling thread has begun a frame that is not rendered yet.
bool in_frame(Caller caller = Caller::current());
/// Whether there is a frame and a label.
bool can_draw(const char* label, Caller caller = Caller::current());

// --- Arguments

/// The label to hand on: an empty one would collide with its window's identity.
inline const char* id_of(const char* label) { return *label ? label : "##"; }

/// `value` within a range; NaN gives what is nearest to 0.
float bounded(float value, float lowest, float highest);
/// A length or coordinate that layout can compute with.
float pixels(float value);
inline ImVec2 pixels(float x, float y) { return {pixels(x), pixels(y)}; }
inline ImVec2 pixels(const float* xy) { return xy ? pixels(xy[0], xy[1]) : ImVec2(); }

/// A colour of four components from 0 to 1.
ImVec4 unit_color(float r, float g, float b, float a);
inline ImVec4 unit_color(const float* rgba) { return unit_color(rgba[0], rgba[1], rgba[2], rgba[3]); }
/// A colour of four components from 0 to 255, packed; white for null.
ImU32 byte_color(const float* rgba);

/// `format` if printf can be trusted with it and `values` doubles, else `fallback`; that also for null.
const char* checked_format(const char* format, int values, const char* fallback, Caller caller = Caller::current());

/// Writes the outputs that are not null.
inline void put(float* x, float* y, ImVec2 value) {
  if (x) *x = value.x;
  if (y) *y = value.y;
}

// --- Pairs of begin and end, push and pop

/// How a scope relates to those around it.
enum class Nesting {
  kWindow,  ///< Closing it closes all that was opened inside. Only another window's end reaches across it.
  kBlock,   ///< Closing it closes the blocks and branches inside.
  kBranch,  ///< A block that may stay open from one cell of a table to the next.
  kLocal,   ///< A push that is popped within the same window, in any order with other kinds.
  kLoose,   ///< A push that may also be popped inside a later window. Made between frames, it outlasts them.
};

/// A kind of thing that must be closed again. Its address is its identity.
struct Scope {
  const char* name;
  Nesting nesting;
  void (*close)();
};

/// Notes that a scope was opened. Whatever happens, its `close` is then called once, before the frame is rendered.
void opened(const Scope& scope);
inline bool opened_if(bool open, const Scope& scope) {
  if (open) opened(scope);
  return open;
}
/// Notes a refused begin whose end the caller will call all the same. That end then does nothing.
void opened_in_name_only(const Scope& scope);
/// Whether a loose push may be made now: inside a frame, or between frames unless too many were never popped.
bool can_push(Caller caller = Caller::current());

/// Closes the `count` innermost scopes of a kind. Refuses those that are not open.
void close(const Scope& scope, int count = 1, Caller caller = Caller::current());
/// Whether a scope of this kind is open in the current window; refuses otherwise. Blocks that were left open inside
/// it are closed.
bool directly_inside(const Scope& scope, Caller caller = Caller::current());

// --- For the frame cycle

/// Closes what the frame's callers left open.
void close_frame_scopes(Caller caller = Caller::current());
/// Closes everything and forgets the slips.
void reset_guard();

}  // namespace tvc::imgui
