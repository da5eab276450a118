#include "sdk/demos/factory.h"

#include "sdk/demos/fur/pyrotex_gl.h"
#include "sdk/demos/triangle_gl.h"

namespace {

template <class Demo, auto... kArguments>
std::unique_ptr<QZ_Demo> make() {
  return std::make_unique<Demo>(kArguments...);
}

constexpr struct {
  std::string_view code;
  std::unique_ptr<QZ_Demo> (*make)();
} kDemos[] = {
    {"triangle-gl", make<QZ_Demo_TriangleGL>},
    {"pyrotex-gl", make<QZ_Demo_PyrotexGL>},
    {"pyrotex-krv-gl", make<QZ_Demo_PyrotexGL, FurMesh::kKrv>},
    {"pyrotex-knot-gl", make<QZ_Demo_PyrotexGL, FurMesh::kKnot>},
};

}  // namespace

std::unique_ptr<QZ_Demo> qz_demo_new(std::string_view code) {
  for (const auto& demo : kDemos) {
    if (demo.code == code) return demo.make();
  }
  return nullptr;
}
