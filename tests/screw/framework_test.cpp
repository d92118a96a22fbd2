/*
 * Tests the shared plumbing of the screw mode: gated popup queues, typed events on pooled objects,
 * the pool itself, curves, singletons and small helpers. Events and the pool belong together: an
 * event is allocated from the pool, passes through the listeners during Dispatch and is then given
 * back, so the event test reads its results from the pool's counts. Pools and the screen size are
 * static state, which is why the tests that touch them end by disposing or resetting them. The
 * popup queues are a fixture member and start fresh with each test.
 */
#include <filesystem>

#include "app/guide/guide_sub_system.h"
#include "engine/animation/animator.h"
#include "engine/core/files.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "modes/screw/core/framework/const_define.h"
#include "modes/screw/core/framework/event.h"
#include "modes/screw/core/framework/game_global.h"
#include "modes/screw/core/framework/popup_mgr.h"
#include "modes/screw/core/framework/reference_pool.h"
#include "modes/screw/core/utils/bezier_utils.h"
#include "modes/screw/core/utils/small_tools.h"
#include "support/interface_test.h"
#include "ui/windows/home_popup_queue.h"
#include "ui/windows/window_names.h"

namespace velmora::ScrewScripts {

namespace Probe {
// The namespace has a name because the singleton test compares node names that spell it out, such
// as ScrewScripts.Probe.Seated.
struct Seated : MonoSingleton<Seated> {};
struct Loose : MonoSingleton<Loose> {};
}  // namespace Probe

namespace {

using namespace Framework;
constexpr auto kHint = UINameConst::UIPopupComingSoon;
constexpr auto kUnlock = UINameConst::UIPopupRateUs;
constexpr auto kMatch = EPopupBelongType::ScrewMatch;

class ScrewPopups : public InterfaceTest {
 protected:
  ScrewPopups() { LaunchSubSystem<GuideSubSystem>(); }

  static bool IsOpen(std::string_view path) { return Windows().GetOpenedWindowByPath(path) != nullptr; }
  // Makes a new request on each call. To queue the same request twice a test must keep the
  // pointer, as hint does below.
  static PopupDataPtr Request(std::string_view path) {
    return std::make_shared<PopupData>(PopupData{std::string(path)});
  }

