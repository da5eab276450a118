#include "tests/support/x_window.h"

#include <gtest/gtest.h>

// Last, because Xlib's macros take common words.
#include <X11/Xlib.h>

namespace test {

XWindow::XWindow(int width, int height) {
  XInitThreads();
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    ADD_FAILURE() << "This test needs an X display: run it through scripts/with-display.";
    return;
  }
  display_ = display;
  id_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, width, height, 0, 0, 0);
  XMapWindow(display, id_);
  XSync(display, False);
}

void XWindow::resize(int width, int height) {
  if (!display_) return;
  XResizeWindow(static_cast<Display*>(display_), id_, width, height);
  XSync(static_cast<Display*>(display_), False);
}

XWindow::~XWindow() {
  if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

}  // namespace test
