/*
 * Builds a tiny set of rooms from text, enters them through RoomManager and checks how nodes open,
 * which style shows, what a tap hits and when animations answer. The tables, the JSON records and
 * the layouts in the fixture belong together by their ids, so a change to one of them can shift
 * what several tests expect. Enter steps the engine until the manager answers, and the tests then
 * work on the room that is shown. The final test deals with the recorded edits of a particle
 * effect and enters no room.
 */
#include "assets/packed_test.h"
#include "configs/table_config_manage.h"
#include "economy/wallet/user_data.h"
#include "engine/render/camera.h"
#include "engine/render/particles/particle_system.h"
#include "engine/render/screen.h"
#include "framework/events/event_dispatcher.h"
#include "home/rooms/room_manager.h"
#include "home/rooms/view/home_view_config.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "storage/storage_sub_system.h"

namespace velmora {
namespace {

using Status = RoomItem::Status;

// Hand-written rooms with what the packer's own never have. Room 1 is whole, the collect room 2 borrows its
// art, and 3 has none.
class RoomScene : public PackedTest {
 protected:
  RoomScene() {
    // Read before Install, so that the settings can be carried over into the hand-written pack.
    const std::string settings = Assets::LoadBuiltin<TextAsset>("Settings/ConfigurationController")->text;
    // The faults are deliberate: 102 is listed twice, 150 has no table row, 101_lost and 105_lost
    // have no layout, and the effect "lost" has no prefab. An empty preNode (106) differs from a 0
    // (105). The anchors used below come from Offset_pennoak.json; Offset.json names 101_a without
    // any.
    Install({
        {"t/builtin/Settings/ConfigurationController.json", settings},
        {"t/Configs/room/room.table", "id|roomResId|keyType\n1|1\n2|1|211\n3|3"},
        {"t/Configs/room/collectroomchapter.table", "id|roomIds[]\n9001|2"},
        {"t/Configs/room/roomchapter.table", "id|roomIds[]\n1001|1\n1004|1,3"},
        {"t/Configs/room/roomnode.table", R"(
           id  | roomId | isOpen | preNode[] | nextNode[] | isClear | oneTimeClean | showNodes:text[] | hideNodes:text[]
           101 | 1      | true   |           | 104        |         | true         | 102#Vase,oops,9#x | Dust
           102 | 1      | true   |           | 0          |         |              |
           103 | 1      |        | 101,102   |            | true
           104 | 1      |        | 103       |            | true
           105 | 1      |        | 0
           106 | 1      |
           201 | 2      | true
           301 | 3      | true)"},
        {"t/RoomRes/Configs/Room/Room1/Base.json", R"({"nodes": [
           {"id": 101, "renderQueue": 5, "items": [{"id": "101_old"}, {"id": "101_a"}, {"id": "101_lost"}]},
           {"id": 102, "renderQueue": 6, "items": [{"id": "102_a"}]}, {"id": 102}, {"id": 150},
           {"id": 103, "items": [{"id": "103_old"}, {"id": "103_old2"}]}, {"id": 104},
           {"id": 105, "items": [{"id": "105_lost"}]}]})"},
        {"t/RoomRes/Configs/Room/Room1/Offset.json", R"({"nodes": [{"id": 101, "items": [{"id": "101_a"}]}]})"},
        {"t/RoomRes/Configs/Room/Room1/Offset_pennoak.json", R"({"nodes": [
           {"id": 101, "items": [{"id": "101_a", "pos": [{"key": "", "value": {"x": 10, "y": 20}},
                                                         {"key": "102_a", "value": {"x": 30, "y": 40}}]}]},
           {"id": 102, "items": [{"id": "102_a", "pos": [{"key": "x_y"}, {"key": "101_a"}]}]}]})"},
        {"t/RoomRes/Configs/Room/Room1/OldFur.json", R"({"nodes": [
           {"id": 101, "items": [{"id": "101_old", "isOld": true}]},
           {"id": 103, "items": [{"id": "103_old", "isOld": true}, {"id": "103_old2", "isOld": true}]},
           {"id": 105, "items": [{"id": "105_lost", "isOld": true}]}]})"},
        {"t/RoomRes/Configs/Room/Room1/Anim.json", R"({"nodes": [{"id": 101, "items": [
           {"id": "101_a", "controller": "arrive", "effects": [{"prefabName": "glint", "objectName": "Glint"},
                                                               {"prefabName": "lost"}]}]}]})"},
        {"t/RoomRes/Animations/arrive.anim", "[first_confirm 2] 01:x 1 0\n[oneTimeClean 3] 01:x 2 0"},
        {"t/RoomRes/SpriteAtlas/Remote/Icon1/Icon1.atlas/101_a_2d_256.svg", R"(<svg size="4"/>)"},
        {"t/rooms.xml", R"(
           <Layout path="RoomRes/Prefabs/effect/glint" space="world" with="ParticleSystem"/>
           <Layout path="RoomRes/Prefabs/Room/Room1/room2d_Room1" space="world"/>
           <Layout path="RoomRes/Prefabs/Room/Room1/101_old" space="world" PolygonCollider2D.points="-9 -9, 9 -9, 0 9"/>
           <Layout path="RoomRes/Prefabs/Room/Room1/101_a" from="RoomRes/Prefabs/Room/Room1/101_old">
             <Node name="01"/><Node name="Dust"/>
           </Layout>
           <Layout path="RoomRes/Prefabs/Room/Room1/102_a" space="world" PolygonCollider2D.points="-1 -1, 1 -1, 0 1">
             <Node name="Vase" active="false"/>
           </Layout>
           <Layout path="RoomRes/Prefabs/Room/Room1/103_old" space="world" Animator.clips="[clean 1] x 0 0"/>
           <Layout path="RoomRes/Prefabs/Room/Room1/103_old2" space="world" Animator.clips="[clean 2] x 0 0"/>)"},
    });
    // The centre of this screen is (432, 860), from which the expected anchors and the tap
    // positions are reckoned.
    Screen::SetSize(864, 1720);
    Node::Create("MainCamera")->Add<Camera>()->SetMain(true);
    LaunchSubSystem<StorageSubSystem>();
    TableConfigManage::Instance().InitTableConfigs();
    // Launched last, because bringing the chapter up to date uses both the stored chapter id and
    // the tables set up just before.
    LaunchSubSystem<RoomManager>()->UpdateRoomChapterStorage();
  }
  ~RoomScene() override { Rooms().Release(); }

  static RoomManager& Rooms() { return RoomManager::Instance(); }
  static Room& Shown() { return *Rooms().CurrentInRoom(); }
  static Ref<Node> Part(const char* path) { return Shown().Transform()->Child(path); }

  // Returns what the manager answered, and false with a failed expectation if it never answers.
  // Entering may take several frames, hence the stepping.
  static bool Enter(int roomId) {
    std::optional<bool> entered;
    Rooms().EnterRoom(roomId, true, [&](bool success) { entered = success; });
    EXPECT_TRUE(StepUntil([&] { return entered.has_value(); }));
    return entered.value_or(false);
  }

  // A letter for each of the nodes 101 to 105: locked, open or received.
  static std::string Statuses() {
    std::string letters;
    // The status serves as an index into the letters, so this relies on the order locked, open,
    // received in the enum. "RRo--" means that 101 and 102 are received and 103 is open.
    for (int id = 101; id <= 105; ++id) letters += "-oR"[static_cast<int>(Shown().Data().GetNodeStatus(id))];
    return letters;
  }
};