  PopupMgr popups;
};

TEST_F(ScrewPopups, OpenOneAtATimeWhileTheirGateIsOpen) {
  const PopupDataPtr hint = Request(kHint);
  // Queued before the gate was ever opened, so the request waits instead of showing.
  popups.AddPopup(kMatch, hint);
  EXPECT_FALSE(IsOpen(kHint)) << "a gate that was never opened is shut";

  popups.SetCanCheckPopup(kMatch, true);
  EXPECT_TRUE(popups.TryShowPopup(kMatch));
  popups.AddPopup(kMatch, Request(kUnlock));
  Settle();
  EXPECT_TRUE(IsOpen(kHint));
  EXPECT_FALSE(IsOpen(kUnlock)) << "the first window shut the gate";
  // hint has been shown and so has left the queue, which lets it in again behind kUnlock: two
  // waiting. The next add finds it still queued and changes nothing.
  popups.AddPopup(kMatch, hint);
  EXPECT_EQ(popups.WaitingCount(kMatch), 2u) << "the same request is queued again only once it has left";
  popups.AddPopup(kMatch, hint);
  EXPECT_EQ(popups.WaitingCount(kMatch), 2u);

  // Showing a window shuts the gate, so it has to be opened by hand before each further popup. The
  // test does not close the first window for this: the gate decides.
  popups.SetCanCheckPopup(kMatch, true);
  EXPECT_TRUE(popups.TryShowPopup(kMatch));
  Settle();
  EXPECT_TRUE(IsOpen(kUnlock));
  // Showing kUnlock left hint waiting, so this empties a queue of one.
  popups.RemovePopup(kMatch);
  EXPECT_EQ(popups.WaitingCount(kMatch), 0u);
  EXPECT_FALSE(popups.CanCheckPopup(kMatch));
  popups.SetCanCheckPopup(kMatch, true);
  EXPECT_FALSE(popups.TryShowPopup(kMatch)) << "an empty queue opens nothing";
  EXPECT_TRUE(popups.CanCheckPopup(kMatch)) << "and keeps its gate open";

  // No request was ever added for Common, so there is no queue to remove.
  popups.SetCanCheckPopup(EPopupBelongType::Common, true);
  popups.RemovePopup(EPopupBelongType::Common);
  EXPECT_TRUE(popups.CanCheckPopup(EPopupBelongType::Common)) << "a context without a queue keeps its gate";
}

struct Tapped : EventBase {
  int screw = 0;
};
struct Other : EventBase {};

// Allocates from the pool so that its counts see the event. Both fields are set each time because
// a reused event may still carry the values of its last use.
std::shared_ptr<Tapped> TappedEvent(int screw) {
  auto event = EventPool::Allocate<Tapped>();
  event->EventType = EEventType::Invalid;
  event->screw = screw;
  return event;
}

TEST(ScrewEvents, ReachTheListenersOfTheirTypeAndSubIdInOrderAndGoBackToThePool) {
  Event hub;
  std::vector<std::string> heard;
  // Kept in a variable because RemoveListener is later given this same action to find the
  // listener.
  const Action<Tapped&> first = [&](Tapped& e) { heard.push_back("first " + std::to_string(e.screw)); };
  Action<Tapped&> late = [&](Tapped&) { heard.push_back("late"); };
  hub.AddListener<Tapped>(EEventType::Invalid, first);
  // Adds a listener while the event is being delivered. The dispatch under way already reaches it,
  // so "late" is heard in the first round.
  hub.AddListener<Tapped>(EEventType::Invalid, [&](Tapped&) {
    heard.push_back("second");
    hub.AddListener<Tapped>(EEventType::Invalid, late);
  });
  // The last argument is the sub id. A dispatch without one passes this listener by, and a
  // dispatch with 3 reaches it alone.
  hub.AddListener<Tapped>(EEventType::Invalid, [&](Tapped&) { heard.push_back("three"); }, 3);
  // Registered under the same EEventType as the others but for another class, so it stays silent:
  // the event's class counts as well as its type value.
  hub.AddListener<Other>(EEventType::Invalid, [&](Other&) { heard.push_back("other"); });

  ReferenceCollection& pool = ReferencePool::GetReferenceCollection<Tapped>();
  hub.Dispatch(TappedEvent(7));
  EXPECT_EQ(heard, (std::vector<std::string>{"first 7", "second", "late"}));
  EXPECT_EQ(pool.UnusedReferenceCount(), 1) << "given back after delivery";

  heard.clear();
  hub.RemoveListener<Tapped>(EEventType::Invalid, first);
  hub.Dispatch(TappedEvent(8), 3);
  EXPECT_EQ(heard, (std::vector<std::string>{"three"}));
  EXPECT_EQ(pool.AllocateReferenceCount(), 2);
  EXPECT_EQ(pool.AddReferenceCount(), 1) << "the second event was the first, reused";

  Event empty;
  // Takes the one event lying in the pool, so the unused count falls from 1 to 0 and stays there.
  empty.Dispatch(TappedEvent(9));
  EXPECT_EQ(pool.UnusedReferenceCount(), 0) << "an event nobody listens for is not given back";
  ReferencePool::DisposeAll();
}

// The counters are static, shared with CountedMore and never reset, so the exact numbers below
// hold only while nothing else creates or disposes these objects.
struct Counted : IReferencePoolObject {
  void OnCreate() override { ++created; }
  void OnRecycle() override { ++recycled; }
  void OnDispose() override { ++disposed; }
  static inline int created = 0, recycled = 0, disposed = 0;
};
struct CountedMore : Counted {};

TEST(ScrewReferencePool, KeepsUpToItsCapacityOldestFirstAndOnlyOfItsExactType) {
  ReferencePool::PreLoad<Counted>(10, 5);
  ReferenceCollection& pool = ReferencePool::GetReferenceCollection<Counted>();
  EXPECT_EQ(pool.UnusedReferenceCount(), 5);
  EXPECT_EQ(pool.AddReferenceCount(), 5);
  EXPECT_EQ(Counted::created, 5);

  pool.SetCapacity(2);
  ReferencePool::Remove<Counted>(3);
  const auto a = ReferencePool::Allocate<Counted>(), b = ReferencePool::Allocate<Counted>();
  const auto c = ReferencePool::Allocate<Counted>();
  EXPECT_EQ(pool.UsingReferenceCount(), 3);
  // a and b fill the capacity of 2, so c is turned away. The refusal still ends its use: the using
  // count falls from 3 to 0 and the recycle count of 3 includes c.
  EXPECT_TRUE(ReferencePool::Recycle(a));
  EXPECT_TRUE(ReferencePool::Recycle(b));
  EXPECT_FALSE(ReferencePool::Recycle(c)) << "full";
  EXPECT_EQ(pool.UsingReferenceCount(), 0);
  EXPECT_EQ(pool.RecycleReferenceCount(), 3);
  EXPECT_EQ(ReferencePool::Allocate<Counted>(), a) << "oldest first";

  // With a taken out again only b is pooled, so there is room for one more. The refusal comes from
  // the object's real type, not from a full pool.
  const std::shared_ptr<Counted> more = std::make_shared<CountedMore>();
  EXPECT_FALSE(ReferencePool::RecycleAs<Counted>(more)) << "a subclass is another type";
  // A negative capacity means no limit, so all 60 are accepted.
  pool.SetCapacity(-1);
  for (int i = 0; i < 60; ++i) EXPECT_TRUE(ReferencePool::Recycle(std::make_shared<Counted>()));
  ReferencePool::DisposeAll();
  // b and the 60 new objects. Neither the refused c, nor a, which is in use, nor the objects
  // removed earlier are counted as disposed.
  EXPECT_EQ(Counted::disposed, 61);
  // Ids without a matching count get 1: the single 5 goes to 1201, the other two take the default.
  EXPECT_EQ(Proceeds::FromList({1201, 2001, 601}, {5}), (std::vector<Proceeds>{{1201, 5}, {2001, 1}, {601, 1}}));
}

using ScrewTools = ContentTest;

// The forms are compared within a tolerance because they may round differently.
TEST(ScrewBezier, TheListFormBlendsNeighboursToTheFixedForms) {
  using BezierUtils::BezierCurve;
  const Vec3 a(0, 0, 0), b(2, 4, 0), c(6, 0, 1), d(8, 6, 2);
  for (const float t : {0.0f, 0.3f, 0.5f, 1.0f}) {
    const std::vector<Vec3> three{a, b, c}, four{a, b, c, d};
    EXPECT_LT(glm::distance(BezierCurve(three, t), BezierCurve(a, b, c, t)), 1e-5f) << t;
    EXPECT_LT(glm::distance(BezierCurve(four, t), BezierCurve(a, b, c, d, t)), 1e-5f) << t;
  }
  // At 0.5 the weights are 1/4, 1/2 and 1/4, so x is 0 + 1 + 1.5 = 2.5. These fractions are exact
  // in binary, which allows an exact comparison.
  EXPECT_EQ(BezierCurve(a, b, c, 0.5f), Vec3(2.5f, 2, 0.25f));
  EXPECT_EQ(BezierCurve(std::vector<Vec3>{d}, 0.7f), d);
  EXPECT_EQ(BezierCurve(std::vector<Vec3>{}, 0.7f), Vec3(0));
}

TEST_F(ScrewTools, ASingletonTakesTheSceneOwnComponentAndHangsUnderOneKeptRoot) {
  const Ref<Node> board = Node::Create("Board");
  const Ref<Probe::Seated> placed = board->Add<Probe::Seated>();
  // Instance adopts the component already in the scene instead of making one. Its node ends up
  // renamed after the type and moved under the root.
  EXPECT_EQ(Probe::Seated::Instance(), placed.Get());
  EXPECT_EQ(board->Name(), "ScrewScripts.Probe.Seated");
  const Ref<Node> root = board->Parent();
  ASSERT_TRUE(root);
  EXPECT_EQ(root->Name(), "MonoSingletonRoot");
  EXPECT_TRUE(root->IsKeptAcrossScenes());

  // No scene node carries this type, so Instance makes a node for it.
  Probe::Loose* loose = Probe::Loose::Instance();
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->GetNode()->Name(), "ScrewScripts.Probe.Loose");
  EXPECT_EQ(loose->GetNode()->Parent(), root) << "the root is found by name, not made twice";
  EXPECT_EQ(Probe::Loose::Instance(), loose);

