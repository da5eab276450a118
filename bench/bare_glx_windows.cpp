// What the system's GL library keeps, with nothing of ours involved, of the two things that a scene switch makes
// anew: an X connection that chooses a framebuffer configuration, and a window that is drawn on an open connection.
// Each is made and undone many times in turn, and the heap in use is compared. Prints the bytes kept for each.

#include <GL/glx.h>
#include <malloc.h>

#include <cstdio>

namespace {

constexpr int kSettling = 10;
constexpr int kRepeats = 400;
const int kWanted[] = {GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_DOUBLEBUFFER, True, None};

GLXFBConfig first_config(Display* display) {
  int count = 0;
  GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), kWanted, &count);
  const GLXFBConfig first = configs && count > 0 ? configs[0] : nullptr;
  XFree(configs);
  return first;
}

bool connect_and_choose() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  const bool chosen = first_config(display) != nullptr;
  XCloseDisplay(display);
  return chosen;
}

bool draw_a_window(Display* display, GLXFBConfig config) {
  XVisualInfo* visual = glXGetVisualFromFBConfig(display, config);
  if (!visual) return false;
  const Window root = DefaultRootWindow(display);
  XSetWindowAttributes attributes{.colormap = XCreateColormap(display, root, visual->visual, AllocNone)};
  const Window window = XCreateWindow(display, root, 0, 0, 64, 64, 0, visual->depth, InputOutput, visual->visual,
                                      CWColormap | CWBorderPixel, &attributes);
  const GLXContext context = glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, True);
  const bool drawn = context && glXMakeCurrent(display, window, context);
  if (drawn) {
    glClear(GL_COLOR_BUFFER_BIT);
    glXSwapBuffers(display, window);
    glXMakeCurrent(display, None, nullptr);
  }
  if (context) glXDestroyContext(display, context);
  XDestroyWindow(display, window);
  XFreeColormap(display, attributes.colormap);
  XFree(visual);
  XSync(display, False);
  return drawn;
}

/// The heap bytes in use that each of `kRepeats` calls leaves behind; a negative number when one fails.
template <typename Step>
double kept_by_each(Step step) {
  size_t settled = 0;
  for (int i = 0; i < kSettling + kRepeats; ++i) {
    if (!step()) return -1;
    if (i + 1 == kSettling) settled = mallinfo2().uordblks;
  }
  return (static_cast<double>(mallinfo2().uordblks) - static_cast<double>(settled)) / kRepeats;
}

}  // namespace

int main() {
  Display* display = XOpenDisplay(nullptr);
  const GLXFBConfig config = display ? first_config(display) : nullptr;
  if (!config) return 1;
  const double per_connection = kept_by_each(connect_and_choose);
  const double per_window = kept_by_each([&] { return draw_a_window(display, config); });
  XCloseDisplay(display);
  if (per_connection < 0 || per_window < 0) return 1;
  std::printf("%.0f %.0f\n", per_connection, per_window);
  return 0;
}
