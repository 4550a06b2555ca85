/*
 * Tests the ready hook, which runs once for each component, children before their parent and
 * components of one node in the order they were added. In a tree built before its scene is
 * activated, it comes before the create hooks. For components added to a live scene, it waits for
 * the next frame and falls between create and start. The probes write their hooks into a shared
 * journal, and the tests compare its order.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Ready.h"
#include "engine/core/Runtime.h"
#include "tests/engine/core/Recorder.h"

namespace engine {
namespace {

using testing::Journal;

constexpr float kFrame = 1.0f / 60.0f;

/// Records its ready hook, and what it could see of its children's then.
struct ReadyProbe : Component {
    Journal* journal = nullptr;
    std::string label;
    bool throws = false;
    bool childrenWereReady = true;

    // Looks at direct children only, which is enough because each child's own probe checks the
    // level below. The flag can only fall from true to false, and a node without children leaves
    // it as it was.
    void onReady() override {
        for (std::size_t i = 0; i < node()->childCount(); ++i)
            for (const auto& c : node()->child(i)->components())
                childrenWereReady = childrenWereReady && c->ready();
        // Written before the throw, so a failing hook still shows in the journal.
        journal->push_back(label + ".ready");
        if (throws) throw std::runtime_error("not ready");
    }
    void onCreate() override { journal->push_back(label + ".create"); }
    void onStart() override { journal->push_back(label + ".start"); }
};

ReadyProbe* probe(Node& on, Journal& journal, std::string label) {
    auto p = std::make_unique<ReadyProbe>();
    // Set before attach, because on a live node the create hook may run inside it and writes
    // through journal.
    p->journal = &journal;
    p->label = std::move(label);
    return static_cast<ReadyProbe*>(on.attach(std::move(p)));
}

/// Root (a, b) with a child (c) holding a grandchild (d), switched off: inactive nodes are readied.
std::unique_ptr<Node> tree(Journal& journal, ReadyProbe** a = nullptr) {
    auto root = std::make_unique<Node>("Root");
    ReadyProbe* first = probe(*root, journal, "a");
    probe(*root, journal, "b");
    Node* child = root->createChild("Child");
    probe(*child, journal, "c");
    Node* grandchild = child->createChild("Grandchild");
    grandchild->setActive(false);
    probe(*grandchild, journal, "d");
    if (a) *a = first;
    return root;
}

TEST(Ready, ASceneReadiesItsTreesChildrenFirstOnceBeforeAnyCreate) {
    Journal journal;
    Runtime rt;
    auto scene = std::make_unique<Scene>("Built");
    ReadyProbe* a = nullptr;
    scene->addRoot(tree(journal, &a));
    rt.activate(std::move(scene));
    rt.frame(kFrame);
    rt.frame(kFrame);
    // The grandchild's d is readied although its node is off, but it gets no create or start. The
    // second frame adds nothing.
    EXPECT_EQ(journal, (Journal{"d.ready", "c.ready", "a.ready", "b.ready", "a.create", "b.create",
                                "c.create", "a.start", "b.start", "c.start"}));
    EXPECT_TRUE(a->childrenWereReady);
}

TEST(Ready, ComponentsAddedAtRunTimeAreReadiedChildrenFirstBeforeTheirStarts) {
    Journal journal;
    Runtime rt;
    Scene& scene = rt.activate(std::make_unique<Scene>("Live"));
    Node* root = scene.createRoot("Root");
    // Parent first, as code that puts a tree together by hand often does.
    ReadyProbe* parent = probe(*root, journal, "parent");
    probe(*root->createChild("Child"), journal, "child");
    EXPECT_FALSE(parent->ready());
    rt.frame(kFrame);
    // The creates follow the order of adding, parent first, while the readies turn it round.
    EXPECT_EQ(journal, (Journal{"parent.create", "child.create", "child.ready", "parent.ready",
                                "parent.start", "child.start"}));
    EXPECT_TRUE(parent->childrenWereReady);

    // A later addition to a ready tree readies only itself.
    journal.clear();
    probe(*root, journal, "late");
    rt.frame(kFrame);
    EXPECT_EQ(journal, (Journal{"late.create", "late.ready", "late.start"}));
}

TEST(Ready, AThrowingReadyIsReportedAndTheRestGoesOn) {
    Journal journal;
    Runtime rt;
    auto root = std::make_unique<Node>("Root");
    ReadyProbe* faulty = probe(*root, journal, "faulty");
    faulty->throws = true;
    probe(*root, journal, "next");
    log::Capture capture;
    // The tree is in no scene yet, so the journal gets ready entries and no creates.
    readyTree(*root);
    readyTree(*root);  // once only, the faulty one too
    EXPECT_EQ(journal, (Journal{"faulty.ready", "next.ready"}));
    EXPECT_EQ(capture.countContaining(log::Level::Error, "onReady of a component on /Root failed: not ready"),
              1);

    Scene& scene = rt.activate(std::make_unique<Scene>("Live"));
    scene.addRoot(std::move(root));
    rt.frame(kFrame);
    EXPECT_TRUE(faulty->started());  // it still lives its life
}

}  // namespace
}  // namespace engine