  Scene::Change("Next");
  Step();
  EXPECT_EQ(Probe::Seated::Instance(), placed.Get()) << "the found component now lives under the kept root";
  EXPECT_EQ(Probe::Loose::Instance(), loose);

  // After its node is destroyed the singleton must come back as a new one. The pointers are not
  // compared, since a new object may get the old address.
  DestroyNow(loose->GetNode());
  Probe::Loose* again = Probe::Loose::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetNode()->Parent(), root);
}

TEST_F(ScrewTools, ColoursLayersChildrenPathsAndRopes) {
  const Color red = ColorUtils::Hex2Color("#FF000080");
  EXPECT_EQ(red, Color::Bytes(255, 0, 0, 128));
  EXPECT_EQ(ColorUtils::Color2Hex(red), "FF000080");
  EXPECT_EQ(ColorUtils::Color2Hex(red, false), "FF0000");
  float h = 0, s = 0, v = 0;
  // 51, 102 and 204 are 33, 66 and CC in hex, and must survive the trip through floating-point
  // HSV.
  ColorUtils::Color2HSV(Color::Bytes(51, 102, 204), h, s, v);
  EXPECT_EQ(ColorUtils::Color2Hex(ColorUtils::HSV2Color(h, s, v), false), "3366CC");

  const Ref<Node> root = Node::Create("Root");
  for (int i = 0; i < 4; ++i) Node::Create("Child", root.Get());
  // The layer number is mapped, not stored as given: 2 becomes 19, and the children get it too.
  SceneObjectExtension::SetLayerForSM(*root, 2, true);
  EXPECT_EQ(root->ChildAt(3)->Layer(), 19);
  EXPECT_EQ(SceneObjectExtension::AddComponent<AnimatorEventEmpty>(root.Get()) != nullptr, true);
  // A second add returns null, not the existing component.
  EXPECT_EQ(SceneObjectExtension::AddComponent<AnimatorEventEmpty>(root.Get()), nullptr);

  const Ref<SpriteGridTools> rope = root->Add<SpriteGridTools>();
  // Children are centred around 0: (i - 1.5) * 2 gives -3, -1, 1 and 3 for four of them.
  rope->SetSpacing(2);
  rope->RefershGrid();
  std::vector<float> xs;
  for (int i = 0; i < 4; ++i) xs.push_back(root->ChildAt(i)->LocalPosition().x);
  EXPECT_EQ(xs, (std::vector<float>{-3, -1, 1, 3}));
  // The 1 is the number of children left over.
  SceneObjectExtension::DestoryAllChild(*root, 1);
  Step();
  EXPECT_EQ(root->ChildCount(), 1);
  rope->RefershGrid();
  EXPECT_EQ(root->ChildAt(0)->LocalPosition().x, 0);

  // Doubled separators are merged in one pass that is not repeated, so three slashes leave two.
  EXPECT_EQ(IOUtils::ReconstructPath("a\\\\b//c///d"), "a/b/c//d");
  const std::string folder = (TestFolder() / "tools").string();
  EXPECT_TRUE(IOUtils::WirteToFile(folder + "/in/a.txt", "screw"));
  // With false an existing file is not overwritten. The next call fails because the name has no
  // extension.
  EXPECT_FALSE(IOUtils::WirteToFile(folder + "/in/a.txt", "nut", false));
  EXPECT_FALSE(IOUtils::WirteToFile(folder + "/in/noextension", "nut"));
  // The folder itself is copied, not just its content, so the file lands in out/in.
  EXPECT_TRUE(IOUtils::CopyFolder(folder + "/in", folder + "/out"));
  EXPECT_EQ(Files::TryRead(folder + "/out/in/a.txt"), "screw");
  EXPECT_FALSE(IOUtils::CopyFile(folder + "/in/missing.txt", folder + "/out"));
}

