/*
 * Changes the node tree from inside lifecycle hooks, by toggling, adding, destroying or loading
 * scenes, and checks that components still get balanced hooks. Scripted carries one-shot callbacks
 * for its create, enable and disable hooks. A typical test arms one, triggers an outer change that
 * reaches the hook, checks the journal and then calls expectSettled, which compares hook counters
 * with the actual state and runs one more frame.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/engine/core/Recorder.h"

namespace engine {
namespace {

using testing::Journal;
using testing::Recorder;

constexpr float kFrame = 1.0f / 60.0f;

/// A recorder that runs a piece of scenario code from one of its hooks, once.
struct Scripted : Recorder {
    std::function<void()> onCreateDo, onEnableDo, onDisableDo;
    int creates = 0, enables = 0, disables = 0;  ///< whole history, whatever the journal keeps
    // The slot is emptied before the call, so a script that triggers the same hook again finds
    // nothing to run instead of recursing forever. The local copy keeps the callable alive while
    // it runs.
    static void once(std::function<void()>& f) {
        if (auto g = std::exchange(f, nullptr)) g();
    }
    void onCreate() override {
        ++creates;
        // Recorded before the script runs, so the component's own entry comes ahead of whatever
        // the script causes.
        Recorder::onCreate();
        once(onCreateDo);
    }
    void onEnable() override {
        ++enables;
        Recorder::onEnable();
        once(onEnableDo);
    }
    void onDisable() override {
        ++disables;
        Recorder::onDisable();
        once(onDisableDo);
    }
};

struct ReentrancyTest : ::testing::Test {
    // Declared before the runtime, whose shutdown still runs hooks that write here.
    Journal journal;
    Runtime rt;
    Scene& scene = rt.activate(std::make_unique<Scene>("R"));
    // Holds Refs because tests destroy some of these components; a dead one reads empty and is
    // skipped.
    std::vector<Ref<Scripted>> all;

    // Scripted components have to be attached through here, or expectSettled will not know about
    // them. It also works on nodes of a scene that is not active yet.
    Scripted* add(Node& n, const std::string& label) {
        auto s = std::make_unique<Scripted>();
        s->journal = &journal;
        s->label = label;
        auto* raw = static_cast<Scripted*>(n.attach(std::move(s)));
        all.emplace_back(raw);
        return raw;
    }
    int count(const std::string& entry) const {
        return int(std::count(journal.begin(), journal.end(), entry));
    }

    /// Every component's hooks agree with its state: enabled ones got one more enable than
    /// disable, each was created at most once, and the next frame updates exactly the enabled.
    void expectSettled() {
        for (const Ref<Scripted>& r : all) {
            if (!r) continue;
            EXPECT_LE(r->creates, 1) << r->label;
            // An enabled component has one enable more than its disables, a disabled one has equal
            // numbers. For example, enable, disable, enable gives 2 - 1 = 1.
            EXPECT_EQ(r->enables - r->disables, r->isActiveAndEnabled() ? 1 : 0) << r->label;
        }
        // Discards the journal, so entries of interest must be checked before calling this.
        journal.clear();
        rt.frame(kFrame);
        for (const Ref<Scripted>& r : all) {
            // Tested again because the frame just run may have carried out a pending destroy.
            if (!r) continue;
            EXPECT_EQ(count(r->label + ".update"), r->isActiveAndEnabled() ? 1 : 0) << r->label;
        }
    }
};

TEST_F(ReentrancyTest, DisableHookSwitchingItsNodeBackOnKeepsTheSiblingRunning) {
    Node* n = scene.createRoot("N");
    Scripted* a = add(*n, "a");
    add(*n, "b");
    rt.frame(kFrame);
    journal.clear();
    // Runs while the outer setActive(false) is still going through the node's components: a is
    // already off, b is not yet.
    a->onDisableDo = [n] { n->setActive(true); };
    n->setActive(false);
    EXPECT_TRUE(n->activeInHierarchy());
    // The outer call notices that the node is active again and stops, so b gets neither a disable
    // nor a second enable.
    EXPECT_EQ(journal, (Journal{"a.disable", "a.enable"}));  // b never went off
    expectSettled();
}

TEST_F(ReentrancyTest, EnableHookTogglingItsOwnNodeEnablesTheRestOnce) {
    Node* n = scene.createRoot("N");
    n->setActive(false);
    Scripted* a = add(*n, "a");
    add(*n, "b");
    add(*n, "c");
    // Nested inside the outer activation, before b and c have had their turn. Both the inner and
    // the outer call could enable them, and only one of the two may.
    a->onEnableDo = [n] {
        n->setActive(false);
        n->setActive(true);
    };
    n->setActive(true);
    EXPECT_EQ(count("b.create"), 1);
    EXPECT_EQ(count("c.enable"), 1);
    expectSettled();
}

TEST_F(ReentrancyTest, HookSwitchingASiblingNodeDuringTheParentsActivation) {
    Node* p = scene.createRoot("P");
    p->setActive(false);
    Node* first = p->createChild("First");
    Node* second = p->createChild("Second");
    Scripted* a = add(*first, "a");
    add(*second, "b");
    // Toggles the sibling while the parent's activation is still under way, so b could be reached
    // both by this call and by the parent's walk.
    a->onEnableDo = [second] {
        second->setActive(false);
        second->setActive(true);
    };
    p->setActive(true);
    EXPECT_EQ(count("b.enable"), 1);
    expectSettled();

    // And switched off for good from the sibling's disable hook while the parent goes off.
    Scripted* b2 = add(*second, "b2");
    b2->onDisableDo = [first] { first->setActive(true); };
    // Clears Second's own flag during the parent's switch-off. Turning P on again therefore brings
    // back First but not Second.
    a->onDisableDo = [second] { second->setActive(false); };
    p->setActive(false);
    expectSettled();
    p->setActive(true);
    EXPECT_FALSE(second->activeInHierarchy());
    expectSettled();
}

TEST_F(ReentrancyTest, ComponentAddedByACreateHookRunsOnce) {
    Node* n = scene.createRoot("N");
    n->setActive(false);
    Scripted* a = add(*n, "a");
    // Grows the component list of n while the activation is walking it.
    a->onCreateDo = [this, n] { add(*n, "late"); };
    n->setActive(true);
    // The node already counts as active, so the new component goes through reset, create and
    // enable inside the attach call, before a's own enable. The outer walk must not enable it a
    // second time.
    EXPECT_EQ(journal,
              (Journal{"a.reset", "a.create", "late.reset", "late.create", "late.enable", "a.enable"}));
    expectSettled();
}

TEST_F(ReentrancyTest, DestroyFromAHookIsDeferredAndRunsEachHookOnce) {
    Node* n = scene.createRoot("N");
    n->setActive(false);
    Scripted* a = add(*n, "a");
    Node* victim = scene.createRoot("Victim");
    add(*victim, "v");
    a->onEnableDo = [victim] { victim->destroy(); };
    n->setActive(true);
    EXPECT_TRUE(victim->activeInHierarchy());  // still there until the end of the frame
    journal.clear();
    rt.frame(kFrame);
    // Exactly one of each, although the destroy was asked for from within another node's
    // activation.
    EXPECT_EQ(count("v.disable"), 1);
    EXPECT_EQ(count("v.destroy"), 1);
    expectSettled();
}

TEST_F(ReentrancyTest, LoadSceneFromAHookOutsideAFrameWaitsForTheWalkToEnd) {
    rt.registerScene("Next", [this](std::string_view name) {
        auto s = std::make_unique<Scene>(std::string(name));
        // The new scene is not active yet, so this records only "fresh.reset"; create and enable
        // follow once the scene is switched in.
        add(*s->createRoot("Fresh"), "fresh");
        return s;
    });
    Node* n = scene.createRoot("N");
    n->setActive(false);
    Scripted* a = add(*n, "a");
    add(*n, "b");  // still to be enabled when the load is asked for
    a->onEnableDo = [this] { rt.loadScene("Next"); };
    journal.clear();
    n->setActive(true);
    EXPECT_EQ(rt.activeSceneName(), "Next");
    // b is still enabled before the load takes effect. The new scene is then built, the old one is
    // disabled and destroyed, and only after that are the new components created.
    EXPECT_EQ(journal, (Journal{"a.create", "a.enable", "b.create", "b.enable", "fresh.reset", "a.disable",
                                "b.disable", "a.destroy", "b.destroy", "fresh.create", "fresh.enable"}));
    expectSettled();
}

TEST_F(ReentrancyTest, DestroyRunsChildrenHooksBeforeTheirParents) {
    Node* root = scene.createRoot("Root");
    add(*root, "root");
    Node* child = root->createChild("Child");
    add(*child, "child");
    add(*child->createChild("Grandchild"), "grandchild");
    add(*root->createChild("Second"), "second");
    rt.frame(kFrame);
    journal.clear();

    root->destroy();
    rt.frame(kFrame);
    // Keeps only disable and destroy entries, since the frame also records its normal update hooks
    // before the deferred destroy.
    const Journal hooks = [&] {
        Journal out;
        for (const auto& e : journal) {
            if (e.find(".disable") != std::string::npos || e.find(".destroy") != std::string::npos)
                out.push_back(e);
        }
        return out;
    }();
    // Two separate passes over the subtree: every disable comes before the first destroy, and each
    // pass visits children before their parent.
    EXPECT_EQ(hooks, (Journal{"grandchild.disable", "child.disable", "second.disable", "root.disable",
                              "grandchild.destroy", "child.destroy", "second.destroy", "root.destroy"}));

    // A scene teardown keeps the same rule.
    Node* p = scene.createRoot("P");
    add(*p, "p");
    add(*p->createChild("C"), "c");
    journal.clear();
    // Replaces the active scene outside a frame, so the old one is torn down within this call. p
    // and c never started, yet still get both hooks.
    rt.activate(std::make_unique<Scene>("Other"));
    EXPECT_EQ(journal, (Journal{"c.disable", "p.disable", "c.destroy", "p.destroy"}));
}

TEST_F(ReentrancyTest, ResetSeesItsNodeInItsTree) {
    struct Probe : Component {
        std::string seen;
        // Yields "none" if the component has no node yet, and a shorter path if the node is not
        // linked to its parent.
        void reset() override { seen = node() ? node()->path() : "none"; }
    };
    Node* child = scene.createRoot("Root")->createChild("Child");
    EXPECT_EQ(child->addComponent<Probe>()->seen, "/Root/Child");
}

TEST(SceneLoadTwice, TheLaterRequestWinsWithAWarningNamingBoth) {
    testing::Journal journal;
    Runtime rt;
    for (const char* name : {"First", "Second"}) {
        rt.registerScene(name, [](std::string_view n) { return std::make_unique<Scene>(std::string(n)); });
    }
    struct Loader : Component {
        // Both requests come from one update, inside a frame, so the first is still pending when
        // the second arrives.
        void update() override {
            runtime()->loadScene("First");
            runtime()->loadScene("Second");
        }
    };
    Scene& s = rt.activate(std::make_unique<Scene>("Start"));
    s.createRoot("L")->addComponent<Loader>();
    log::Capture capture;
    rt.frame(kFrame);
    EXPECT_EQ(rt.activeSceneName(), "Second");
    // The text names the winner first and the dropped request second, and is expected exactly
    // once.
    EXPECT_EQ(capture.count(log::Level::Warn,
                            "Scene 'Second' is loaded instead of 'First', which was asked for earlier in the "
                            "same frame"),
              1);
}

}  // namespace
}  // namespace engine
