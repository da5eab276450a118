#include "core/runtime/x11.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <vector>

#include "core/runtime/handle.h"
#include "core/runtime/log.h"
#include "core/runtime/process.h"

namespace tvc::x11 {
namespace {

constexpr long kWindowEvents = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | EnterWindowMask |
                               LeaveWindowMask | PointerMotionMask | ExposureMask | VisibilityChangeMask |
                               StructureNotifyMask | FocusChangeMask | PropertyChangeMask;

Display* xlib(void* display) { return static_cast<Display*>(display); }

/// The NativeWindows that exist, which only this program may destroy.
struct OwnWindows {
  std::mutex mutex;
  std::vector<unsigned long> ids;
};

OwnWindows& own_windows() {
  // Never destroyed: an X error may come in on any thread while the process ends.
  static auto* const windows = new OwnWindows;
  return *windows;
}

bool is_own_window(unsigned long id) {
  OwnWindows& windows = own_windows();
  const std::scoped_lock lock(windows.mutex);
  return std::ranges::count(windows.ids, id) > 0;
}

/// Where the program cannot go on: other threads may still be inside a connection or the driver, so that nothing can
/// be torn down. The first thread here says why and ends the process at once, and any other waits for that.
[[noreturn]] void end_at_once(const std::string& text) {
  static constinit std::atomic_flag ending;
  if (ending.test_and_set()) {
    for (;;) pause();
  }
  // The end takes a moment, in which other threads' lines would follow the one that says it ends at once. The log's
  // copy of error lines for the standard error may hold them back, so the line goes there from here alone, once.
  Log* const log = LogMgr::get()->get_default_log();
  const std::string prefix = log->errors_prefix();
  {
    const ConsoleQuiet quiet;
    log->trace_last(LogLevel::kError, text);
  }
  // Unless a thread is stuck in a write to it.
  if (ftrylockfile(stderr) == 0) {
    std::fprintf(stderr, "%s%s\n", prefix.c_str(), text.c_str());
    funlockfile(stderr);
  }
  // Other threads may be inside the connection or the driver, and one blocked in a read that holds a stream.
  utils::end_process_without_exit_work(EXIT_FAILURE);
}

[[noreturn]] void end_for_lost_window(Display* display) {
  end_at_once(
      utils::format("A window of this program on the X server %s has been destroyed by another one: ending "
                    "at once.",
                    DisplayString(display)));
}

/// A driver that is told that a window it draws into is gone may go on with what it could not learn of it; so the
/// error is taken here, in the call that met it, before the driver sees its result.
int log_error(Display* display, XErrorEvent* error) {
  const bool drawable_gone = error->error_code == BadWindow || error->error_code == BadDrawable;
  if (drawable_gone && is_own_window(error->resourceid)) end_for_lost_window(display);
  char text[128] = {};
  XGetErrorText(display, error->error_code, text, sizeof text);
  tracef_warning("X error in request %d.%d: %s", error->request_code, error->minor_code, text);
  return 0;
}

/// Xlib calls this on each thread whose call finds the connection gone, and ends the process when it returns. No X
/// call may follow.
[[noreturn]] int end_on_lost_connection(Display* display) {
  end_at_once(utils::format("The connection to the X server %s is lost: ending at once.", DisplayString(display)));
}

void set_text_property(Display* display, Window window, Atom property, Atom type, std::string_view text) {
  XChangeProperty(display, window, property, type, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
}

std::optional<XVisualInfo> find_visual(Display* display, VisualID id) {
  XVisualInfo wanted{.visualid = id ? id : XVisualIDFromVisual(DefaultVisual(display, DefaultScreen(display)))};
  int count = 0;
  const std::unique_ptr<XVisualInfo, ReleaseWith<XFree>> found(XGetVisualInfo(display, VisualIDMask, &wanted, &count));
  return found ? std::optional(*found) : std::nullopt;
}

void set_size_hints(Display* display, Window window, const WindowRequest& request) {
  XSizeHints hints{.flags = PPosition | PSize, .x = request.x, .y = request.y};
  hints.width = hints.min_width = hints.max_width = request.width;
  hints.height = hints.min_height = hints.max_height = request.height;
  // Window managers refuse full screen to a window of fixed size.
  if (!request.resizable && !request.fullscreen) hints.flags |= PMinSize | PMaxSize;
  XSetWMNormalHints(display, window, &hints);
}

/// Whether a window manager runs: only it takes the requests to map the root's children.
bool has_window_manager(Display* display) {
  XWindowAttributes root{};
  return XGetWindowAttributes(display, DefaultRootWindow(display), &root) &&
         (root.all_event_masks & SubstructureRedirectMask) != 0;
}

void show_fullscreen(Display* display, Window window) {
  // A window manager reads the property of a window that appears, and the message for one that it knows already.
  const Atom state = atom(display, "_NET_WM_STATE_FULLSCREEN");
  XChangeProperty(display, window, atom(display, "_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&state), 1);
  const bool managed = has_window_manager(display);
  XMapRaised(display, window);
  // Alone on the display, the window is mapped at once and takes the keyboard and the pointer. A window manager maps
  // it in its own time and gives it the keyboard itself; a grab that came after that would keep from the manager the
  // keys and clicks with which the user closes the window, and with Escape switched off nothing would close it.
  if (!managed) {
    XGrabKeyboard(display, window, True, GrabModeAsync, GrabModeAsync, CurrentTime);
    XGrabPointer(display, window, True, ButtonPressMask, GrabModeAsync, GrabModeAsync, window, None, CurrentTime);
  }
  set_fullscreen(display, window, true);
}

/// `name_atoms` are _NET_WM_NAME and UTF8_STRING.
void write_title(Display* display, Window window, std::span<const unsigned long, 2> name_atoms,
                 std::string_view title) {
  set_text_property(display, window, XA_WM_NAME, XA_STRING, title);
  set_text_property(display, window, XA_WM_ICON_NAME, XA_STRING, title);
  set_text_property(display, window, name_atoms[0], name_atoms[1], title);
  XFlush(display);
}

}  // namespace

void init() {
  XInitThreads();
  XSetErrorHandler(log_error);
  XSetIOErrorHandler(end_on_lost_connection);
}

void end_if_own_window(void* display, unsigned long window) {
  if (is_own_window(window)) end_for_lost_window(xlib(display));
}

void CloseDisplay::operator()(Display* display) const { XCloseDisplay(display); }

Connection open_display(const std::string& name) {
  return Connection(XOpenDisplay(name.empty() ? nullptr : name.c_str()));
}

unsigned long atom(void* display, const char* name) { return XInternAtom(xlib(display), name, False); }

void atoms(void* display, std::span<const char* const> names, std::span<unsigned long> atoms) {
  // Xlib takes the names as writable, yet only reads them.
  XInternAtoms(xlib(display), const_cast<char**>(names.data()), static_cast<int>(names.size()), False, atoms.data());
}

ScreenSize screen_size(void* display) {
  const Screen* screen = XDefaultScreenOfDisplay(xlib(display));
  return {screen->width, screen->height, screen->mwidth, screen->mheight};
}

std::optional<float> X11_GetMonitorDPI(void* display) {
  const char* resources = display ? XResourceManagerString(xlib(display)) : nullptr;
  if (!resources) return std::nullopt;
  XrmInitialize();
  const Handle<XrmDatabase, ReleaseWith<XrmDestroyDatabase>> database(XrmGetStringDatabase(resources));
  char* type = nullptr;
  XrmValue value{};
  if (!XrmGetResource(database.get(), "Xft.dpi", "String", &type, &value) || !value.addr) return std::nullopt;

  constexpr float kMaxDpi = 100 * kStandardDpi;
  float dpi = 0;
  std::from_chars(value.addr, value.addr + std::strlen(value.addr), dpi);
  return dpi > 0 && dpi <= kMaxDpi ? std::optional(dpi) : std::nullopt;
}

void set_fullscreen(void* display, unsigned long window, bool on) {
  XEvent event{.xclient = {.type = ClientMessage,
                           .window = window,
                           .message_type = atom(display, "_NET_WM_STATE"),
                           .format = 32,
                           .data = {.l = {on, static_cast<long>(atom(display, "_NET_WM_STATE_FULLSCREEN"))}}}};
  XSendEvent(xlib(display), XDefaultRootWindow(xlib(display)), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
  XFlush(xlib(display));
}

void set_title(void* display, unsigned long window, std::string_view title) {
  constexpr const char* kNames[] = {"_NET_WM_NAME", "UTF8_STRING"};
  unsigned long found[std::size(kNames)] = {};
  atoms(display, kNames, found);
  write_title(xlib(display), window, found, title);
}

WindowProperty read_property(void* display, unsigned long window, unsigned long property, bool remove) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(xlib(display), window, property, 0, INT_MAX / 4, remove ? True : False, AnyPropertyType, &type,
                     &format, &count, &remaining, &data);
  const std::unique_ptr<unsigned char, ReleaseWith<XFree>> owned(data);
  if (!data) return {};
  const std::size_t item_size = format == 32 ? sizeof(long) : format / CHAR_BIT;
  return {type, format, {data, data + count * item_size}};
}

void post_message(void* display, unsigned long window, unsigned long type) {
  XEvent event{.xclient = {.type = ClientMessage, .window = window, .message_type = type, .format = 32}};
  XSendEvent(xlib(display), window, False, NoEventMask, &event);
  XFlush(xlib(display));
}

Wakeup::Wakeup() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

Wakeup::~Wakeup() {
  if (fd_ >= 0) close(fd_);
}

void Wakeup::wake() const {
  if (fd_ < 0) return;
  const std::uint64_t one = 1;
  // Only a counter at its limit refuses, and that wakes the sleeper already.
  [[maybe_unused]] const ssize_t written = write(fd_, &one, sizeof one);
}

bool Wakeup::take() const {
  std::uint64_t count = 0;
  return fd_ >= 0 && read(fd_, &count, sizeof count) == sizeof count && count > 0;
}

bool wait_for_event(void* display, int timeout_ms, const Wakeup* wakeup, const Wakeup* other) {
  if (display && XPending(xlib(display))) return true;
  const Wakeup* const wakeups[] = {wakeup, other};
  pollfd sources[1 + std::size(wakeups)] = {{.fd = display ? XConnectionNumber(xlib(display)) : -1, .events = POLLIN}};
  for (size_t i = 0; i < std::size(wakeups); ++i) {
    sources[i + 1] = {.fd = wakeups[i] ? wakeups[i]->fd_ : -1, .events = POLLIN};  // poll skips a negative one
  }
  // The wakes are taken only when they ended the wait, so that a loop that never sleeps costs no read for them.
  if (poll(sources, std::size(sources), timeout_ms) > 0) {
    for (size_t i = 0; i < std::size(wakeups); ++i) {
      if (sources[i + 1].revents & POLLIN) wakeups[i]->take();
    }
  }
  return display && XPending(xlib(display)) > 0;
}

std::string window_failure_text(int width, int height) {
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  if (is_window_size(width, height)) return "Unable to create a window of " + size + " pixels.";
  return "Unable to create a window of " + size + " pixels: each side is 1 to " + std::to_string(kMaxWindowSize) + ".";
}

std::unique_ptr<NativeWindow> NativeWindow::create(void* connection, const WindowRequest& request) {
  Display* display = xlib(connection);
  const std::optional<XVisualInfo> visual = find_visual(display, request.visual);
  if (!visual || !is_window_size(request.width, request.height)) return nullptr;

  std::unique_ptr<NativeWindow> window(new NativeWindow(display, request.fullscreen));
  const Window root = DefaultRootWindow(display);
  window->colormap_ = XCreateColormap(display, root, visual->visual, AllocNone);
  XSetWindowAttributes attributes{.event_mask = kWindowEvents, .colormap = window->colormap_};
  const Window id = window->id_ =
      XCreateWindow(display, root, request.x, request.y, request.width, request.height, 0, visual->depth, InputOutput,
                    visual->visual, CWBackPixel | CWBorderPixel | CWEventMask | CWColormap, &attributes);
  {
    OwnWindows& windows = own_windows();
    const std::scoped_lock lock(windows.mutex);
    windows.ids.push_back(id);
  }

  // Each atom asked for alone would cost a round trip; Xlib, the title and the window's events take the others.
  constexpr const char* kNames[] = {"WM_DELETE_WINDOW", "WM_PROTOCOLS", "_NET_WM_PING", "_NET_WM_NAME", "UTF8_STRING"};
  unsigned long found[std::size(kNames)] = {};
  atoms(display, kNames, found);
  Atom close_request = found[0];
  XSetWMProtocols(display, id, &close_request, 1);
  set_size_hints(display, id, request);
  window->name_atoms_[0] = found[3];
  window->name_atoms_[1] = found[4];
  window->set_title(display, request.title);
  // A key that is held would otherwise seem to be released again and again.
  XkbSetDetectableAutoRepeat(display, True, nullptr);
  if (request.fullscreen) {
    show_fullscreen(display, id);
  } else if (!request.hidden) {
    XMapRaised(display, id);
  }
  XSync(display, False);  // Renderers may reach the window through another connection.
  return window;
}

NativeWindow::~NativeWindow() {
  {
    OwnWindows& windows = own_windows();
    const std::scoped_lock lock(windows.mutex);
    std::erase(windows.ids, id_);
  }
  if (fullscreen_) set_fullscreen(display_, id_, false);
  XDestroyWindow(display_, id_);
  XFreeColormap(display_, colormap_);
  XFlush(display_);
}

void NativeWindow::set_title(void* display, std::string_view title) const {
  write_title(xlib(display), id_, name_atoms_, title);
}

NativeWindow::Size NativeWindow::size() const {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, id_, &attributes);
  return {attributes.width, attributes.height};
}

}  // namespace tvc::x11
