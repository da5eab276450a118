#include "core/ui/guard.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/runtime/log.h"
#include "core/runtime/thread.h"
#include "core/ui/frame.h"
#include "core/ui/internal.h"

namespace tvc::imgui {
namespace {

/// Far beyond this, floats are too coarse for layout: a scroll bar, for one, ends up dividing by a length of 0.
constexpr float kMaxPixels = 1 << 18;
constexpr size_t kMaxLastingPushes = 256;
/// A child's name holds those of its parents, and Dear ImGui confuses windows once it has to cut them.
constexpr int kMaxWindowName = 2048;

struct OpenScope {
  const Scope* scope;
  bool real;
  bool lasting;  ///< Opened between frames.

  bool is(Nesting nesting) const { return scope->nesting == nesting; }
  bool is_push() const { return is(Nesting::kLocal) || is(Nesting::kLoose); }
};

std::vector<OpenScope> g_open;
ThreadLock g_refusals_lock;
std::vector<std::string> g_refusals;

/// "button" out of "bool tvc::imgui::button(const char*, float, float)".
std::string_view bare_name(std::string_view signature) {
  signature = signature.substr(0, signature.find('('));
  return signature.substr(signature.find_last_of(": ") + 1);
}

void close_at(size_t index) {
  const OpenScope open = g_open[index];
  g_open.erase(g_open.begin() + index);
  if (open.real) open.scope->close();
}

/// Closes, innermost first, the scopes from `first` on that `chosen` picks, and logs each as left open.
template <typename Choice>
void close_forgotten(size_t first, Choice chosen, Caller caller) {
  for (size_t i = g_open.size(); i-- > first;) {
    if (!chosen(g_open[i])) continue;
    refuse(std::string(g_open[i].scope->name) + " was left open", caller);
    close_at(i);
  }
}

bool any(const OpenScope&) { return true; }
bool is_nested(const OpenScope& open) { return !open.is_push(); }

std::optional<size_t> innermost(const Scope& scope, bool across_windows) {
  for (size_t i = g_open.size(); i-- > 0;) {
    if (g_open[i].scope == &scope) return i;
    if (!across_windows && g_open[i].is(Nesting::kWindow)) break;
  }
  return std::nullopt;
}

bool close_one(const Scope& scope, Caller caller) {
  const auto index = innermost(scope, scope.nesting == Nesting::kWindow || scope.nesting == Nesting::kLoose);
  if (!index) return refuse(std::string("no ") + scope.name + " is open", caller);
  if (scope.nesting == Nesting::kWindow) {
    close_forgotten(*index + 1, any, caller);
  } else if (!g_open[*index].is_push()) {
    close_forgotten(*index + 1, is_nested, caller);
  }
  close_at(*index);
  return true;
}

/// Takes up to `limit` characters of a set off the front of `text`.
size_t skip(std::string_view& text, std::string_view set, size_t limit) {
  const size_t count = std::min({text.find_first_not_of(set), text.size(), limit});
  text.remove_prefix(count);
  return count;
}

/// How many doubles a format takes; nothing when it asks for anything else, or for an absurd width.
std::optional<int> count_conversions(std::string_view format) {
  constexpr std::string_view kDigits = "0123456789";
  int count = 0;
  for (size_t at; (at = format.find('%')) != format.npos;) {
    format.remove_prefix(at + 1);
    if (skip(format, "%", 1)) continue;
    skip(format, "-+ #0", 5);
    skip(format, kDigits, 2);
    if (skip(format, ".", 1)) skip(format, kDigits, 2);
    skip(format, "l", 1);
    if (!skip(format, "fFeEgGaA", 1)) return std::nullopt;
    ++count;
  }
  return count;
}

}  // namespace

bool refuse(std::string_view reason, Caller caller) {
  std::string line = std::string(bare_name(caller.function_name())).append(": ").append(reason);
  const ScopedLock lock(g_refusals_lock);
  if (std::ranges::find(g_refusals, line) != g_refusals.end()) return false;
  tracef_warning("[ImGui] %s.", line.c_str());
  g_refusals.push_back(std::move(line));
  return false;
}

std::vector<std::string> refusals() {
  const ScopedLock lock(g_refusals_lock);
  return g_refusals;
}

bool ready(Caller caller) { return require(is_initialized(), "the UI is not initialised", caller); }

bool in_frame(Caller caller) {
  if (!frame_is_open()) return ready(caller) && refuse("called outside a frame", caller);
  // A slider or a field becomes active without naming a mouse button, and a button of the same label would ask for it.
  GImGui->ActiveIdMouseButton = std::max<int>(GImGui->ActiveIdMouseButton, ImGuiMouseButton_Left);
  return true;
}

bool can_draw(const char* label, Caller caller) {
  return in_frame(caller) && require(label, "the label is missing", caller) &&
         require(GImGui->CurrentWindow->NameBufLen < kMaxWindowName, "child windows are nested too deeply", caller);
}

float bounded(float value, float lowest, float highest) {
  return std::clamp(std::isnan(value) ? 0 : value, lowest, highest);
}

float pixels(float value) { return bounded(value, -kMaxPixels, kMaxPixels); }

ImVec4 unit_color(float r, float g, float b, float a) { return {pixels(r), pixels(g), pixels(b), pixels(a)}; }

ImU32 byte_color(const float* rgba) {
  if (!rgba) return IM_COL32_WHITE;
  const auto byte = [rgba](int i) { return static_cast<ImU32>(bounded(rgba[i], 0, 255)); };
  return IM_COL32(byte(0), byte(1), byte(2), byte(3));
}

const char* checked_format(const char* format, int values, const char* fallback, Caller caller) {
  if (!format) return fallback;
  const auto count = count_conversions(format);
  return require(count && *count <= values, "the format does not fit the values", caller) ? format : fallback;
}

void opened(const Scope& scope) { g_open.push_back({&scope, true, !frame_is_open()}); }
void opened_in_name_only(const Scope& scope) { g_open.push_back({&scope, false, false}); }

bool can_push(Caller caller) {
  return frame_is_open() ||
         (ready(caller) && require(!GImGui->WithinFrameScope, "another thread is making the frame", caller) &&
          require(g_open.size() < kMaxLastingPushes, "too many pushes were never popped", caller));
}

void close(const Scope& scope, int count, Caller caller) {
  const bool between_frames = is_initialized() && !GImGui->WithinFrameScope;
  if (!(between_frames && scope.nesting == Nesting::kLoose) && !in_frame(caller)) return;
  for (; count > 0 && close_one(scope, caller); --count) {
  }
}

bool directly_inside(const Scope& scope, Caller caller) {
  if (!in_frame(caller)) return false;
  const auto index = innermost(scope, false);
  if (!index || !g_open[*index].real) return refuse(std::string("no ") + scope.name + " is open", caller);
  size_t block = *index + 1;
  while (block < g_open.size() && !g_open[block].is(Nesting::kBlock)) ++block;
  close_forgotten(block, is_nested, caller);
  return true;
}

void close_frame_scopes(Caller caller) {
  close_forgotten(
      0, [](const OpenScope& open) { return !open.lasting; }, caller);
}

void reset_guard() {
  while (!g_open.empty()) close_at(g_open.size() - 1);
  const ScopedLock lock(g_refusals_lock);
  g_refusals.clear();
}

}  // namespace tvc::imgui