TEST_F(RoomScene, ANodeOpensOnceAllItsPredecessorsAreObtained) {
  ASSERT_TRUE(Enter(1));
  EXPECT_EQ(Statuses(), "oo---");
  Shown().Data().UnLockNextNode(102);
  // 103 waits for both 101 and 102, so obtaining 102 alone leaves it locked.
  EXPECT_EQ(Statuses(), "oR---");
  Shown().Data().UnLockNextNode(101);
  EXPECT_EQ(Statuses(), "RRo--");

  // Setting the status directly skips the opening of followers that UnLockNextNode does, so 104
  // stays locked until the room is entered again.
  Shown().Data().SetNodeStatus(103, Status::Received);
  Rooms().ExitRoom();
  ASSERT_TRUE(Enter(1));
  EXPECT_EQ(Statuses(), "RRRo-") << "entering opens what should have been open";
  EXPECT_EQ(Shown().Data().GetNodeStatus(106), Status::Lock) << "no predecessors is not an empty list of them";
}

TEST_F(RoomScene, InTheSuccessorChapterANodeOpensThoseThatItNames) {
  // This chapter goes by nextNode instead of preNode. 101 names 104, which opens, while 103 stays
  // locked although both its predecessors are received.
  StorageManager::GetStorage<StorageHome>()->SetRoomChapterId(1001);
  Rooms().UpdateRoomChapterStorage();
  ASSERT_TRUE(Enter(1));
  Shown().Data().UnLockNextNode(101);
  Shown().Data().UnLockNextNode(102);
  EXPECT_EQ(Statuses(), "RR-o-");
}

