/*
 * Builds small scenes of nodes, rectangles and components, lets frames pass with Step or
 * StepSeconds, and checks where things ended up and which callbacks ran. It covers flying copies,
 * node pools, units found by node or by ray, animations, anchored rectangles and lists that reuse
 * their rows. Time moves only when a test steps it, so delays can be checked just before and just
 * after they run out. The expected positions follow from the sizes given in each test, with
 * parents centred on the origin.
 */
#include "engine/animation/animator.h"
#include "engine/canvas/arrange/grid_layout.h"
#include "engine/canvas/arrange/line_layout.h"
#include "engine/canvas/button.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/timing/time.h"
#include "framework/scene/gameplay_info_manager.h"
#include "framework/scene/scene_components.h"
#include "framework/scene/transform_fly.h"
#include "framework/screens/rect_transform_extension.h"
#include "framework/screens/shield_button.h"
#include "framework/screens/ui_list.h"
#include "framework/utils/common_utils.h"
#include "services/scene/object_pool_manager.h"
#include "services/scene/unit.h"
#include "services/screens/arrow.h"
#include "support/content_test.h"
#include "ui/windows/common_animation.h"

namespace velmora {
namespace {

class SceneHelpers : public ContentTest {
 protected:
  static Ref<RectTransform> Box(const std::string& name, Node* parent, Vec2 size) {
    const Ref<RectTransform> rect = Node::Create(name, parent)->GetRect();
    rect->SetSize(size);
    return rect;
  }

