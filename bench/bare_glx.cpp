// The least that a program can do to show one OpenGL frame: the yardstick of startup_bench. Given pairs of files,
// a vertex stage's text and a fragment stage's, it first compiles and links each pair and binds each program, as a
// demo does that draws its picture with them.
//
// usage: bare_glx [VERTEX_FILE FRAGMENT_FILE]...

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

GLuint compiled(GLenum stage, const char* path) {
  std::ifstream file(path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (!file) return 0;
  const GLuint shader = glCreateShader(stage);
  const char* string = text.c_str();
  glShaderSource(shader, 1, &string, nullptr);
  glCompileShader(shader);
  GLint done = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &done);
  return done ? shader : 0;
}

/// The program of each pair, or nothing where one fails: a yardstick that skipped its work would flatter the player.
bool make_programs(int pairs, char** paths, std::vector<GLuint>& programs) {
  for (int i = 0; i < pairs; ++i) {
    const GLuint vertex = compiled(GL_VERTEX_SHADER, paths[2 * i]);
    const GLuint fragment = compiled(GL_FRAGMENT_SHADER, paths[2 * i + 1]);
    if (!vertex || !fragment) return false;
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) return false;
    programs.push_back(program);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc % 2 != 1) return 2;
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

  std::vector<GLuint> programs;
  if (!make_programs(argc / 2, argv + 1, programs)) return 1;
  for (const GLuint program : programs) glUseProgram(program);
  glUseProgram(0);
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glXSwapBuffers(display, window);

  glXMakeCurrent(display, None, nullptr);
  glXDestroyContext(display, context);
  XFree(visual);
  XCloseDisplay(display);
  return 0;
}