TEST_F(RoomScene, FaultyEntriesAndMissingItemsAreSkipped) {
  ASSERT_TRUE(Enter(1));
  // Seven entries stand in the base record; the second 102 and the unknown 150 are dropped, which
  // leaves five.
  EXPECT_EQ(Shown().NodeCount(), 5);
  // Three entries are written and two are kept. "oops" is the one without a '#' between node and
  // part.
  EXPECT_EQ(Shown().GetNode(101)->ShowNodes().size(), 2u);
  EXPECT_FALSE(Shown().GetNode(105)->CurrentItem()->IsReady());
  EXPECT_TRUE(Shown().GetNode(101)->GetItem("101_a")->Icon());

  bool ended = false;
  Shown().SetItem(101, "101_lost", false, false);
  // An item without a layout has nothing to play, yet its callback must still come, and within the
  // call itself, as no frame is stepped before the check. A caller waiting for it would otherwise
  // hang.
  Shown().GetNode(101)->CurrentItem()->OnConfirm([&] { ended = true; });
  EXPECT_TRUE(ended);
}

TEST_F(RoomScene, ARoomWithoutItsBackgroundIsNotEntered) {
  EXPECT_FALSE(Enter(3));
  EXPECT_FALSE(Rooms().IsRoomReady());

  ASSERT_TRUE(Enter(1));
  // A failed entry must leave the earlier room as it was: still current, ready and visible.
  EXPECT_FALSE(Enter(3));
  EXPECT_EQ(Rooms().CurRoomId(), 1);
  EXPECT_TRUE(Rooms().IsRoomReady());
  EXPECT_TRUE(Part("Node_101/101_old")->ActiveInHierarchy());
}

// Every room's pages would otherwise stay in memory once entered, a room's worth more each time a room is finished.
TEST_F(RoomScene, ARoomThatIsLeftLetsGoOfItsArtAndHasItAgainOnReturn) {
  ASSERT_TRUE(Enter(1));
  // Held weakly, so that the test does not itself keep the texture alive after the room has gone.
  const std::weak_ptr<Texture> icons = Shown().GetNode(101)->GetItem("101_a")->Icon()->texture;
  ASSERT_FALSE(icons.expired());

  Rooms().ExitRoom();
  Step();
  EXPECT_TRUE(icons.expired());

  ASSERT_TRUE(Enter(1));
  EXPECT_TRUE(Shown().GetNode(101)->GetItem("101_a")->Icon());
}

TEST_F(RoomScene, ARoomWithBorrowedArtKeepsItsOwnRecords) {
  ASSERT_TRUE(Enter(2));
  // Room 2 uses the art of room 1, so its node 201 is reached under the art's id 101 as well. The
  // choice of a style is still recorded under the room that was shown when it was made.
  EXPECT_EQ(Shown().GetNode(101), Shown().GetNode(201));
  Shown().UpdateNodeSelect(201, "101_a");
  ASSERT_TRUE(Enter(1));
  EXPECT_EQ(Shown().GetNode(101)->CurrentItem()->Id(), "101_old");
  ASSERT_TRUE(Enter(2));
  EXPECT_EQ(Shown().GetNode(201)->CurrentItem()->Id(), "101_a");
  EXPECT_FALSE(Shown().Data().IsGetNode(101));
}