TEST_F(ScrewTools, TheWayHomeTakesItsOrderFromTheScrewTable) {
  GameGlobal::StartGame();
  EXPECT_EQ(HomePopupQueue::OnGetOrderByName(SMUINameConst::UIPopupDailySign), 10);
  // Folders and letter case do not matter to the lookup. A name the table lacks gets kLastOrder.
  EXPECT_EQ(HomePopupQueue::OnGetOrderByName("ScrewExport/Prefabs/Home/UIPOPUPMAIL"), 190);
  EXPECT_EQ(HomePopupQueue::OnGetOrderByName(UINameConst::UIPopupMail), 190);
  EXPECT_EQ(HomePopupQueue::OnGetOrderByName("Home/UIPopupNothing"), HomePopupQueue::kLastOrder);
}

TEST_F(ScrewTools, ANarrowScreenWidensTheCameraAndAnAnchorPutsThePivotOnThePoint) {
  Screen::SetSize(1080, 2400);
  const Ref<Camera> camera = Spawn<Camera>();
  camera->SetOrthographicSize(10);
  const Ref<ScreenAdaptive2D> adapter = camera->OwnNode().Add<ScreenAdaptive2D>();
  EXPECT_FLOAT_EQ(camera->OrthographicSize(), 10) << "nothing changes until asked";
  adapter->SetCamera(camera);
  adapter->AdjustCameraOrthographicSize();
  // Orthographic size is half the view's height, so the camera now shows about a quarter more.
  EXPECT_NEAR(camera->OrthographicSize(), 12.494f, 0.001f);
  Screen::Reset();

  const Ref<Node> parent = Node::Create("Parent");
  parent->GetRect()->SetSize({400, 200});
  const Ref<Node> child = Node::Create("Child", parent.Get());
  const Ref<RectTransform> rect = child->GetRect();
  // Anchored at the parent's corner, the rect's anchored position differs from its local position,
  // so the conversion has real work to do.
  rect->SetAnchors({0, 0}, {0, 0});
  rect->SetSize({100, 50});
  rect->SetAnchoredPosition(CTUtils::UILocal2UIAnchor({30, 40}, *parent->GetRect(), *rect));
  EXPECT_NEAR(Length(Vec2(child->LocalPosition()) - Vec2(30, 40)), 0, 1e-3f);
}

