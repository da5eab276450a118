#include "host/messages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "core/runtime/log.h"
#include "core/runtime/stop_signals.h"
#include "core/runtime/text.h"
#include "core/runtime/x11.h"
#include "core/runtime/x11_events.h"

// After our own headers, whose names some of its macros would replace.
#include <X11/Xlib.h>

namespace host {
namespace {

namespace x11 = tvc::x11;
using tvc::utils::format;

constexpr size_t kMaxLineLength = 255;
constexpr int kMinBoxWidth = 300;
constexpr int kBoxHeight = 400;
constexpr int kMargin = 10;
constexpr int kFirstBaseline = 20;
constexpr int kLineHeight = 15;
/// Of the font that X servers give a new graphics context.
constexpr int kCharacterWidth = 6;

Window create_box(Display* display, const std::vector<std::string>& lines, const char* title) {
  const size_t longest = std::ranges::max(lines, {}, &std::string::size).size();
  const int width = std::max(kMinBoxWidth, 2 * kMargin + kCharacterWidth * static_cast<int>(longest));
  const int screen = DefaultScreen(display);
  const Window box = XCreateSimpleWindow(display, RootWindow(display, screen), 2, 10, width, kBoxHeight, 1,
                                         BlackPixel(display, screen), WhitePixel(display, screen));
  XSelectInput(display, box, ExposureMask | KeyPressMask);
  Atom close_request = x11::atom(display, "WM_DELETE_WINDOW");
  XSetWMProtocols(display, box, &close_request, 1);
  x11::set_title(display, box, title);
  XMapWindow(display, box);
  return box;
}

void draw_lines(Display* display, Window box, const std::vector<std::string>& lines) {
  int y = kFirstBaseline;
  for (const std::string& line : lines) {
    XDrawString(display, box, DefaultGC(display, DefaultScreen(display)), kMargin, y, line.data(), line.size());
    y += kLineHeight;
  }
}

std::string on_one_line(std::string_view text) {
  std::string line(text);
  std::erase(line, '\r');
  std::ranges::replace(line, '\n', ' ');
  return line;
}

}  // namespace

std::vector<std::string> message_lines(std::string_view text) {
  std::vector<std::string> lines;
  do {
    std::string_view line = tvc::utils::take_until(text, '\n');
    if (line.starts_with('\r')) line.remove_prefix(1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line.substr(0, kMaxLineLength));
  } while (!text.empty());
  return lines;
}

void host_message_box(const HostSettings& settings, std::string_view text, const char* title) {
  const x11::Connection display = x11::open_display(settings.x_display_name);
  if (!display) return;
  const std::vector<std::string> lines = message_lines(text);
  const Window box = create_box(display.get(), lines, title);
  // A signal to stop closes it as the user would.
  while (!tvc::stop_signals::requested()) {
    if (!x11::wait_for_event(display.get(), -1, tvc::stop_signals::wakeup())) continue;
    XEvent event;
    XNextEvent(display.get(), &event);
    if (event.type == Expose) draw_lines(display.get(), box, lines);
    if (event.type == KeyPress || std::holds_alternative<x11::CloseEvent>(x11::translate(event))) return;
  }
}

namespace {

std::mutex g_last_failure_mutex;
std::string g_last_failure;

}  // namespace

void host_report_failure(std::string_view text) {
  const std::string line = on_one_line(text);
  {
    const std::scoped_lock lock(g_last_failure_mutex);
    g_last_failure = line;
  }
  {
    const tvc::ConsoleQuiet quiet;
    tvc::tracef_error("%s", line.c_str());
  }
  // After the lines that the log sent to the standard error before it.
  tvc::LogMgr::get()->flush_terminal();
  std::fprintf(stderr, "tarvon: %s\n", line.c_str());
}

std::string host_last_failure() {
  const std::scoped_lock lock(g_last_failure_mutex);
  return g_last_failure;
}

std::string unreachable_display(const std::string& name) {
  if (!name.empty()) {
    return format("Cannot open display! %s is the X display that /x_display_name or init0.xml's x_display_name names.",
                  name.c_str());
  }
  const std::string_view display = tvc::utils::view(std::getenv("DISPLAY"));
  if (display.empty()) return "Cannot open display! DISPLAY is not set: set it, or run the program under xvfb-run.";
  return format("Cannot open display! %s is the X display that DISPLAY names.", std::string(display).c_str());
}

std::string host_log_pointer(const std::string& log_file_path) {
  if (!tvc::LogMgr::get()->get_default_log()->has_every_line_in_file()) return "";
  return " (see " + log_file_path + ")";
}

void host_show_message(const HostSettings& settings, const std::string& text) {
  tvc::tracef("%s", text.c_str());
  host_message_box(settings, text);
}

void host_show_error(const HostSettings& settings, const std::string& text, const char* title) {
  host_report_failure(text);
  if (!settings.is_unattended()) host_message_box(settings, text, title);
}

}  // namespace host
