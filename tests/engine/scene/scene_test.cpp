/*
 * Checks the scene core: the order of a frame, component hooks, node lifetime, lookup, cloning,
 * scene changes and transforms. Probe components write each hook they receive into the fixture's
 * trace, and a test compares that text after stepping the engine. A probe can also run an action
 * inside a hook, which is how destruction and exceptions are provoked at awkward moments. Linked
 * carries fields and references for the lookup and clone tests.
 */
#include "engine/scene/scene.h"

#include "engine/scene/rect_transform.h"
#include "engine/tweens/tween.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

// Writes its hooks into a shared trace, and can be told to do something in one of them.
class Probe : public Component {
 public:
  explicit Probe(std::string* trace) : _trace(trace) {}

  std::map<std::string, Action<>> on;

 private:
  // The hook is written before its action runs, so it is recorded even if the action throws or
  // destroys this probe. Hooks without an action get an empty one from the map.
  void Note(const std::string& hook) {
    *_trace += hook + ' ';
    on[hook]();
  }
  void Awake() override { Note("awake"); }
  void OnEnable() override { Note("enable"); }
  void Start() override { Note("start"); }
  void Update() override { Note("update"); }
  void LateUpdate() override { Note("late"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
  void OnFocus(bool) override { Note("focus"); }
  void OnPause(bool) override { Note("pause"); }
  void OnQuit() override { Note("quit"); }

  std::string* _trace;
};

class Linked : public Component {
 public:
  FIELDS(Linked, count, inside, outside, peers);
  METHODS(Linked, Raise);

  void Raise(int by) { count += by; }

  int count = 0;
  // Not listed in FIELDS, so a copy's value comes from its own Awake and shows whether the fields
  // were filled in by then.
  int countAtAwake = -1;
  Ref<Node> inside;
  Ref<Node> outside;
  std::vector<Ref<Linked>> peers;

 private:
  void Awake() override { countAtAwake = count; }
};

class SceneTest : public EngineTest {
 protected:
  // The engine is shared by the whole process, and tests here add systems to it and shut it down.
  void TearDown() override { Engine::Instance().Reset(); }
  std::string TakeTrace() { return std::exchange(trace, {}); }
  Ref<Probe> NewProbe(Node* parent = nullptr) { return Node::Create("Probe", parent)->Add<Probe>(&trace); }

  std::string trace;
};

Routine NoteAfter(Wait wait, std::string* trace, std::string word) {
  co_await wait;
  *trace += word;
}

void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_LT(Distance(actual, expected), 1e-3f) << actual.x << ' ' << actual.y << ' ' << actual.z;
}

TEST_F(SceneTest, RunsAFrameInOrder) {
  Engine& engine = Engine::Instance();
  const auto probe = NewProbe();
  EXPECT_EQ(TakeTrace(), "awake enable ");

  // The guard ties the lambda to the probe, so the system falls silent when the probe is
  // destroyed.
  const auto note = [&](const char* word) { return Guard(probe, [this, word] { trace += word; }); };
  // Systems are added out of order on purpose: the phase decides when they run, not the order of
  // adding.
  engine.AddSystem(FramePhase::Draw, note("draw "));
  engine.AddSystem(FramePhase::Layout, note("layout "));
  engine.AddSystem(FramePhase::Animators, note("animators "));
  engine.AddSystem(FramePhase::Input, note("input "));
  probe->StartRoutine(NoteAfter(EndOfFrame(), &trace, "end "));
  probe->StartRoutine(NoteAfter(NextFrame(), &trace, "routine "));
  probe->StartRoutine(NoteAfter(FixedStep(), &trace, "fixed "));
  Tweens::Float(0, 1, 1, note("tween "));
  // Destroy waits for the end of the frame, so the probe still gets its whole first frame before
  // disable and destroy.
  probe->GetNode()->Destroy();
  engine.Step(0.025);

  EXPECT_EQ(trace, "input fixed start update routine tween animators late layout draw end disable destroy ");
  EXPECT_FALSE(probe);
}

TEST_F(SceneTest, HooksWaitForAnActiveNode) {
  const auto parent = Node::Create();
  parent->SetActive(false);
  const auto probe = NewProbe(parent);
  // A component that was not awake when destroyed gets no hooks, not even destroy.
  NewProbe(parent)->GetNode()->DestroyNow();
  Step();
  EXPECT_EQ(TakeTrace(), "");

  // Awake depends on the node being active, not on the component being enabled, so it runs here
  // while enable and start wait.
  probe->SetEnabled(false);
  parent->SetActive(true);
  Step();
  EXPECT_EQ(TakeTrace(), "awake ");

  probe->SetEnabled(true);
  Step();
  // Switching the node off and on repeats disable and enable, but start is not run a second time.
  parent->SetActive(false);
  parent->SetActive(true);
  Step();
  EXPECT_EQ(TakeTrace(), "enable start update late disable enable update late ");

  Engine::Instance().SetFocused(false);
  Engine::Instance().SetPaused(true);
  Engine::Instance().Shutdown();
  EXPECT_EQ(TakeTrace(), "focus pause quit disable destroy ");
}

TEST_F(SceneTest, AnyHookMayDestroyItsOwnNodeOrOneAbove) {
  // Awake is left out because it runs inside NewProbe, before an action can be set.
  for (const char* hook : {"enable", "start", "update", "late", "disable", "destroy"}) {
    for (const bool above : {false, true}) {
      const auto parent = Node::Create();
      const auto probe = NewProbe(parent);
      const auto node = probe->GetNode();
      probe->on[hook] = [victim = above ? parent : node] { DestroyNow(victim); };
      TakeTrace();
      // Switching off and on reaches the disable and enable hooks, and Step then reaches start,
      // update and late. The probe may already be gone after the first switch.
      probe->SetEnabled(false);
      if (probe) probe->SetEnabled(true);
      Step();
      DestroyNow(node);

      EXPECT_FALSE(probe) << hook;
      EXPECT_EQ(parent == nullptr, above) << hook;
      // The text from the first destroy to the end must be that one word, so destroy ran once and
      // no hook followed it.
      EXPECT_EQ(trace.substr(trace.find("destroy")), "destroy ") << hook;
    }
  }
}

TEST_F(SceneTest, AnExceptionInOneHookSparesTheRest) {
  // Using an empty Ref throws. The faulty probe still gets its late hook, and the error names the
  // class, the hook and the node.
  NewProbe()->on["update"] = [] { Ref<Node>()->SetActive(false); };
  NewProbe();
  TakeTrace();
  Step();
  EXPECT_EQ(trace, "start start update update late late ");
  EXPECT_TRUE(TookEngineError("Probe::Update on Probe"));
}

TEST_F(SceneTest, ARefStaysDeadWhenItsSlotIsUsedAgain) {
  const auto old = Node::Create();
  old->DestroyAfter(0.1f);
  // At 60 frames a second 0.1 s is six frames, so the node outlives five steps and is gone after
  // the sixth.
  Step(5);
  EXPECT_TRUE(old);
  Step();
  const auto young = Node::Create();
  EXPECT_FALSE(old);
  EXPECT_NE(old, young);
  EXPECT_THROW(old->Name(), MissingObject);
}

TEST_F(SceneTest, FindsByPathActiveOrNot) {
  const auto root = Node::Create("Root");
  Node::Create("A", root);
  const auto second = Node::Create("A", root);
  const auto leaf = Node::Create("B", second)->Add<Linked>();
  second->SetActive(false);

  // Two children are called A and the first has no B, so the search must go on to the second
  // instead of stopping at the first match.
  EXPECT_EQ(root->Child<Linked>("A/B"), leaf);
  EXPECT_EQ(leaf->Find("../.."), root);
  EXPECT_FALSE(root->GetInChildren<Linked>());
  EXPECT_EQ(root->GetInChildren<Linked>(true), leaf);
  EXPECT_FALSE(Scene::Find("A/B"));
  EXPECT_THROW(root->Child("A/C"), MissingObject);
  EXPECT_THROW(root->Child<Linked>("A"), MissingObject);
  // Second is a child of root, so this would close a loop in the tree.
  EXPECT_ANY_THROW(root->SetParent(second));
}

TEST_F(SceneTest, ACloneRefersToItselfAndWakesWhole) {
  RegisterComponent<Linked>();
  const auto stranger = Node::Create();
  const auto original = Spawn<Linked>();
  const auto child = Node::Create("Child", original->GetNode());
  original->GetRect()->SetSizeDelta({300, 200});
  child->GetRect()->Stretch();
  original->inside = child;
  original->outside = stranger;
  original->peers = {child->Add("Linked").As<Linked>()};
  EXPECT_TRUE(original->GetNode()->CallMethod("Raise", {7}));

  // The copy is placed under a node that is itself being copied, so it must not end up inside
  // itself, hence the child count of 0 below. References within the copied tree point to the
  // copies, while the stranger stays shared.
  const auto copy = original->GetNode()->Clone(child)->Get<Linked>();
  EXPECT_EQ(copy->countAtAwake, 7);
  EXPECT_EQ(copy->inside, copy->Child("Child"));
  EXPECT_EQ(copy->inside->ChildCount(), 0);
  EXPECT_EQ(copy->outside, stranger);
  EXPECT_EQ(copy->peers.at(0), copy->Child<Linked>("Child"));
  // The child is stretched, so its size comes from the copied parent's 300 by 200.
  EXPECT_EQ(copy->inside->GetRect()->Size(), Vec2(300, 200));
}

TEST_F(SceneTest, ASceneChangeSparesOnlyWhatIsKept) {
  const auto kept = Node::Create();
  const auto lost = Node::Create();
  kept->KeepAcrossScenes();
  Scene::Change("Next");
  EXPECT_TRUE(kept);
  EXPECT_FALSE(lost);
}

TEST_F(SceneTest, ReparentsWithOrWithoutTheWorldPose) {
  const auto parent = Node::Create();
  parent->SetPosition({10, 0});
  parent->SetEulerAngles({0, 0, 90});
  parent->SetLocalScale(2);
  const auto kept = Node::Create();
  kept->SetPosition({10, 4});
  const auto moved = kept->Clone();

  // Kept holds its world pose: its offset from the parent is (0, 4), turned back by 90 degrees to
  // (4, 0) and divided by scale 2 to (2, 0). Moved holds its local (10, 4): scaled to (20, 8),
  // turned to (-8, 20) and shifted by 10, it lands at (2, 20).
  kept->SetParent(parent);
  moved->SetParent(parent, false);
  ExpectNear(kept->Position(), {10, 4, 0});
  ExpectNear(kept->LocalPosition(), {2, 0, 0});
  ExpectNear(kept->LocalEulerAngles(), {0, 0, 270});
  ExpectNear(kept->WorldScale(), Vec3(1));
  ExpectNear(moved->Position(), {2, 20, 0});

  parent->SetPosition({0, 0});
  ExpectNear(kept->Position(), {0, 4, 0});
  ExpectNear(ToEuler(FromEuler({30, 200, 310})), {30, 200, 310});
}

TEST_F(SceneTest, RectanglesFollowTheirAnchors) {
  const auto parent = Node::Create()->GetRect();
  const auto bar = Node::Create("Bar", parent->GetNode())->GetRect();
  bar->SetAnchors({0, 1}, {1, 1});
  bar->SetPivot({0.5f, 1});
  bar->SetOffsets({10, -50}, {-30, 0});

  parent->SetSizeDelta({400, 800});
  // The parent spans x -200 to 200 and y -400 to 400. The bar is anchored along the top edge, so
  // it runs from -200 + 10 to 200 - 30 and from 400 - 50 to 400. Its offsets were set before the
  // parent was resized, and it follows.
  EXPECT_EQ(bar->WorldRect(), (Rect{-190, 350, 360, 50}));
  bar->GetNode()->SetLocalPosition({0, 300});
  // The anchored position is measured from the anchor at y 400, so 300 becomes -100.
  EXPECT_EQ(bar->AnchoredPosition(), Vec2(0, -100));

  const Rect before = bar->WorldRect();
  // The new parent has another size, so the offsets from the anchors must be worked out afresh to
  // keep the world rectangle.
  bar->GetNode()->SetParent(Node::Create()->GetRect()->GetNode());
  EXPECT_EQ(bar->WorldRect(), before);
}

}  // namespace
}  // namespace velmora
