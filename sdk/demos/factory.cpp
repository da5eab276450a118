// The demo classes that the runtime creates.

#include "sdk/demos/flame/fractal_flame_gl.h"
#include "sdk/demos/fur/pyrotex_gl.h"
#include "sdk/demos/fur/pyrotex_vk.h"
#include "sdk/demos/info_gl.h"
#include "sdk/demos/julia/julia_gl.h"
#include "sdk/demos/lumora/lumora_gl.h"
#include "sdk/demos/scripted_demo.h"
#include "sdk/demos/tessellation/facetron_gl.h"
#include "sdk/demos/tessellation/facetron_vk.h"
#include "sdk/demos/triangle_gl.h"
#include "sdk/demos/triangle_vk.h"
#include "sdk/runtime/demo_run.h"

namespace {

template <class Demo, auto... kArguments>
std::unique_ptr<QZ_DemoRun> make() {
  return std::make_unique<Demo>(kArguments...);
}

constexpr struct {
  std::string_view code;
  std::unique_ptr<QZ_DemoRun> (*make)();
} kDemos[] = {
    {"gl_base", make<QZ_Demo_InfoGL>},
    {"julia32-gl", make<QZ_Demo_JuliaGL, QZ_Demo_JuliaGL::Precision::kFp32>},
    {"julia64-gl", make<QZ_Demo_JuliaGL, QZ_Demo_JuliaGL::Precision::kFp64>},
    {"lumora-gl", make<QZ_Demo_LumoraGL>},
    {"gl_fractalflame", make<QZ_Demo_FractalFlameGL>},
    {"triangle-gl", make<QZ_Demo_TriangleGL>},
    {"triangle-vk", make<QZ_Demo_TriangleVK>},
    {"facetron-gl", make<QZ_Demo_FacetronGL>},
    {"facetron-vk", make<QZ_Demo_FacetronVK>},
    {"pyrotex-gl", make<QZ_Demo_PyrotexGL>},
    {"pyrotex-krv-gl", make<QZ_Demo_PyrotexGL, FurMesh::kKrv>},
    {"pyrotex-knot-gl", make<QZ_Demo_PyrotexGL, FurMesh::kKnot>},
    {"pyrotex-vk", make<QZ_Demo_PyrotexVK>},
    {"pyrotex-krv-vk", make<QZ_Demo_PyrotexVK, FurMesh::kKrv>},
    {"pyrotex-knot-vk", make<QZ_Demo_PyrotexVK, FurMesh::kKnot>},
};

}  // namespace

std::unique_ptr<QZ_DemoRun> qz_demo_new(std::string_view code) {
  for (const auto& demo : kDemos) {
    if (demo.code == code) return demo.make();
  }
  return nullptr;
}

std::unique_ptr<QZ_DemoRun> qz_scripted_demo_new() { return std::make_unique<QZ_Demo_Tarvon>(); }

std::vector<std::string_view> qz_demo_codes() {
  std::vector<std::string_view> codes;
  for (const auto& demo : kDemos) codes.push_back(demo.code);
  return codes;
}
