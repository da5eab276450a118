#pragma once

#include "sdk/demos/demo.h"

/// A triangle with a red, a green and a blue corner that spans the window: a quick check of a renderer. This half
/// keeps the mesh; the derived classes draw it.
class QZ_Demo_Triangle : public QZ_Demo {
 public:
  bool demo_resize() override;

 protected:
  void init_triangle();

  tvc::Mesh* triangle_ = nullptr;  ///< Of `resources`.
};