TEST_F(RoomScene, ACollectRoomCountsItsOwnKeysAndStaysOpenOnceBegun) {
  const auto wallet = LaunchSubSystem<UserData>();
  ASSERT_TRUE(Enter(1));
  // Set while room 1 is shown, these 9 keys do not count for room 2, whose own kind is 211 and
  // which starts at 0 below. Nor do they open that room.
  Rooms().SetCurCollectRoomRes(ResourceId::CollectKey, 9, {});
  EXPECT_FALSE(Rooms().IsUnLock(2));

  ASSERT_TRUE(Enter(2));
  EXPECT_EQ(Rooms().GetCurCollectRoomRes(), 0);
  Rooms().SetCurCollectRoomRes(ResourceId::CollectKey, 4, {});
  EXPECT_EQ(wallet->GetRes(ResourceId::CollectKey, 211), 4);
  // Obtaining its first node is what makes the collect room count as unlocked from here on.
  Shown().Data().UnLockNextNode(201);
  EXPECT_TRUE(Rooms().IsUnLock(2));
  EXPECT_EQ(Rooms().GetLastRoomId(), 1) << "its activity is over";
}

TEST_F(RoomScene, AnchorsFollowOtherNodesStylesEvenInARing) {
  ASSERT_TRUE(Enter(1));
  Shown().SetItem(101, "101_a", false, false);
  // With no style on 102, the anchor with the empty key applies: (432, 860) plus (10, 20).
  EXPECT_EQ(Shown().GetRoomNodeScreenPos(101), Vec3(442, 880, 0));
  // Now the entry of 101_a for 102_a applies, giving (432, 860) plus (30, 40). 102_a in turn has
  // an entry for 101_a, so looking up anchors must not chase the two round for ever.
  Shown().SetItem(102, "102_a", false, false);
  EXPECT_EQ(Shown().GetRoomNodeScreenPos(101), Vec3(462, 900, 0));
}

TEST_F(RoomScene, ATapGoesToTheFrontmostStyleThatShows) {
  const Vec2 middle(432, 860);
  ASSERT_TRUE(Enter(1));
  // The shape of 101_old covers the middle of the screen, so the tap is refused for being on old
  // furniture and not for missing it.
  EXPECT_FALSE(Shown().TapNode(middle)) << "old furniture";
  Shown().SetItem(101, "101_a", false, false);
  Shown().SetItem(102, "102_a", false, false);
  // Both shapes cover the middle, and 102 wins by its higher renderQueue, 6 against 5. Its
  // triangle is small, so 200 pixels to the right the tap falls through to 101.
  EXPECT_EQ(Shown().TapNode(middle)->Id(), 102);
  EXPECT_EQ(Shown().TapNode(middle + Vec2(200, 0))->Id(), 101);
  Shown().GetNode(102)->ResetDefault();
  EXPECT_EQ(Shown().TapNode(middle)->Id(), 101) << "a style that was only tried";
}

TEST_F(RoomScene, CleaningEndsExactlyOnceHoweverManyOldItemsThereAre) {
  ASSERT_TRUE(Enter(1));
  // 103 has two old items with clips of 1 and 2 seconds, 104 has no items, and the old item of 101
  // has no clip. At 1.8 seconds the shorter clip of 103 is over, but the callback has to wait for
  // the longer one.
  for (const auto& [nodeId, seconds] : {std::pair{103, 2.0}, {104, 0.0}, {101, 0.0}}) {
    int ends = 0;
    Rooms().PlayCleanRoomAnim(*Shown().Data().GetRoomNode(nodeId), [&] { ++ends; });
    if (seconds > 0) {
      StepSeconds(seconds - 0.2);
      EXPECT_EQ(ends, 0) << nodeId;
    }
    StepSeconds(1);
    EXPECT_EQ(ends, 1) << nodeId;
  }
}