  // A view of 1000 by 300 whose content holds the template "Item", 100 high.
  static Ref<ScrollView> MakeScrollView() {
    const Ref<Node> view = Box("View", nullptr, {1000, 300})->GetNode();
    const Ref<Node> viewport = Box("Viewport", view, {1000, 300})->GetNode();
    // The lists find their template by the path Viewport/Content/Item, so these names must match
    // the ones passed to UIList.
    Box("Item", Box("Content", viewport, {1000, 300})->GetNode(), {200, 100});
    return view->Add<ScrollView>();
  }
};

TEST_F(SceneHelpers, CopiesFlyOneAfterAnotherToAMovingTarget) {
  const Ref<Node> parent = Node::Create("Parent");
  const Ref<Node> target = Node::Create("Target");
  std::vector<int> arrivals;
  const auto arrive = [&](int index) {
    arrivals.push_back(index);
    // The arriving copy is still a child when it reports. Being the oldest one left, it is child
    // 0, and it must sit on the target's present position, not the one it had at the start.
    EXPECT_EQ(parent->ChildAt(0)->Position(), target->Position());
  };
  EXPECT_FLOAT_EQ(TransformFly::FlyToTargetTransform({5, 5}, target, Node::Create("Coin"), nullptr, parent, {}, arrive),
                  0.8f);
  // The target moves and copy 1 is destroyed after the flight has begun. Copy 0 lands within 0.6
  // seconds and copy 2 within the returned 0.8; the destroyed one reports nothing and holds up no
  // other.
  target->SetPosition({0, 10});
  Destroy(parent->ChildAt(1));

  StepSeconds(0.6);
  EXPECT_EQ(arrivals, std::vector{0});
  StepSeconds(0.2);
  EXPECT_EQ(arrivals, (std::vector{0, 2}));
  EXPECT_EQ(parent->ChildCount(), 0);
}

TEST_F(SceneHelpers, LeftAndRightCurvesMirrorEachOther) {
  using namespace TransformFly;
  const Vec2 left = getControlType({0, 0}, {0, 10}, ControlType::Left);
  // The control point lies one unit from the midpoint (0, 5), along (10, -5): about (0.89, 4.55).
  // The right one is about (-0.89, 5.45), so the two add up to both ends together, (0, 10).
  EXPECT_NEAR(Distance(left, Vec2(0, 5) + Normalized(Vec2(10, -5))), 0, 1e-5);
  EXPECT_NEAR(Distance(left + getControlType({0, 0}, {0, 10}, ControlType::Right), Vec2(0, 10)), 0, 1e-5);
}

TEST_F(SceneHelpers, APoolReusesItsOwnNodesAndTrimsThoseLongUnused) {
  ObjectPoolManager& pools = ObjectPoolManager::Instance();
  int made = 0;
  // Numbers the nodes as they are made, so a name tells a new node from a reused one.
  pools.CreatePool("P", 2, [&] { return Node::Create(std::to_string(++made)); });
  std::vector<Ref<Node>> nodes;
  for (const char* name : {"1", "2", "3", "4"}) EXPECT_EQ(nodes.emplace_back(pools.Spawn("P"))->Name(), name);
  for (const Ref<Node>& node : nodes) pools.DeSpawn("P", node);
  // A node that the pool did not make is not taken in: the count below stays at 4.
  pools.DeSpawn("P", Node::Create("stranger"));

  const auto wait = [](int seconds) {
    // Steps in quarter seconds, four frames to a second, to get through long waits in few frames.
    for (int frame = 0; frame < seconds * 4; ++frame) Engine::Instance().Step(0.25);
  };
  wait(110);
  EXPECT_EQ(pools.PoolManager()->ChildCount(), 4);
  wait(20);
  // After 110 seconds all four nodes are still there; by 130 the surplus has gone and the pool is
  // back to the 2 it was created with.
  EXPECT_EQ(pools.PoolManager()->ChildCount(), 2);
  // Destroyed from outside while it lay in the pool, this node must not be handed out; the next
  // Spawn gives nodes[3].
  DestroyNow(nodes[2]);
  EXPECT_EQ(pools.Spawn("P"), nodes[3]);
}

TEST_F(SceneHelpers, AWrapperScalesInEitherSpaceAndOutlivesItsNode) {
  const Ref<Node> parent = Node::Create("Parent");
  parent->SetLocalScale({2, 4, 1});
  GameObjectWrapper wrapper(Node::Create("Child", parent));
  wrapper.SetScale(Vec3(2), Space::World);
  wrapper.SetScale(0);
  // A world scale of 2 under a parent scaled (2, 4, 1) is (2/2, 2/4, 2/1) in local terms. The
  // scale of 0 set after it changes nothing.
  EXPECT_EQ(wrapper.GetScale(Space::Self), Vec3(1, 0.5f, 2));
  wrapper.SetRotationH({1, 5, 0});
  // Only the horizontal part of the direction counts: the height of 5 is dropped, and what is left
  // points along x, at 90 degrees.
  EXPECT_NEAR(wrapper.GetAngleH(), 90, 1e-3);

  DestroyNow(parent);
  wrapper.SetPosition({1, 1});
  // With the node gone the setters do nothing and the getters give zero or empty text.
  EXPECT_EQ(wrapper.GetPosition(), Vec3(0));
  EXPECT_EQ(wrapper.GetNameMark(), "");
}

TEST_F(SceneHelpers, AUnitIsFoundFromItsModelUntilItIsDisposed) {
  const auto infos = LaunchSubSystem<GameplayInfoManager>();
  Unit unit;
  unit.Load("Prefabs/Home/Missing");
  EXPECT_FALSE(unit.IsLoaded());

  Ref<Node> part;
  unit.Load("Prefabs/Home/Arrow", [&](Ref<Node> model) { part = Node::Create("Part", model); });
  // The depth counts the node itself: the part is step 1 and its model step 2, so a search of
  // depth 1 stops short of the unit.
  EXPECT_FALSE(infos->QueryByTransform(part, 1));
  EXPECT_EQ(infos->QueryByTransform(part, 2).value().id, unit.GetID());

  // A ray that meets the model's body finds the unit too, within its layers, reach and depth.
  part->SetPosition({0, 0, 0});
  part->Add<BoxCollider>()->SetSize(Vec3(1));
  const int layer = NodeLayers::FromName("HomeUnit");
  part->SetLayer(layer);
  // Starts 10 above the body and points straight down, so a reach of 100 meets it while a reach of
  // 5 ends in the air.
  const Ray down{part->Position() + Vec3(0, 10, 0), {0, -1, 0}};
  const int mask = static_cast<int>(NodeLayers::Mask({"HomeUnit"}));
  EXPECT_EQ(infos->QueryByRaycast(down, mask, 100, 2).value().id, unit.GetID());
  EXPECT_FALSE(infos->QueryByRaycast(down, mask, 100, 1)) << "the model is one step above the body";
  EXPECT_FALSE(infos->QueryByRaycast(down, mask, 5, 2)) << "too short";
  EXPECT_FALSE(infos->QueryByRaycast(down, static_cast<int>(NodeLayers::Mask({"UI"})), 100, 2)) << "another layer";
  EXPECT_FALSE(infos->QueryByRaycast({part->Position() + Vec3(5, 10, 0), {0, -1, 0}}, mask, 100, 2)) << "a miss";

  unit.Dispose();
  EXPECT_FALSE(infos->QueryByTransform(part, 2));
}

TEST_F(SceneHelpers, AnArrowBouncesBesideItsTarget) {
  const Ref<Arrow> arrow = Spawn<Arrow>();
  arrow->SetTarget(Box("Target", nullptr, {10, 10}), Arrow::LEFT, 1);
  const Ref<Node> shown = arrow->Child("Arrow");
  EXPECT_NEAR(shown->Position().x, 2, 1e-4);
  StepSeconds(0.5);
  EXPECT_NEAR(shown->Position().x, 2.5, 0.01);
}

struct Bridge : ComponentBridge {
  Ref<Component> AddTargetComponent() override { return OwnNode().Add<Button>(); }
};

TEST_F(SceneHelpers, BridgesGiveWayToTheirComponents) {
  const Ref<Node> node = Node::Create("Node");
  // Kept inactive while the bridges are added, so the second can be disabled before either does
  // its work. Each leaves a button behind, and the button takes over the enabled state of its
  // bridge.
  node->SetActive(false);
  node->Add<Bridge>();
  node->Add<Bridge>()->SetEnabled(false);
  node->SetActive(true);
  Step();
  EXPECT_FALSE(node->Get<Bridge>());
  ASSERT_EQ(node->GetAll<Button>().size(), 2u);
  EXPECT_TRUE(node->GetAll<Button>()[0]->IsActiveAndEnabled());
  EXPECT_FALSE(node->GetAll<Button>()[1]->Enabled());
}

TEST_F(SceneHelpers, AShieldedButtonIgnoresClicksForASecondOfRealTime) {
  const Ref<Button> button = Spawn<Button>();
  button->OwnNode().Add<ShieldButtonOnClick>();
  int clicks = 0;
  button->onClick += [&] { ++clicks; };
  // Scaled time stands still from here on, so only a shield that counts real time can ever let a
  // click through again.
  Time::SetTimeScale(0);
  // The second click comes 36 frames after the one that counted and is swallowed; the third comes
  // 72 frames after it and counts. A swallowed click therefore does not start the wait anew.
  for (const int expected : {1, 1, 2}) {
    Step(36);
    button->Click();
    EXPECT_EQ(clicks, expected);
  }
}

TEST_F(SceneHelpers, AnimationsCallBackAtTheirEndUnlessAnotherTookOver) {
  const Ref<Animator> animator = Spawn<Animator>();
  animator->SetClips(ClipSet::Parse("[open 0.5] [idle 1]"));
  std::string ends;
  EXPECT_FALSE(ExtendMethods::Play(animator, "missing"));
  // Playing "open" takes over before "idle" has ended, so this callback must never run.
  ExtendMethods::Play(animator, "idle", [&] { ends += "replaced"; });
  animator->StartRoutine(CommonUtils::PlayAnimation(animator, "open", "", [&] { ends += "opened "; }));
  // Just short of the 0.5 seconds of "open", so nothing has been reported yet.
  StepSeconds(0.45);
  EXPECT_EQ(ends, "");
  StepSeconds(1);
  // With 0.5 the one-second clip reports its end within 0.55 seconds.
  ExtendMethods::Play(animator, "idle", 0.5f, [&] { ends += "idled"; });
  StepSeconds(0.55);
  EXPECT_EQ(ends, "opened idled");
}

TEST_F(SceneHelpers, RectanglesArePlacedFromTheirParentsEdges) {
  const Ref<RectTransform> rect = Box("Child", Box("Parent", nullptr, {500, 300})->GetNode(), {100, 50});
  RectTransformExtension::SetMargin(rect, AnchorType::LEFT_TOP, {10, 20});
  // The parent's left top corner is (-250, 150). The margin moves the child's corner to (-240,
  // 130), and half its size, 50 and 25, gives the centre (-190, 105).
  EXPECT_EQ(rect->OwnNode().LocalPosition(), Vec3(-190, 105, 0));
  RectTransformExtension::SetAnchorWithMarginAndSize(rect, AnchorType::RIGHT_BOTTOM, {10, 20}, {40, 60});
  // From the right bottom corner (250, -150) the margin leads to (240, -130); a width of 40 puts
  // the left edge at 200.
  EXPECT_EQ(rect->WorldRect(), (Rect{200, -130, 40, 60}));
}

TEST_F(SceneHelpers, AligningAContentNoWiderThanItsViewGivesZero) {
  const Ref<ScrollView> view = MakeScrollView();
  const Ref<RectTransform> item = view->Child<RectTransform>("Viewport/Content/Item");
  item->OwnNode().SetLocalPosition({500, 0});
  // Content and view are both 1000 wide, so the range to divide by is zero. Widened to 2000 there
  // are 1000 units to scroll, and 0.1 stands for 100 of them.
  EXPECT_EQ(CommonUtils::CalculateHorizontalNormalizedPosition(view, item, 0.5f), 0);
  view->Content()->SetWidth(2000);
  EXPECT_FLOAT_EQ(CommonUtils::CalculateHorizontalNormalizedPosition(view, item, 1), 0.1f);
}

struct Row : UIListItem<int> {
  // Adds one to the counter that the list was given as its context, so the test can tell rows made
  // from rows reused.
  void InitUI(UIGameObjectWrapper&) override { ++*Context().Get<std::shared_ptr<int>>(); }
  void OnDispose() override {}
  void OnBindData(const int& data) override { value = data; }
  void OnSelected(bool isSelected) override { selected = isSelected; }

