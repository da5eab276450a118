#include "core/runtime/x11_events.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <string>

#include "core/runtime/desktop.h"
#include "core/runtime/x11.h"

namespace tvc::x11 {
namespace {

constexpr bool is_typed(unsigned long code) { return code >= ' ' && code <= 127; }

KeyEvent translate_key(XKeyEvent key) {
  char text[8] = {};
  KeySym symbol = NoSymbol;
  XLookupString(&key, text, sizeof text, &symbol, nullptr);
  const auto keysym = static_cast<unsigned>(symbol);
  const bool down = key.type == KeyPress;
  return {.down = down,
          .keysym = keysym,
          .virtual_key = keysym >= XK_a && keysym <= XK_z ? keysym - XK_a + XK_A : keysym,
          .character = down && is_typed(keysym) && is_typed(text[0]) ? keysym : 0};
}

Event translate_button(const XButtonEvent& event) {
  const bool down = event.type == ButtonPress;
  if (event.button == Button1) return ButtonEvent{1, down, event.x, event.y};
  if (event.button == Button3) return ButtonEvent{2, down, event.x, event.y};
  if (down && event.button == Button4) return WheelEvent{+1, event.x, event.y};
  if (down && event.button == Button5) return WheelEvent{-1, event.x, event.y};
  return {};
}

Event exposed_size(const XExposeEvent& event) {
  XWindowAttributes attributes;
  if (event.count > 0 || !XGetWindowAttributes(event.display, event.window, &attributes)) return {};
  return SizeEvent{attributes.width, attributes.height};
}

bool is_protocol(const XEvent& event, const char* name) {
  return event.type == ClientMessage && event.xclient.format == 32 &&
         static_cast<Atom>(event.xclient.data.l[0]) == atom(event.xclient.display, name);
}

void answer_ping(XEvent event) {
  Display* display = event.xclient.display;
  event.xclient.window = DefaultRootWindow(display);
  XSendEvent(display, event.xclient.window, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

/// Stores what was asked for in the requestor's property; false for a target that is not on offer.
bool store_clipboard(const XSelectionRequestEvent& request, Atom property) {
  Display* display = request.display;
  const auto store = [&](Atom type, int bits, const void* items, size_t count) {
    XChangeProperty(display, request.requestor, property, type, bits, PropModeReplace,
                    static_cast<const unsigned char*>(items), static_cast<int>(count));
    return true;
  };
  const Atom text_types[] = {atom(display, "UTF8_STRING"), XA_STRING, atom(display, "TEXT")};
  if (request.target == atom(display, "TARGETS")) return store(XA_ATOM, 32, text_types, std::size(text_types));
  if (std::ranges::count(text_types, request.target) == 0) return false;
  const std::string text = utils::clipboard_get_data();
  return store(request.target, 8, text.data(), text.size());
}

void answer_selection_request(const XSelectionRequestEvent& request) {
  if (request.selection != atom(request.display, "CLIPBOARD")) return;
  // Old programs name no property, and expect the answer in the one called like the target.
  const Atom property = request.property == None ? request.target : request.property;
  XEvent answer{.xselection = {.type = SelectionNotify,
                               .display = request.display,
                               .requestor = request.requestor,
                               .selection = request.selection,
                               .target = request.target,
                               .property = store_clipboard(request, property) ? property : None,
                               .time = request.time}};
  XSendEvent(request.display, request.requestor, True, NoEventMask, &answer);
}

void forget_clipboard(const XSelectionClearEvent& loss) {
  // A script may have taken the clipboard back while this event waited.
  if (XGetSelectionOwner(loss.display, loss.selection) != loss.window) utils::clipboard_set_data({});
}

/// What has_close_request looks for. Xlib holds its connection while it asks, so this is found beforehand.
struct CloseRequest {
  Window window;
  Atom protocols;
  Atom delete_window;
  KeyCode escape;  // 0 when Escape does not close
  bool seen = false;
  bool destroyed = false;
};

Bool is_close_request(Display*, XEvent* event, XPointer request_pointer) {
  auto& request = *reinterpret_cast<CloseRequest*>(request_pointer);
  if (event->xany.window != request.window) return False;
  request.destroyed = request.destroyed || event->type == DestroyNotify;
  const bool closes = event->type == ClientMessage && event->xclient.message_type == request.protocols &&
                      event->xclient.format == 32 &&
                      static_cast<Atom>(event->xclient.data.l[0]) == request.delete_window;
  const bool escapes = event->type == KeyPress && request.escape != 0 && event->xkey.keycode == request.escape;
  request.seen = request.seen || closes || escapes;
  return False;  // so that the queue stays as it is
}

}  // namespace

bool has_close_request(void* display, unsigned long window, bool escape_closes) {
  Display* const xlib = static_cast<Display*>(display);
  CloseRequest request{.window = window,
                       .protocols = atom(display, "WM_PROTOCOLS"),
                       .delete_window = atom(display, "WM_DELETE_WINDOW"),
                       .escape = escape_closes ? XKeysymToKeycode(xlib, XK_Escape) : KeyCode{0}};
  XEvent unused;
  // Reads what the server has sent meanwhile, and looks at every event that waits.
  XCheckIfEvent(xlib, &unused, is_close_request, reinterpret_cast<XPointer>(&request));
  if (request.destroyed) end_if_own_window(display, window);
  return request.seen;
}

Event translate(const XEvent& event) {
  switch (event.type) {
    case KeyPress:
    case KeyRelease:
      return translate_key(event.xkey);
    case ButtonPress:
    case ButtonRelease:
      return translate_button(event.xbutton);
    case MotionNotify:
      return MotionEvent{event.xmotion.x, event.xmotion.y};
    case Expose:
      return exposed_size(event.xexpose);
    case ConfigureNotify:
      return SizeEvent{event.xconfigure.width, event.xconfigure.height};
    case FocusIn:
    case FocusOut:
      return FocusEvent{event.type == FocusIn};
    default:
      return is_protocol(event, "WM_DELETE_WINDOW") ? Event(CloseEvent{}) : Event();
  }
}

bool answer_desktop(const XEvent& event) {
  if (event.type == DestroyNotify) end_if_own_window(event.xany.display, event.xdestroywindow.window);
  if (event.type == SelectionRequest) {
    answer_selection_request(event.xselectionrequest);
  } else if (event.type == SelectionClear) {
    forget_clipboard(event.xselectionclear);
  } else if (is_protocol(event, "_NET_WM_PING")) {
    answer_ping(event);
  } else {
    return false;
  }
  XFlush(event.xany.display);
  return true;
}

}  // namespace tvc::x11
