// Operations on framebuffers by their GL name; 0 is the window.

#include "core/opengl/renderer_opengl.h"

namespace tvc {
namespace {

GLenum color_buffer_of(GLuint framebuffer, size_t index) {
  return framebuffer ? GL_COLOR_ATTACHMENT0 + index : GL_BACK;
}

}  // namespace

void RendererOpenGL::fbo_bind(unsigned framebuffer) { gl_.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer); }

int RendererOpenGL::fbo_get_current_bound() {
  return gl_.glBindFramebuffer ? gl::get_integer(GL_FRAMEBUFFER_BINDING) : 0;
}

bool RendererOpenGL::bind_for_blit(GLuint source, GLuint destination) {
  if (!gl_.glBlitFramebuffer || source == destination) return false;
  gl_.glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
  gl_.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
  return true;
}

bool RendererOpenGL::read_window_resolved(unsigned char* pixels, int x, int y, int width, int height) {
  if (width < 1 || height < 1 || !gl_.glGenRenderbuffers || gl::get_integer(GL_SAMPLE_BUFFERS) == 0) return false;
  GLuint color = 0, framebuffer = 0;
  gl_.glGenRenderbuffers(1, &color);
  gl_.glBindRenderbuffer(GL_RENDERBUFFER, color);
  gl_.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  gl_.glBindRenderbuffer(GL_RENDERBUFFER, 0);
  gl_.glGenFramebuffers(1, &framebuffer);
  gl_.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  gl_.glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  const bool complete = gl_.glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) {
    // A blit is cut by the scissor and, on some drivers, by the colour mask, as a draw is.
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    const bool scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_.glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    gl_.glBlitFramebuffer(x, y, x + width, y + height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl_.glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
    if (scissor) glEnable(GL_SCISSOR_TEST);
  }
  fbo_bind(0);
  glReadBuffer(GL_BACK);
  gl_.glDeleteFramebuffers(1, &framebuffer);
  gl_.glDeleteRenderbuffers(1, &color);
  return complete;
}

int RendererOpenGL::fbo_copy_color_buffer(unsigned source, unsigned destination, int width, int height, size_t) {
  if (!bind_for_blit(source, destination)) return 0;
  gl_.glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  fbo_bind(0);
  return 1;
}

int RendererOpenGL::fbo_copy_color_buffer_to_bound_fbo(unsigned source, int width, int height, size_t index) {
  return fbo_copy_color_buffer(source, fbo_get_current_bound(), width, height, index);
}

int RendererOpenGL::fbo_blit_v2(unsigned source, int sx0, int sy0, int sx1, int sy1, unsigned destination, int dx0,
                                int dy0, int dx1, int dy1, bool color, bool depth, size_t read_index,
                                size_t draw_index) {
  if (!bind_for_blit(source, destination)) return 0;
  // Two blits, because GL refuses a combined one altogether when the depth formats differ.
  if (color) {
    glReadBuffer(color_buffer_of(source, read_index));
    glDrawBuffer(color_buffer_of(destination, draw_index));
    const GLenum filter = depth || (sx1 == dx1 && sy1 == dy1) ? GL_NEAREST : GL_LINEAR;
    gl_.glBlitFramebuffer(sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, GL_COLOR_BUFFER_BIT, filter);
  }
  if (depth) gl_.glBlitFramebuffer(sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  fbo_bind(0);
  return 1;
}

int RendererOpenGL::fbo_blit(unsigned source, int sx0, int sy0, int sx1, int sy1, unsigned destination, int dx0,
                             int dy0, int dx1, int dy1, bool color, bool depth) {
  return fbo_blit_v2(source, sx0, sy0, sx1, sy1, destination, dx0, dy0, dx1, dy1, color, depth, 0, 0);
}

int RendererOpenGL::fbo_resolve_multisampling(unsigned source, int width, int height, unsigned destination,
                                              int destination_width, int destination_height) {
  return fbo_resolve_multisampling_v2(source, width, height, destination, destination_width, destination_height, true,
                                      true);
}

int RendererOpenGL::fbo_resolve_multisampling_v2(unsigned source, int width, int height, unsigned destination,
                                                 int destination_width, int destination_height, bool color,
                                                 bool depth) {
  return fbo_resolve_multisampling_v3(source, width, height, destination, destination_width, destination_height, color,
                                      depth, 0, 0);
}

int RendererOpenGL::fbo_resolve_multisampling_v3(unsigned source, int width, int height, unsigned destination,
                                                 int destination_width, int destination_height, bool color, bool depth,
                                                 size_t read_index, size_t draw_index) {
  return fbo_blit_v2(source, 0, 0, width, height, destination, 0, 0, destination_width, destination_height, color,
                     depth, read_index, draw_index);
}

}  // namespace tvc