TEST_F(RoomScene, AConfirmPlaysItsClipThenItsEffectsAndThenAnswers) {
  ASSERT_TRUE(Enter(1));
  // 102_a has to be in place, because its Vase is among the parts that node 101 shows after its
  // confirm.
  Shown().SetItem(102, "102_a", false, false);
  Shown().SetItem(101, "101_a", false, false);
  const Ref<RoomNode> node = Shown().GetNode(101);
  int events = 0;
  EventDispatcher::Instance().AddEventListener(EventEnum::RoomAnimationEnd, [&] { ++events; });

  // The first confirm of this node has a longer clip of its own.
  for (const double seconds : {3.0, 2.0}) {
    int ends = 0;
    const auto state = [&] {
      return fmt::format("dust {:d} vase {:d} glint {:d} ends {}", Part("Node_101/101_a/Dust")->ActiveSelf(),
                         Part("Node_102/102_a/Vase")->ActiveSelf(), Part("Node_101/101_a/01/Glint")->ActiveSelf(),
                         ends);
    };
    node->SetShowNodes(false, true);
    node->CurrentItem()->SetPlayEffect(true);
    node->CurrentItem()->OnConfirm([&] { ++ends; });
    StepSeconds(seconds - 0.1);
    EXPECT_EQ(state(), "dust 0 vase 0 glint 0 ends 0");
    // This is 1.3 seconds after the clip's end: the parts have appeared and the effect is still
    // playing, so there is no answer yet. By 1.7 seconds the effect is off and the callback has
    // come once. The effect without a prefab does not hold it up.
    StepSeconds(1.4);
    EXPECT_EQ(state(), "dust 1 vase 1 glint 1 ends 0");
    StepSeconds(0.4);
    EXPECT_EQ(state(), "dust 1 vase 1 glint 0 ends 1");
  }
  EXPECT_EQ(events, 2);

  bool answered = false;
  node->CurrentItem()->OnConfirm([&] { answered = true; });
  Rooms().ExitRoom();
  // Four seconds outlast the clip of 2 seconds and the 1.7 that the effects need at most, so the
  // callback is due by then even at the usual pace.
  StepSeconds(4);
  EXPECT_TRUE(answered) << "even when the room has gone";
}

TEST_F(RoomScene, AnEffectsRecordedVariantsTurnTheSharedOneIntoTheEditedOne) {
  // Makes a fresh, equal tree at each call, since Cover changes the one that it is given. Its
  // single burst is there for the edited copy to clear.
  const auto make = [] {
    const Ref<Node> root = Node::Create("Glint");
    Node::Create("Stars", root)->Add<ParticleSystem>()->emission.bursts = {{}};
    return root;
  };
  const Ref<Node> edited = make();
  edited->Child("Stars")->SetLocalPosition(Vec3(1, 2, 0));
  const auto stars = edited->Child<ParticleSystem>("Stars");
  stars->main.duration = 2.5f;
  stars->main.startSize = MinMaxCurve::Parse("1..3");
  stars->shape.shapeType = ParticleShape::Cone;
  stars->emission.bursts.clear();
  stars->randomSeed = 7;
  stars->SetSortingOrder(4);

  AnimItemEffect effect{.objectName = "Glint"};
  effect.Variants(make(), edited);
  const Json written = Json::Parse(effect.particleSystemVariants.at(0).json);
  // A variant holds just the fields that differ from the shared effect, each with a flag that it
  // is to be used. Here the shape type is the only change, and Cone has the value 2.
  EXPECT_EQ(written["Home.Core.PSShapeVariant"].Dump(), R"({"shapeType":{"use":true,"value":2}})");
  EXPECT_FALSE(written.Contains("Home.Core.PSCommonVariant")) << "the seed is automatic";

  // A second record for the same particle system, with a field that means nothing, must neither
  // fail nor undo the first.
  effect.particleSystemVariants.push_back({"Glint/Stars", R"({"Home.Core.PSMainVariant": {"colour": {}}})"});
  const Ref<Node> copy = make();
  // The effect goes through its text form and back before it is applied, so a value lost in
  // writing or reading would show up as a difference below.
  FromJsonText<AnimItemEffect>(ToJsonText(effect)).Cover(*copy);
  AnimItemEffect left{.objectName = "Glint"};
  left.Variants(copy, edited);
  // Comparing the covered copy with the edited tree must find nothing left to record for the
  // particle system. The position is checked by itself.
  EXPECT_EQ(left.particleSystemVariants.at(0).json, "{}");
  EXPECT_EQ(copy->Child("Stars")->LocalPosition(), Vec3(1, 2, 0));
  EXPECT_TRUE(copy->ActiveSelf());
}

}  // namespace
}  // namespace velmora
