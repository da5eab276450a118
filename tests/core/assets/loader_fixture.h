#pragma once

#include <gmock/gmock.h>

#include "core/drawables/model.h"
#include "core/kernel/kernel.h"
#include "core/kernel/model_loading.h"
#include "core/mesh/mesh.h"
#include "core/scene/material_mgr.h"
#include "tests/support/log_capture.h"
#include "tests/support/paths.h"

namespace tvc {

/// From Debian's assimp-testmodels.
inline constexpr const char* kTestModels = "/usr/share/assimp/models/";
inline constexpr const char* kBinaryGltf = "cgltf_file_type_glb";

/// A running kernel, and the model that was loaded last.
class LoaderTest : public testing::Test {
 protected:
  LoaderTest() { Kernel::get()->start(); }
  ~LoaderTest() override {
    model_ = nullptr;
    Kernel::get()->stop();
  }

  /// Writes the file into the model directory and loads it.
  bool load(const char* loader, const char* name, std::string_view contents, float scale = 1) {
    dir_.write(name, contents);
    model_ = load_model_from_file_v2(loader, name, {.model_dir = dir_.path().c_str(), .scale = scale});
    return static_cast<bool>(model_);
  }

  Mesh& mesh(std::size_t index = 0) { return *node_cast<Mesh>(model_->get_child(index)); }
  vec3 position(std::size_t vertex, std::size_t index = 0) { return mesh(index).data().get_position(vertex); }

  std::string material_of_face(std::size_t face, std::size_t index = 0) {
    const Material* material = mesh(index).get_material(mesh(index).data().get_face_materials()[face]);
    return material ? material->get_name() : "none";
  }

  const test::TempDir dir_;
  test::LogCapture log_;
  Ref<Model> model_;
};

}  // namespace tvc
