#pragma once

namespace test {

/// A mapped X window on a connection of its own, for renderers to draw to. Fails the test without a display, and is
/// then left without one: it does nothing.
class XWindow {
 public:
  XWindow(int width, int height);
  XWindow(const XWindow&) = delete;
  ~XWindow();

  /// The `Display*`.
  void* display() const { return display_; }
  /// Its address suits `RenderWindowData::window_handle`.
  const unsigned long& id() const { return id_; }

  void resize(int width, int height);

 private:
  void* display_ = nullptr;
  unsigned long id_ = 0;
};

}  // namespace test
