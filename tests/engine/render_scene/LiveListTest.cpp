// The lists of live components that the render, UI and audio services read instead of walking
// the scene: membership follows enable, activity and destroy; two runtimes do not see each
// other's components; ties are broken in scene order.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/LiveList.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneOrder.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/RenderService.h"

namespace engine::render {
namespace {

// Collects the pointers in the list's own order, which need not be scene order. Tests therefore
// compare sizes and membership, never positions.
std::vector<MeshRenderer*> listedIn(const Runtime& rt) {
    std::vector<MeshRenderer*> out;
    LiveList<MeshRenderer>::forEachIn(rt, [&](MeshRenderer& r) { out.push_back(&r); });
    return out;
}

bool listed(const Runtime& rt, const MeshRenderer* r) {
    const auto all = listedIn(rt);
    return std::find(all.begin(), all.end(), r) != all.end();
}

// The runtime must be declared before the scene reference, because members are initialised in
// declaration order and the reference comes from activating a scene in that runtime.
struct LiveListFixture : ::testing::Test {
    Runtime rt;
    Scene& scene = rt.activate(std::make_unique<Scene>("Live"));
};

TEST_F(LiveListFixture, MembershipFollowsEnableActivityAndDestroy) {
    Node* parent = scene.createRoot("Parent");
    Node* a = parent->createChild("A");
    Node* b = parent->createChild("B");
    Node* c = scene.createRoot("C");
    auto* ra = a->addComponent<MeshRenderer>();
    auto* rb = b->addComponent<MeshRenderer>();
    auto* rc = c->addComponent<MeshRenderer>();
    EXPECT_EQ(listedIn(rt).size(), 3u);

    // The first of three entries leaves, so a list that fills the gap with its last entry has to
    // move rc. The lookups after it show that neither remaining entry was lost.
    ra->setEnabled(false);
    EXPECT_FALSE(listed(rt, ra));
    EXPECT_TRUE(listed(rt, rb));
    EXPECT_TRUE(listed(rt, rc)) << "the swap into the hole keeps the moved entry findable";

    // Deactivating the parent delists rb although its own enabled flag is unchanged. Being listed
    // needs both an enabled component and an active chain of parents.
    parent->setActive(false);
    EXPECT_FALSE(listed(rt, rb));
    ra->setEnabled(true);
    EXPECT_FALSE(listed(rt, ra)) << "enabled under an inactive parent is not live";
    // Reactivation brings back both children, including ra, which was enabled while the parent was
    // inactive.
    parent->setActive(true);
    EXPECT_TRUE(listed(rt, ra));
    EXPECT_TRUE(listed(rt, rb));

    c->destroy();
    // Destruction is carried out by the flush, so the list is checked only after it. The survivors
    // are then compared by pointer, since a size of 2 alone would not show which entries remain.
    rt.flushDestroys();
    EXPECT_EQ(listedIn(rt).size(), 2u);
    for (MeshRenderer* r : listedIn(rt))
        EXPECT_TRUE(r == ra || r == rb);
}

TEST_F(LiveListFixture, SwapRemovalKeepsEveryOtherEntryAfterManyLeaves) {
    std::vector<MeshRenderer*> all;
    for (int i = 0; i < 40; ++i)
        all.push_back(scene.createRoot("R")->addComponent<MeshRenderer>());
    // Leave in a scattered order, then check the rest after each leave.
    for (int step = 0; step < 40; step += 3) {
        all[static_cast<std::size_t>(step)]->setEnabled(false);
        // By now the multiples of 3 up to step have left. After step 6, entries 0, 3 and 6 are
        // gone, 9 is still listed because 9 > 6, and 7 is listed because it never leaves.
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ(listed(rt, all[static_cast<std::size_t>(i)]), i > step || i % 3 != 0) << i;
    }
    for (int step = 0; step < 40; step += 3)
        all[static_cast<std::size_t>(step)]->setEnabled(true);
    EXPECT_EQ(listedIn(rt).size(), 40u);
}

TEST_F(LiveListFixture, ComponentsOfAnotherRuntimeAreNotVisited) {
    scene.createRoot("Mine")->addComponent<MeshRenderer>();
    {
        // The inner scope destroys the second runtime before the last checks, while the fixture's
        // runtime lives on.
        Runtime other;
        Scene& s = other.activate(std::make_unique<Scene>("Other"));
        s.createRoot("Theirs")->addComponent<MeshRenderer>();
        s.createRoot("Theirs")->addComponent<MeshRenderer>();
        EXPECT_EQ(listedIn(rt).size(), 1u);
        EXPECT_EQ(listedIn(other).size(), 2u);
    }
    EXPECT_EQ(listedIn(rt).size(), 1u);
    // Unlike the per-runtime visits, this size takes no runtime and covers the whole list. Entries
    // left behind by the destroyed runtime would show up here, even though a visit through rt
    // would skip them.
    EXPECT_EQ(LiveList<MeshRenderer>::size(), 1u) << "a destroyed runtime leaves nothing listed";
}

TEST_F(LiveListFixture, DescribeSkipsNodesThatDrawNothingAndSortsCamerasInSceneOrder) {
    auto* service =
        rt.addService(std::make_unique<RenderService>(std::make_unique<NullRenderDevice>(), nullptr));
    for (int i = 0; i < 200; ++i)
        scene.createRoot("Inert")->createChild("Child");
    // Two cameras of equal depth, the later one in scene order enabled first.
    Node* first = scene.createRoot("First");
    Node* second = scene.createRoot("Second");
    // The camera on the second node is added first, so joining order is the reverse of scene
    // order. If ties were left in joining order, the green camera would come out first and the
    // check below would fail.
    auto* late = second->addComponent<Camera>();
    late->backgroundColor = {0, 1, 0, 1};
    auto* early = first->addComponent<Camera>();
    early->backgroundColor = {1, 0, 0, 1};
    auto* box = scene.createRoot("Box")->addComponent<MeshRenderer>();
    box->material.setColor({0.2f, 0.3f, 0.4f, 1});

    // One frame object is reused for all three describe calls. Old contents must be dropped on
    // each call, or the final check for an empty item list would fail.
    FrameDescription frame;
    service->describe(rt, frame);
    ASSERT_EQ(frame.cameras.size(), 2u);
    EXPECT_EQ(frame.cameras[0].clearColour, glm::vec4(1, 0, 0, 1)) << "equal depths draw in scene order";
    ASSERT_EQ(frame.items.size(), 1u);
    EXPECT_EQ(frame.items[0].material.baseColour, glm::vec4(0.2f, 0.3f, 0.4f, 1));

    // Raising the depth of the camera that was first moves it behind the other, which shows that
    // depth outranks scene order.
    early->depth = 1;
    service->describe(rt, frame);
    EXPECT_EQ(frame.cameras[0].clearColour, glm::vec4(0, 1, 0, 1)) << "lower depth first";
    box->node()->setActive(false);
    service->describe(rt, frame);
    EXPECT_TRUE(frame.items.empty());
}

TEST_F(LiveListFixture, SceneOrderMatchesADepthFirstWalk) {
    // Build a small tree and check every pair against the order a walk of the scene visits.
    Node* a = scene.createRoot("A");
    Node* a1 = a->createChild("A1");
    Node* a11 = a1->createChild("A11");
    Node* a2 = a->createChild("A2");
    Node* b = scene.createRoot("B");
    b->createChild("B1");
    Node* kept = scene.createRoot("Kept");
    kept->createChild("KeptChild");
    // The kept root is created last and then marked to survive scene loads. The walk must still
    // visit it and its child, giving 8 nodes in total, and the ordering has to agree with the walk
    // there too.
    rt.keepAcrossLoads(*kept);
    std::vector<Node*> walk;
    rt.forEachSceneNode([&](Node& n) { walk.push_back(&n); });
    ASSERT_EQ(walk.size(), 8u);
    // All 64 ordered pairs are compared, including each node with itself, where the answer must be
    // false. A comparison used for sorting has to be strict in this way.
    for (std::size_t i = 0; i < walk.size(); ++i)
        for (std::size_t j = 0; j < walk.size(); ++j)
            EXPECT_EQ(precedesInScene(*walk[i], *walk[j]), i < j)
                << walk[i]->name() << " vs " << walk[j]->name();
    // Before the move A11 comes ahead of A2, because the subtree of A1 is walked first. With A2 as
    // first child the order reverses, so the comparison must follow current sibling positions, not
    // creation order or depth.
    a2->setSiblingIndex(0);
    EXPECT_TRUE(precedesInScene(*a2, *a11));
}

}  // namespace
}  // namespace engine::render
