#pragma once

#include "core/scene/geometry_object.h"

namespace tvc {
class Camera;
class GpuProgram;
}  // namespace tvc

namespace tvc::aux {

/// The X, Y and Z axes in red, green and blue, drawn by OpenGL with a program of their own. The renderer's program,
/// matrices and viewport are as before afterwards.
class TripodVisualizer {
 public:
  /// 0 when the program cannot be had; nothing is drawn then.
  int init(Renderer* renderer);
  int cleanup(Renderer* renderer);
  /// The length of the axes; 1 at first.
  void set_scale(float scale) { scale_ = scale; }

 protected:
  bool can_draw(const Renderer* renderer) const { return renderer && program_; }
  void draw(Renderer* renderer, const mat4& transform);

 private:
  GeometryObject axes_;
  Ref<GpuProgram> program_;
  float scale_ = 1;
};

class TripodVisualizerCamera : public TripodVisualizer {
 public:
  /// Shows the world's axes as the camera is turned to them, in a rectangle of the window.
  void render(Renderer* renderer, const Camera* camera, int x, int y, int width, int height);
};

class TripodVisualizerObject : public TripodVisualizer {
 public:
  /// Shows the object's axes where it is, through the camera that is bound.
  void render(Renderer* renderer, const Object* object);
};

}  // namespace tvc::aux