  int value = -1;
  bool selected = false;
};

std::shared_ptr<std::vector<int>> Numbers(int count) {
  auto numbers = std::make_shared<std::vector<int>>();
  for (int i = 0; i < count; ++i) numbers->push_back(i);
  return numbers;
}

TEST_F(SceneHelpers, AListKeepsViewsOnlyNearItsViewport) {
  const Ref<ScrollView> view = MakeScrollView();
  const Ref<ColumnLayout> column = view->Content()->OwnNode().Add<ColumnLayout>();
  column->spacing = 10;
  column->padding.top = 20;
  const auto made = std::make_shared<int>(0);
  UIList<Row, int> list(view->GetNode(), "Viewport/Content/Item", UIListLayout::Vertical, made);
  list.SetDatas(Numbers(100));
  list.Select(5);
  // Scrolls down by y, updates the list and lists the rows that have a view, with a star for the
  // selected one.
  const auto shownAt = [&](float y) {
    list.ScrollTo(-y, 0);
    list.Update();
    std::string shown;
    for (int index = 0; index < 100; ++index) {
      if (const Row* row = list.TryGetItem(index)) shown += std::to_string(row->value) + (row->selected ? "* " : " ");
    }
    return shown;
  };

  // Row i begins at 20 + 110 * i. The view of 300 touches rows 0 to 2, and one more is kept ready
  // beyond its edge.
  EXPECT_EQ(shownAt(0), "0 1 2 3 ");
  // The view now covers 550 to 850, which is rows 4 to 7, with 3 and 8 as neighbours. Row 2
  // already had a view and is near enough to keep it.
  EXPECT_EQ(shownAt(550), "2 3 4 5* 6 7 8 ");
  EXPECT_EQ(shownAt(5520), "49 50 51 52 53 ");
  // Four rows were made at first. The second stop needed five new ones, reused the two of rows 0
  // and 1 and made three; the last stop made none.
  EXPECT_EQ(*made, 7);
  list.Dispose();
  Step();
  // Only the template is left.
  EXPECT_EQ(view->Content()->OwnNode().ChildCount(), 1);
}

TEST_F(SceneHelpers, AGridListFitsItsColumnsAndMakesRoomForItsLastRow) {
  const Ref<ScrollView> view = MakeScrollView();
  const Ref<GridLayout> grid = view->Content()->OwnNode().Add<GridLayout>();
  grid->cell = {200, 100};
  grid->spacing = {20, 0};
  grid->padding = {10, 10, 5, 0};
  UIList<Row, int> list(view->GetNode(), "Viewport/Content/Item", UIListLayout::Grid);
  list.SetDatas(Numbers(9));
  // Padding leaves 980 of the 1000. Four columns take 4 * 200 + 3 * 20 = 860, and five would need
  // 1080.
  EXPECT_EQ(grid->columns, 4);
  // Item 5 is in the second row, below the padding of 5 and one row of 100. Nine items fill three
  // rows: 5 + 300 = 305.
  EXPECT_EQ(list.GetItemPosition(5), 105);
  EXPECT_EQ(list.GetContentSize(), 305);
}

}  // namespace
}  // namespace velmora
