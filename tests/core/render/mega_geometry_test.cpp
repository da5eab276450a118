#include "core/render/mega_geometry.h"

#include <gtest/gtest.h>

#include "tests/support/recording_renderer.h"

namespace tvc {
namespace {

void allocate(GeometryCore& geometry, size_t vertices, size_t faces, bool faces_u32 = true) {
  geometry.set_alloc_params_num_vertices(vertices);
  ASSERT_TRUE(geometry.alloc_vertex_data() && geometry.alloc_face_data(faces, faces_u32));
  geometry.set_face_indices(0, 0, 1, 2);
}

TEST(MegaGeometry, PacksSlabsInOrderAndRebasesTheirFaces) {
  test::RecordingRenderer renderer;
  GeometryCore geometry;
  geometry.set_alloc_params_num_user_attribs(4);
  allocate(geometry, 24, 12);
  geometry.set_position(1, vec3(1, 2, 3));
  MegaGeometry mega;
  ASSERT_TRUE(mega.alloc_vb(nullptr, 50, false) && mega.alloc_ib(nullptr, 100));
  renderer.vertex_buffer_gcore_upload(nullptr, &mega.storage());
  mega.upload(&renderer);

  GeometrySlab* first = mega.alloc_slab(&geometry);
  const int first_id = first->id;
  EXPECT_EQ(mega.kill_slab(first), 1);
  EXPECT_EQ(mega.get_slab(first_id), nullptr);
  GeometrySlab* second = mega.alloc_slab(&geometry);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(mega.get_slab(second->id), second);
  EXPECT_EQ(mega.alloc_slab(&geometry), nullptr);

  mega.upload_slab(second);
  EXPECT_EQ(mega.storage().get_position(25), vec3(1, 2, 3));
  EXPECT_EQ(mega.storage().get_face_indices(12)->c, 26u);
  EXPECT_TRUE(mega.storage().is_update_vertex_buffer_needed());
  EXPECT_TRUE(mega.storage().is_ib_update_faces_list_needed());
}

TEST(MegaGeometry, RefusesWhatItCannotHold) {
  GeometryCore narrow, separate, list, plain;
  allocate(narrow, 3, 1, false);
  separate.get_alloc_params_ptr()->separate_arrays = true;
  allocate(separate, 3, 1);
  allocate(list, 3, 0);
  list.alloc_face_data_v2(3, MESH_FACE_TRIANGLE_LIST);
  allocate(plain, 30, 1);
  MegaGeometry mega;
  mega.alloc_vb(nullptr, 30, false);
  mega.alloc_ib(nullptr, 10);
  for (GeometryCore* geometry : {&narrow, &separate, &list}) EXPECT_EQ(mega.alloc_slab(geometry), nullptr);

  // A source that has shrunk since it was placed is not read.
  GeometrySlab* slab = mega.alloc_slab(&plain);
  ASSERT_NE(slab, nullptr);
  allocate(plain, 3, 1);
  mega.upload_slab(slab);
  EXPECT_EQ(mega.storage().get_face_indices(0)->c, 0u);

  EXPECT_EQ(mega.alloc_vb(nullptr, SIZE_MAX / 2, false), 0);
  EXPECT_EQ(mega.alloc_slab(&plain), nullptr);
}

}  // namespace
}  // namespace tvc
