#pragma once

#include "core/scene/object.h"

namespace tvc {

/// A point light at the object's absolute position.
class Light : public Object {
 public:
  static constexpr NodeType kType = NodeType::kLight;

  Light() { set_type(kType); }

  /// Gives the active GPU program, if there is one, the uniforms "light_position_N", "light_radius_N",
  /// "light_ambient_N", "light_diffuse_N" and "light_specular_N", N being the index. A light for the fixed pipeline
  /// sets the colours of that pipeline's light N instead.
  void bind(Renderer* renderer) const;

  void set_index(unsigned index) { index_ = index; }
  void set_use_fixed_pipeline_state(bool state) { use_fixed_pipeline_ = state; }
  void set_radius(float radius) { radius_ = radius; }
  void set_ambient(float r, float g, float b, float a) { ambient_.set(r, g, b, a); }
  void set_diffuse(float r, float g, float b, float a) { diffuse_.set(r, g, b, a); }
  void set_specular(float r, float g, float b, float a) { specular_.set(r, g, b, a); }

  unsigned get_index() const { return index_; }
  float get_radius() const { return radius_; }
  const vec4& get_ambient() const { return ambient_; }
  const vec4& get_diffuse() const { return diffuse_; }
  const vec4& get_specular() const { return specular_; }

 private:
  unsigned index_ = 0;
  bool use_fixed_pipeline_ = false;
  float radius_ = 100;
  vec4 ambient_{0.2f, 0.2f, 0.2f, 1};
  vec4 diffuse_{1, 1, 1, 1};
  vec4 specular_{1, 1, 1, 1};
};

}  // namespace tvc
