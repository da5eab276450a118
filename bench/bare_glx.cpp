// The least that a program can do to show one OpenGL frame: the yardstick of startup_bench.

#include <GL/glx.h>

int main() {
  Display* display = XOpenDisplay(nullptr);
  int wanted[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_DEPTH_SIZE, 24, None};
  XVisualInfo* visual = display ? glXChooseVisual(display, DefaultScreen(display), wanted) : nullptr;
  if (!visual) return 1;
  const Window root = DefaultRootWindow(display);
  XSetWindowAttributes attributes{.colormap = XCreateColormap(display, root, visual->visual, AllocNone)};
  const Window window = XCreateWindow(display, root, 0, 0, 800, 600, 0, visual->depth, InputOutput, visual->visual,
                                      CWColormap | CWBorderPixel, &attributes);
  XMapWindow(display, window);
  const GLXContext context = glXCreateContext(display, visual, nullptr, True);
  if (!glXMakeCurrent(display, window, context)) return 1;

  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glXSwapBuffers(display, window);

  glXMakeCurrent(display, None, nullptr);
  glXDestroyContext(display, context);
  XFree(visual);
  XCloseDisplay(display);
  return 0;
}
