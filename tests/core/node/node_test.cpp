#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/node/ref.h"
#include "core/node/resource_mgr.h"
#include "tests/support/recording_renderer.h"

namespace tvc {
namespace {

struct Fate {
  bool deleted = false;
  Renderer* cleaned_with = nullptr;
};

class Probe : public Resource {
 public:
  explicit Probe(Fate& fate) : fate_(fate) {}
  ~Probe() override { fate_.deleted = true; }
  int _cleanup(Renderer* renderer) override {
    fate_.cleaned_with = renderer;
    return 1;
  }

 private:
  Fate& fate_;
};

TEST(Node, HasANameAndKinds) {
  Resource resource;
  Node node;
  EXPECT_EQ(node.get_name(), "node_" + std::to_string(node.getid()));
  const std::string long_name(200, 'n');
  node.set_name(long_name.c_str());
  node.set_name(nullptr);
  EXPECT_EQ(node.get_name(), long_name.substr(0, 127));
  EXPECT_TRUE(node.has_name(long_name.c_str()));

  EXPECT_EQ(resource.get_type(), NodeType::kResource);
  EXPECT_EQ(node_cast<Node>(&resource), &resource);
  EXPECT_EQ(node_cast<Resource>(&node), nullptr);
}

TEST(Node, ChildrenGoWithTheirParentUnlessOthersHoldThem) {
  test::RecordingRenderer renderer;
  Fate alone, shared;
  Ref<Node> parent = make_ref<Node>();
  const Ref<Probe> kept = make_ref<Probe>(shared);
  parent->add_child(new Probe(alone));
  parent->add_child(kept.get());

  parent->add_ref();
  EXPECT_EQ(parent->release(&renderer), 1);
  EXPECT_EQ(parent->get_num_children(), 2u);

  EXPECT_EQ(parent.reset(&renderer), 0);
  EXPECT_TRUE(alone.deleted);
  EXPECT_EQ(alone.cleaned_with, &renderer);
  EXPECT_EQ(shared.cleaned_with, nullptr);
  EXPECT_EQ(kept->get_parent(), nullptr);
}

TEST(Node, AReleaseTooManyLeavesNothingDangling) {
  Fate held, child, listed;
  const Ref<Probe> holder = make_ref<Probe>(held);
  EXPECT_EQ(holder->release(nullptr), 1);
  EXPECT_FALSE(held.deleted);

  Node parent;
  parent.add_child(new Probe(child));
  parent.get_child(0)->release(nullptr);
  EXPECT_EQ(parent.get_num_children(), 0u);

  ResourceMgr manager;
  manager.add_resource(new Probe(listed));
  manager.get_resource_by_index(0)->release(nullptr);
  EXPECT_EQ(manager.get_num_resources(), 0u);
}

TEST(Node, HasOneParentAndNoCycles) {
  const Ref<Node> root = make_ref<Node>();
  Node* middle = new Node;
  Node* leaf = new Node;
  root->add_child(middle);
  middle->add_child(leaf);
  EXPECT_FALSE(leaf->add_child(leaf));
  EXPECT_FALSE(leaf->add_child(root.get()));

  EXPECT_TRUE(root->add_child(leaf));
  EXPECT_TRUE(root->add_child(leaf));
  EXPECT_EQ(middle->get_num_children(), 0u);
  EXPECT_EQ(root->get_num_children(), 2u);
  EXPECT_EQ(leaf->get_ref(), 1);
  EXPECT_FALSE(middle->remove_child(leaf));
}

TEST(Node, ChildrenKeepTheirOrderThroughAnyRemovals) {
  std::mt19937 random(1);
  Node parent;
  std::vector<Node*> expected;
  for (int step = 0; step < 6000; ++step) {
    const bool growing = step / 1000 % 2 == 0;
    if (expected.empty() || (random() % 4 != 0) == growing) {
      parent.add_child(expected.emplace_back(new Node));
    } else {
      const std::size_t index = random() % expected.size();
      ASSERT_EQ(parent.get_child(index), expected[index]);
      parent.remove_child(expected[index]);
      expected.erase(expected.begin() + index);
    }
    ASSERT_EQ(parent.get_child(expected.size()), nullptr);
  }
  std::vector<Node*> walked;
  for (Node* child : parent.children()) walked.push_back(child);
  EXPECT_EQ(walked, expected);
}

TEST(Node, AChainDeeperThanTheStackIsReleased) {
  Fate last;
  Node* root = new Node;
  Node* tip = root;
  for (int i = 0; i < 200000; ++i) {
    tip->add_child(new Node);
    tip = tip->get_child(0);
  }
  tip->add_child(new Probe(last));
  root->release(nullptr);
  EXPECT_TRUE(last.deleted);
}

TEST(ResourceMgr, ReleasesOnlyWhatIsUnusedAndItsRenderers) {
  test::RecordingRenderer renderer;
  Fate unused, used, foreign;
  ResourceMgr manager;
  const Ref<Probe> user = make_ref<Probe>(used);
  Probe* other = new Probe(foreign);
  other->set_renderer_id(renderer.getid() + 1);
  other->set_name("other");
  for (Probe* probe : {new Probe(unused), user.get(), other, other}) EXPECT_TRUE(manager.add_resource(probe));

  EXPECT_EQ(manager.release_resource(&renderer, user.get()), 2);
  manager.release_all_resources(&renderer);
  EXPECT_EQ(unused.cleaned_with, &renderer);
  EXPECT_EQ(manager.get_resource_ids(), std::vector({user->getid(), other->getid()}));
  EXPECT_EQ(manager.get_resource("other"), other);

  manager.kill_all_resources(&renderer);
  EXPECT_EQ(used.cleaned_with, &renderer);
  EXPECT_FALSE(used.deleted);
  EXPECT_EQ(manager.get_resource(user->getid()), nullptr);

  manager.stop(nullptr);
  EXPECT_TRUE(foreign.deleted);
}

TEST(ResourceMgr, FindsTheFirstListedOfANameThroughRenamesAndRemovals) {
  ResourceMgr manager;
  Fate fates[3];
  Probe* resources[3];
  for (int i = 0; i < 3; ++i) {
    resources[i] = new Probe(fates[i]);
    resources[i]->set_name(i == 1 ? "b" : "a");
    manager.add_resource(resources[i]);
  }
  const auto [first, second, third] = resources;
  EXPECT_EQ(manager.get_resource("a"), first);
  second->set_name("a");
  EXPECT_EQ(manager.get_resource("a"), first);
  EXPECT_EQ(manager.get_resource("b"), nullptr);
  first->set_name("x");
  EXPECT_EQ(manager.get_resource("a"), second);
  EXPECT_EQ(manager.get_resource("x"), first);
  manager.kill_resource(nullptr, second);
  EXPECT_TRUE(fates[1].deleted);
  EXPECT_EQ(manager.get_resource("a"), third);

  const std::string long_name(200, 'n');
  third->set_name(long_name.c_str());
  EXPECT_EQ(manager.get_resource(long_name.c_str()), third);
  EXPECT_EQ(manager.get_resource(long_name.substr(0, Node::kMaxNameLength).c_str()), third);
  EXPECT_EQ(manager.get_resource(long_name.substr(0, Node::kMaxNameLength - 1).c_str()), nullptr);
  EXPECT_EQ(manager.get_resource(static_cast<const char*>(nullptr)), nullptr);

  // Listed again, it comes after those already listed.
  const Ref<Probe> held(first);
  manager.kill_resource(nullptr, first);
  third->set_name("x");
  EXPECT_EQ(manager.get_resource("x"), third);
  manager.add_resource(first);
  EXPECT_EQ(manager.get_resource("x"), third);
}

}  // namespace
}  // namespace tvc