TEST_F(ScrewTools, ClipsAreFoundByNameInAnyCaseOrByAPartAndTheirFirstEventTimed) {
  auto clips = std::make_shared<ClipSet>();
  clips->clips.push_back({.state = "Screw_Jump", .name = "Screw_Jump", .length = 0.5f});
  clips->clips.push_back(
      {.state = "ScrewBoxItem_Open", .name = "ScrewBoxItem_Open", .length = 1, .events = {{.time = 0.3f}}});
  const Ref<Animator> animator = Spawn<Animator>();
  animator->SetClips(clips);

  EXPECT_FLOAT_EQ(AnimatorUtils::GetAnimationClipLength(animator.Get(), "screw_jump"), 0.5f);
  // With false a part of the name is enough. By default the whole name must match, so the next
  // call finds nothing and returns 0.
  EXPECT_FLOAT_EQ(AnimatorUtils::GetAnimationClipLength(animator.Get(), "BOXITEM", false), 1);
  EXPECT_FLOAT_EQ(AnimatorUtils::GetAnimationClipLength(animator.Get(), "BOXITEM"), 0);
  EXPECT_FLOAT_EQ(AnimatorUtils::GetAnimationClipLength(nullptr, "Screw_Jump"), 0);
  EXPECT_FLOAT_EQ(AnimatorUtils::GetAnimationClipLength(animator.Get(), 1), 1);
  EXPECT_FLOAT_EQ(AnimatorUtils::GetAnimationClipEventTime(animator.Get(), "ScrewBoxItem_Open"), 0.3f);
  // A clip without events answers with its full length.
  EXPECT_FLOAT_EQ(AnimatorUtils::GetAnimationClipEventTime(animator.Get(), "Screw_Jump"), 0.5f);
  EXPECT_EQ(AnimatorUtils::GetClipInfo(animator.Get(), "SCREW_JUMP")->name, "Screw_Jump");
  EXPECT_EQ(AnimatorUtils::GetClipInfo(animator.Get(), 5), nullptr);

  animator->Play("ScrewBoxItem_Open");
  std::vector<std::string> seen;
  const Action<ClipPtr> note = [&](ClipPtr clip) { seen.push_back(clip->name); };
  RunToEnd(AnimatorUtils::GetCurStateInfo(animator, "ScrewBoxItem_Open", note));
  // Another state is playing, so the callback is not run and seen keeps its single entry.
  RunToEnd(AnimatorUtils::GetCurStateInfo(animator, "Screw_Jump", note));
  EXPECT_EQ(seen, (std::vector<std::string>{"ScrewBoxItem_Open"}));
}

}  // namespace
}  // namespace velmora::ScrewScripts
