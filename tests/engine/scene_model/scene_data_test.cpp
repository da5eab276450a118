#include "engine/core/scene_data.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "core/render/texture.h"
#include "core/render/texture_mgr.h"
#include "core/scene/material.h"
#include "core/scene/object.h"
#include "engine/core/scene3d.h"

namespace tve {
namespace {

using testing::ElementsAre;

class CountedObject : public tvc::Object {
 public:
  explicit CountedObject(int& deaths) : deaths_(deaths) {}
  ~CountedObject() override { ++deaths_; }

 private:
  int& deaths_;
};

class SceneDataTest : public testing::Test {
 protected:
  SceneDataTest() { view.set_view_mode(true); }

  SceneNodeObject* add_object(int owner = 0) {
    auto* node = scene.create_node<SceneNodeObject>(new CountedObject(deaths));
    node->set_owner_win3d_id(owner);
    return node;
  }

  SceneNodeScript* add_script(const char* name, SCRIPT_RUN_MODE mode) {
    auto* node = scene.create_node<SceneNodeScript>();
    node->set_name(name);
    node->set_run_mode(mode);
    return node;
  }

  int deaths = 0;
  Scene3D scene3d;
  SceneData& scene = *scene3d.get_scene_data();
  SceneData view;
};

TEST_F(SceneDataTest, FindsNodesByIdNameAndKind) {
  SceneNodeScript* script = add_script("twin", SCRIPT_RUN_MODE_INIT);
  SceneNodeObject* object = add_object();
  object->set_name("twin");
  tvc::Node* core = object->get_TVC_node();

  EXPECT_EQ(object->getid(), core->getid());
  EXPECT_STREQ(core->get_name(), "twin");
  EXPECT_EQ(scene.get_TVC_node(core->getid()), core);
  EXPECT_EQ(scene.get_node_tve3d(core), object);
  EXPECT_EQ(scene.get_node("twin"), object) << "objects are searched before scripts";
  EXPECT_EQ(scene.find<SceneNodeScript>("twin"), script);
  EXPECT_EQ(scene.find<SceneNodeScript>(object->getid()), nullptr);
  EXPECT_EQ(scene.at<SceneNodeScript>(1), nullptr);
  EXPECT_EQ(scene.get_node(static_cast<const char*>(nullptr)), nullptr);

  script->set_name((std::string(127, 'n') + "one ending").c_str());
  EXPECT_EQ(scene.get_node((std::string(127, 'n') + "another").c_str()), script);
}

TEST_F(SceneDataTest, ANameFindsTheOldestNodeThatHasItNowInEachDataThatHoldsIt) {
  SceneNodeObject* first = add_object();
  SceneNodeObject* second = add_object();
  SceneNodeObject* third = add_object();
  for (SceneNodeObject* node : {third, second}) node->set_name("same");
  scene.copy_all_lists(&view);
  EXPECT_EQ(scene.get_node("same"), second);
  EXPECT_EQ(view.get_node("same"), second);

  first->set_name("same");
  second->set_name("other");
  for (const SceneData* data : {&scene, &view}) {
    EXPECT_EQ(data->get_node("same"), first);
    EXPECT_EQ(data->get_node("other"), second);
  }
  EXPECT_EQ(scene.get_node(("node_" + std::to_string(third->getid())).c_str()), nullptr) << "a name left behind";

  view.remove_node(first);
  EXPECT_EQ(view.get_node("same"), third);
  EXPECT_EQ(scene.get_node("same"), first);
  scene.kill_node(third, nullptr, 0);
  EXPECT_EQ(view.get_node("same"), nullptr);
  scene.clear();
  EXPECT_EQ(scene.get_node("other"), nullptr);
}

TEST_F(SceneDataTest, ANodeThatWrapsAnotherCoreNodeMovesToItsIdEverywhere) {
  SceneNodeObject* node = add_object();
  scene.copy_all_lists(&view);
  const int old_id = node->getid();

  node->set_TVC_node(nullptr, new CountedObject(deaths));

  EXPECT_EQ(deaths, 1);
  for (const SceneData* data : {&scene, &view}) {
    EXPECT_EQ(data->get_node(old_id), nullptr);
    EXPECT_EQ(data->get_node(node->getid()), node);
  }
}

TEST_F(SceneDataTest, AKilledNodeLeavesEveryViewWhoeverOwnsIt) {
  for (const int killer : {7, 8}) {
    SceneNodeObject* node = add_object(7);
    const int id = node->getid();
    scene.copy_all_lists(&view);
    deaths = 0;

    scene.kill_node(node, nullptr, killer);

    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(view.get_node(id), nullptr);
    EXPECT_EQ(view.get_TVC_node(id), nullptr);
    EXPECT_FALSE(view.is_behind(scene));
  }
}

TEST_F(SceneDataTest, CleaningAViewReleasesOnlyWhatItsWindowOwns) {
  const int own = add_object(7)->getid();
  const int foreign = add_object(8)->getid();
  scene.copy_all_lists(&view);

  view.cleanup(nullptr, 7);

  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(scene.get_TVC_node(own), nullptr);
  EXPECT_NE(scene.get_TVC_node(foreign), nullptr);
}

TEST_F(SceneDataTest, CleaningTheSceneDestroysEachNodeOnceTheViewsHaveLetGo) {
  const int seen = add_object()->getid();
  scene.copy_all_lists(&view);
  add_object();

  scene3d.cleanup(nullptr);
  EXPECT_EQ(deaths, 1);
  EXPECT_NE(view.get_TVC_node(seen), nullptr);

  view.cleanup(nullptr, 7);
  EXPECT_EQ(deaths, 2);
}

TEST_F(SceneDataTest, ABareCoreNodeIsForgottenWhenItsOwnerDestroysIt) {
  SceneNodeObject* parent = add_object();
  auto* child = new CountedObject(deaths);
  const int id = child->getid();
  parent->get_TVC_node()->add_child(child);
  view.add_TVC_node(child);
  scene.copy_all_lists(&view);
  ASSERT_EQ(view.get_TVC_node(id), child);

  scene.kill_node(parent, nullptr, 0);

  EXPECT_EQ(deaths, 2);
  EXPECT_EQ(view.get_TVC_node(id), nullptr);
}

TEST_F(SceneDataTest, AViewFallsBehindOnlyByChangesFromElsewhere) {
  view.add_node(add_object());
  EXPECT_FALSE(view.is_behind(scene));

  // One change on each side leaves the versions equal.
  tvc::Object bare;
  view.add_TVC_node(&bare);
  add_object();
  EXPECT_TRUE(view.is_behind(scene));

  scene.copy_all_lists(&view);
  EXPECT_FALSE(view.is_behind(scene));
}

TEST_F(SceneDataTest, AKilledTextureLivesOnOnlyWhileAMaterialUsesIt) {
  tvc::TextureMgr& textures = *tvc::TextureMgr::get();
  const auto add_texture = [&](bool listed) {
    auto* texture = new tvc::Texture;
    if (listed) textures.add_resource(texture);
    return scene.create_node<SceneNodeTexture>(texture);
  };

  scene.kill_node(add_texture(true), nullptr, 0);
  EXPECT_EQ(textures.get_num_resources(), 0u);

  for (const bool listed : {true, false}) {
    SceneNodeTexture* node = add_texture(listed);
    auto* texture = static_cast<tvc::Texture*>(node->get_TVC_node());
    auto* material = new tvc::Material;
    scene.create_node<SceneNodeMaterial>(material);
    material->add_texture(texture);

    scene.kill_node(node, nullptr, 0);
    EXPECT_EQ(texture->get_ref(), listed ? 2 : 1);
  }
  scene.kill_all_nodes(nullptr, 0);
  textures.release_all_textures(nullptr, nullptr);
  EXPECT_EQ(textures.get_num_resources(), 0u);
}

TEST_F(SceneDataTest, AScriptMayKillItselfAndOthersWhileItsRunPointIsWalked) {
  add_script("first", SCRIPT_RUN_MODE_FRAME);
  add_script("init", SCRIPT_RUN_MODE_INIT);
  SceneNodeScript* victim = add_script("victim", SCRIPT_RUN_MODE_FRAME);
  add_script("last", SCRIPT_RUN_MODE_FRAME);
  scene.copy_all_lists(&view);

  std::vector<std::string> visited;
  view.for_each_script(SCRIPT_RUN_MODE_FRAME, [&](SceneNodeScript& node) {
    scene.kill_node(&node, nullptr, 0);
    scene.kill_node(std::exchange(victim, nullptr), nullptr, 0);
    visited.push_back(node.get_name());
    return true;
  });

  EXPECT_THAT(visited, ElementsAre("first", "last"));
  EXPECT_EQ(view.get_num_script_nodes(), 1u);
}

// A thread remembers what it found; each of these changes, on this thread or another, must be seen all the same.
TEST_F(SceneDataTest, ALookUpAfterAChangeSeesTheChange) {
  using Bare = std::unique_ptr<tvc::Object>;
  struct Case {
    const char* change;
    std::function<tvc::Node*(SceneNodeObject& node, Bare& bare)> make;  ///< Gives what the id names after it.
    bool by_bare_id = false;
    bool bare_in_view = true;
  };
  const Case cases[] = {
      {"the node is killed",
       [&](SceneNodeObject& node, Bare&) {
         scene.kill_node(&node, nullptr, 0);
         return nullptr;
       }},
      {"the node lets its core node go",
       [](SceneNodeObject& node, Bare&) {
         node.set_TVC_node(nullptr, nullptr);
         return nullptr;
       }},
      {"the node wraps another core node, of another id",
       [&](SceneNodeObject& node, Bare&) {
         node.set_TVC_node(nullptr, new CountedObject(deaths));
         return nullptr;
       }},
      {"the view is emptied",
       [&](SceneNodeObject&, Bare&) {
         view.clear();
         return nullptr;
       }},
      {"the view is replaced by an empty copy",
       [&](SceneNodeObject&, Bare&) {
         SceneData().copy_all_lists(&view);
         return nullptr;
       }},
      {"a bare core node is taken out",
       [&](SceneNodeObject&, Bare& bare) {
         view.remove_TVC_node(bare.get());
         return nullptr;
       },
       true},
      {"a bare core node is destroyed",
       [&](SceneNodeObject&, Bare& bare) {
         bare.reset();
         return nullptr;
       },
       true},
      {"a bare core node comes in under an id that named nothing",
       [&](SceneNodeObject&, Bare& bare) {
         view.add_TVC_node(bare.get());
         return bare.get();
       },
       true, false},
  };
  for (const bool elsewhere : {false, true}) {
    for (const Case& change : cases) {
      SCOPED_TRACE(testing::Message() << change.change << (elsewhere ? ", on another thread" : ""));
      Bare bare = std::make_unique<tvc::Object>();
      SceneNodeObject* node = add_object();
      scene.copy_all_lists(&view);
      if (change.bare_in_view) view.add_TVC_node(bare.get());
      const int id = change.by_bare_id ? bare->getid() : node->getid();
      view.get_TVC_node(id);

      tvc::Node* expected = nullptr;
      if (elsewhere) {
        std::thread([&] { expected = change.make(*node, bare); }).join();
      } else {
        expected = change.make(*node, bare);
      }

      EXPECT_EQ(view.get_TVC_node(id), expected);
      view.remove_TVC_node(bare.get());
    }
  }
}

// Enough ids that many share a first guess in the thread's table of recent look-ups, each asked of two scene data
// that answer it differently; the second round is answered from that table.
TEST_F(SceneDataTest, ManyIdsAreFoundAgainEachInItsOwnSceneData) {
  std::vector<tvc::Node*> nodes;
  for (int i = 0; i < 300; ++i) nodes.push_back(add_object()->get_TVC_node());
  for (const int round : {1, 2}) {
    SCOPED_TRACE(round);
    for (tvc::Node* node : nodes) {
      ASSERT_EQ(scene.get_TVC_node(node->getid()), node);
      ASSERT_EQ(view.get_TVC_node(node->getid()), nullptr);
    }
  }
}

TEST_F(SceneDataTest, OneThreadLooksUpAndRefreshesWhileAnotherCreatesAndKills) {
  const tvc::Node* stable = add_object()->get_TVC_node();
  std::atomic<bool> done = false;
  std::thread script_thread([&] {
    for (int i = 0; i < 3000; ++i) {
      SceneNodeObject* node = add_object();
      node->set_name("passing");
      scene.kill_node(node, nullptr, 0);
    }
    done = true;
  });
  do {
    if (view.is_behind(scene)) scene.copy_all_lists(&view);
    EXPECT_EQ(view.get_TVC_node(stable->getid()), stable);
    view.get_node("passing");
  } while (!done);
  script_thread.join();

  EXPECT_EQ(deaths, 3000);
  EXPECT_EQ(view.get_num_nodes(SCENE_NODE_OBJECT), 1u);
}

}  // namespace
}  // namespace tve
