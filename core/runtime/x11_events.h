#pragma once

// The events of an x11::NativeWindow, in the terms of the programs that handle them.

#include <variant>

union _XEvent;

namespace tvc::x11 {

struct KeyEvent {
  bool down;
  unsigned keysym;       ///< as looked up, with the case that was typed
  unsigned virtual_key;  ///< the same with letters in upper case; see Keyboard
  unsigned character;    ///< the ASCII character that a press types, or 0
};

/// Positions are in pixels from the window's top left corner.
struct ButtonEvent {
  int button;  ///< 1 left, 2 right; others are not reported
  bool down;
  int x, y;
};

struct WheelEvent {
  int delta;  ///< +1 away from the user, -1 toward
  int x, y;
};

struct MotionEvent {
  int x, y;
};

/// The window's present size, which need not have changed.
struct SizeEvent {
  int width, height;
};

struct FocusEvent {
  bool focused;
};

/// The user has asked the window manager to close the window.
struct CloseEvent {};

/// `std::monostate` stands for every other event.
using Event =
    std::variant<std::monostate, KeyEvent, ButtonEvent, WheelEvent, MotionEvent, SizeEvent, FocusEvent, CloseEvent>;

Event translate(const _XEvent& event);

/// Whether the events that have come for `window` ask for it to be closed, or, with `escape_closes`, hold a press of
/// Escape in it. Nothing is taken off the queue: this is for a thread that watches while the one that handles the
/// events is held up, and that one sees them all afterwards, in order. A DestroyNotify of `window` among them ends the
/// process as `answer_desktop` does, so that a window destroyed by another program is noticed here too.
bool has_close_request(void* display, unsigned long window, bool escape_closes);

/// Deals with what every program answers alike: the window manager's ping, requests for the clipboard text (see
/// utils::clipboard_set_data), the loss of the clipboard, and a window of ours that another program has destroyed,
/// which ends the process (see x11::init). Tells whether the event was one of the first three.
bool answer_desktop(const _XEvent& event);

}  // namespace tvc::x11
