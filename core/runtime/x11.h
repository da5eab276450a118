#pragma once

// What the programs and the engine need of an X server, without Xlib's header and its macros. A `display` is an
// Xlib `Display*` and must not be null unless said otherwise. After `init`, any thread may use one.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct _XDisplay;

namespace tvc::x11 {

/// The DPI at which nothing is scaled.
inline constexpr float kStandardDpi = 96;
/// The longest side that a window may be given, in pixels: X carries a window's width and height in 16 bits.
inline constexpr int kMaxWindowSize = 65535;

constexpr bool is_window_size(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxWindowSize && height <= kMaxWindowSize;
}

/// The line for a window that could not be made: "Unable to create a window of 100000 x 600 pixels: each side is 1 to
/// 65535.", which names the limit when the size is outside it.
std::string window_failure_text(int width, int height);

/// Call once, before any other X call. Readies Xlib for threads, and has X errors logged instead of ending the
/// process: windows of other programs may vanish while we answer them. A connection that is lost (the server ended,
/// or a user killed a window of ours) ends the process at once with status 1, after one line in the log and on
/// standard error; so does a NativeWindow that another program destroys, once an X call meets its absence or its
/// DestroyNotify is handed to `answer_desktop`.
void init();

/// The end above when `window` is a NativeWindow that this program has not destroyed itself.
void end_if_own_window(void* display, unsigned long window);

struct CloseDisplay {
  void operator()(_XDisplay* display) const;
};
/// Closing a connection also destroys the windows made through it.
using Connection = std::unique_ptr<_XDisplay, CloseDisplay>;

/// The default display for an empty name. Null when it cannot be opened.
Connection open_display(const std::string& name = {});

unsigned long atom(void* display, const char* name);

/// Fills `atoms` with the atoms of `names`, in order, in one round trip to the server at most. The spans are of one
/// size. Xlib keeps the answers, so that this and `atom` mostly answer a name that the connection has asked for before
/// without a round trip.
void atoms(void* display, std::span<const char* const> names, std::span<unsigned long> atoms);

struct ScreenSize {
  int width, height;
  int width_mm, height_mm;
};
/// Of the default screen.
ScreenSize screen_size(void* display);

/// The resource Xft.dpi as it was when the connection was opened. Nothing when it is not set, or for null.
std::optional<float> X11_GetMonitorDPI(void* display);

/// Asks the window manager to put a window into full screen, or back.
void set_fullscreen(void* display, unsigned long window, bool on);

/// Sets the window's name and its icon's, given in UTF-8.
void set_title(void* display, unsigned long window, std::string_view title);

/// A window's property as the server has it. `format` is 8, 16 or 32 bits an item, and 0 with a `type` of 0 when
/// the window has no such property; Xlib hands 32-bit items over as `long`s, and `bytes` holds them so.
struct WindowProperty {
  unsigned long type = 0;
  int format = 0;
  std::vector<unsigned char> bytes;
};
/// Reads the whole property, and deletes it afterwards when `remove` is set.
WindowProperty read_property(void* display, unsigned long window, unsigned long property, bool remove);

/// Sends a client message without data to the connection that made the window, which wakes its `wait_for_event`.
void post_message(void* display, unsigned long window, unsigned long type);

/// Lets any thread, or a signal handler, wake one that sleeps in `wait_for_event`, without a trip through the X server.
class Wakeup {
 public:
  Wakeup();
  ~Wakeup();
  Wakeup(const Wakeup&) = delete;
  Wakeup& operator=(const Wakeup&) = delete;

  /// Safe in a signal handler.
  void wake() const;
  /// Forgets the wakes so far, so that the next wait sleeps again. True when there were any.
  bool take() const;

 private:
  friend bool wait_for_event(void* display, int timeout_ms, const Wakeup* wakeup, const Wakeup* other);
  int fd_;  // -1 when the system gave none; then only the wait's time limit ends it
};

/// Sleeps until an event is pending, a wakeup that is given has been woken, a signal arrives or the time is up; the
/// wakes that ended the sleep are taken. Tells whether an event is pending. Without a display it waits for the wakeups
/// alone; a negative time waits as long as it takes.
bool wait_for_event(void* display, int timeout_ms, const Wakeup* wakeup = nullptr, const Wakeup* other = nullptr);

struct WindowRequest {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  unsigned long visual = 0;  ///< see choose_opengl_visual; 0 for the screen's own
  bool fullscreen = false;   ///< without a window manager, also grabs the keyboard and the pointer
  bool resizable = true;
  bool hidden = false;  ///< never shown: for a context that is only asked about itself
  std::string title;
};

/// A top-level window to render into. It reports keys, the mouse, its size and its focus (see x11_events.h) and
/// lets the window manager ask for it to be closed. The display must outlive it.
class NativeWindow {
 public:
  /// Creates and shows the window. Null for an impossible size or an unknown visual.
  static std::unique_ptr<NativeWindow> create(void* display, const WindowRequest& request);
  /// Leaves full screen and destroys the window.
  ~NativeWindow();
  NativeWindow(const NativeWindow&) = delete;
  NativeWindow& operator=(const NativeWindow&) = delete;

  /// Its address suits `RenderWindowData::window_handle` and `Window3DDesc::native_window`.
  const unsigned long& id() const { return id_; }

  struct Size {
    int width, height;
  };
  /// As the server has it now.
  Size size() const;

  /// Sets the window's name and its icon's, given in UTF-8, through `display`, which may be another connection to
  /// the window's server than its own. Unlike `x11::set_title` this costs no round trip on a new connection.
  void set_title(void* display, std::string_view title) const;

 private:
  NativeWindow(_XDisplay* display, bool fullscreen) : display_(display), fullscreen_(fullscreen) {}

  _XDisplay* const display_;
  const bool fullscreen_;
  unsigned long colormap_ = 0;
  unsigned long id_ = 0;
  // _NET_WM_NAME and its type. An atom is the server's, and so the same on every connection.
  unsigned long name_atoms_[2] = {};
};

}  // namespace tvc::x11
