/*
 * Runs the real game up to the lobby and plays through its rooms by way of the RoomManager
 * singleton. Most tests change the shown room's data first, through Renovate or UnLockNextNode,
 * and then ask the manager, the camera or the show what came of it. Time moves when the driver
 * steps or waits, so anything animated is checked after such a call. The last test needs a driver
 * with other options and so does without the fixture.
 */
#include "home/rooms/room_manager.h"

#include <gtest/gtest.h>

#include "app/systems/room_res_system.h"
#include "configs/table_config_manage.h"
#include "drive/decorating.h"
#include "drive/driver.h"
#include "economy/wallet/user_data.h"
#include "engine/render/camera.h"
#include "engine/render/gpu_device.h"
#include "engine/render/screen.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/services/scene_blur_manager.h"
#include "home/rooms/room_time_line_manager.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

constexpr int kSofa = 7900803;
constexpr int kPlant = 7900810;
constexpr int kCat = 7900811;

// The shipped rooms, in the running game.
class ShippedRooms : public testing::Test {
 protected:
  // Members are initialised before this body runs, so the driver already exists when the data
  // folder is switched. Entering the lobby comes after the switch.
  ShippedRooms() {
    UseOwnDataFolder();
    game.EnterLobby();
  }

  static RoomManager& Rooms() { return RoomManager::Instance(); }
  // Needs a room to have been entered, since the result is dereferenced unchecked.
  static Room& Shown() { return *Rooms().CurrentInRoom(); }

  // Takes whatever is on offer, in its second style, until nothing but the given node is left.
  static void Renovate(int except = 0) {
    RoomData& data = Shown().Data();
    // One pass in table order is made. The status is read when a row's turn comes, so a node
    // opened by an earlier row is taken too if it stands further down the table.
    for (const auto& row : data.GetRoomNodes()) {
      if (row->id == except || row->isRvGet || data.GetNodeStatus(row->id) != RoomItem::Status::UnLock) continue;
      data.UnLockNextNode(row->id);
      // Nodes marked isClear are taken without choosing a style. For the others at(1) is the
      // second style, the old furniture not being counted.
      if (!row->isClear) data.SetSelectId(row->id, Shown().GetNode(row->id)->ItemListWithOutOld().at(1)->Id());
      Shown().GetItem(row->id, false, false);
    }
  }

  // False both when the node shows nothing and when it still shows its old furniture.
  static bool ShowsStyle(int nodeId) {
    const auto item = Shown().GetNode(nodeId)->CurrentItem();
    return item && item->IsShown() && !item->IsOld();
  }

  Driver game{{.server = false}};
};

TEST_F(ShippedRooms, ANewPlayerStartsInTheFirstRoomAndCanAffordItsCleaning) {
  EXPECT_EQ(Rooms().RoomChapter(), 1004);
  EXPECT_EQ(Rooms().CurCollectRoomChapter()->id, 9001);
  ASSERT_EQ(Shown().Id(), kLivingRoom);
  // The prices are taken off a local copy of the balance, so the sum holds whether or not
  // unlocking itself spends keys.
  int keys = UserData::Instance().GetRes(ResourceId::Key);
  for (const int nodeId : {7900899, 7900898}) {
    ASSERT_EQ(Rooms().GetCurRoomNodeId(), nodeId);
    keys -= Shown().Data().GetRoomNode(nodeId)->unLockPrice;
    Shown().Data().UnLockNextNode(nodeId);
  }
  EXPECT_GE(keys, 0);
}

TEST_F(ShippedRooms, EachInstalledRoomCanBeFinishedAndLeadsToTheNext) {
  // The loop ends when the next room's resources are not installed or when there is no next room,
  // which CanUnLockNewRoom reports as -1.
  for (int roomId = kLivingRoom; roomId > 0 && RoomResSystem::Instance().IsRoomResReady(roomId, false);) {
    Rooms().UnLockRoom(roomId);
    game.WaitUntil("the room", [&] { return Rooms().IsRoomReady() && Rooms().IsUnLock(roomId); });
    // A room that has just been opened offers no successor; the same call after Renovate must name
    // one or agree with GetNextRoomChapter that none follows.
    EXPECT_EQ(Rooms().CanUnLockNewRoom(false), -1);
    Renovate();
    ASSERT_TRUE(Rooms().IsRoomFinish(roomId)) << roomId;
    for (const auto& [nodeId, node] : Shown().AllNodesDic()) {
      for (const auto& style : node->ItemListWithOutOld()) EXPECT_TRUE(style->Icon()) << style->Id();
    }
    const int next = Rooms().CanUnLockNewRoom(false);
    EXPECT_EQ(next, Rooms().GetNextRoomChapter(roomId));
    roomId = next;
  }
}

TEST_F(ShippedRooms, VideoAndGrantedNodesDoNotCountTowardsFinishing) {
  Renovate(kPlant);
  UserData::Instance().AddRes(ResourceId::RoomNode, kPlant, {});
  Shown().Data().UnLockNextNode(kCat);
  int plain = 0;
  int videos = 0;
  // Renovate took every counted node but kPlant, which makes 11 of 12. Being granted unlocks
  // kPlant without raising the rate, and the video node is reported in its own counter.
  EXPECT_FLOAT_EQ(Rooms().GetRoomDecorationRate(kLivingRoom, plain, videos), 11.0f / 12);
  EXPECT_EQ(videos, 1);
  EXPECT_TRUE(Rooms().IsRoomNodeUnlock(kPlant));
  EXPECT_FALSE(Rooms().IsRoomFinish(kLivingRoom));
}

TEST_F(ShippedRooms, GroupBHasItsOwnPricesAndAnUnknownChapterFallsBack) {
  const auto home = StorageManager::GetStorage<StorageHome>();
  const auto total = [] {
    int keys = 0;
    for (const auto& row : TableConfigManage::Instance().GetTableRoomNode(kLivingRoom)) keys += row->unLockPrice;
    return keys;
  };
  // The lambda reads the table afresh at each call, so the same sum can be compared before and
  // after the chapter changes. A new chapter id takes effect through UpdateRoomChapterStorage.
  const int usual = total();
  home->SetRoomChapterId(1003);
  Rooms().UpdateRoomChapterStorage();
  EXPECT_LT(total(), usual);

  home->SetRoomChapterId(77);
  Rooms().UpdateRoomChapterStorage();
  EXPECT_EQ(Rooms().CurRoomChapter()->id, 1004);
}

TEST_F(ShippedRooms, TheCameraClosesInOnAPieceWithoutLeavingTheRoom) {
  Renovate();
  const Ref<Camera> camera = Shown().GetCamera();
  for (const auto& [width, height] : {std::pair{768, 1366}, {720, 1560}, {768, 1024}}) {
    Screen::SetSize(width, height);
    game.Step(2);
    // The resting size depends on the screen's shape, so it is read again for each one after the
    // camera has had two frames to adjust.
    const float home = camera->OrthographicSize();
    for (const int nodeId : {kSofa, kPlant, 7900809}) {
      Shown().GetItem(nodeId, false, false);
      Shown().FocusOn(nodeId);
      game.Wait(0.6);
      EXPECT_LE(camera->OrthographicSize(), home + 0.001f);
      // The orthographic size is half the view's height, and times the aspect it is half the
      // width. Adding the distance from the centre gives the farthest edge on either side. At
      // 768x1024 the aspect is 0.75, so even a centred view must stay below a size of 5.77 to keep
      // within 4.33.
      const Vec2 reach =
          glm::abs(Vec2(camera->OwnNode().Position())) + Vec2(camera->Aspect(), 1) * camera->OrthographicSize();
      EXPECT_LT(reach.x, 4.33f) << nodeId << " at " << height;
      EXPECT_LT(reach.y, 8.61f) << nodeId << " at " << height;
      Shown().FocusOff();
      game.Wait(0.6);
      EXPECT_FLOAT_EQ(camera->OrthographicSize(), home);
    }
    EXPECT_EQ(Shown().TapNode(Shown().GetRoomNodeScreenPos(kSofa))->Id(), kSofa);
  }
}

TEST_F(ShippedRooms, TheShowBringsThePiecesBackOneByOne) {
  Renovate();
  RoomTimeLineManager& show = RoomTimeLineManager::Instance();
  int ends = 0;
  show.PlayRoomAnim(kLivingRoom, [&] { ++ends; });
  show.PlayRoomAnim(kLivingRoom, [&] { ends += 10; });
  // Starting the show again ends the first run at once, which adds 1. The second callback adds 10
  // instead, so the total tells which of them has answered.
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(ShowsStyle(7900801));
  game.Wait(1.5);
  EXPECT_TRUE(ShowsStyle(7900801));
  EXPECT_FALSE(ShowsStyle(kPlant));
  game.Wait(3.8);
  EXPECT_TRUE(ShowsStyle(kPlant));
  EXPECT_EQ(ends, 1);
  game.Wait(0.4);
  // The last piece is back by 5.3 seconds, but the callback comes a little later, by 5.7.
  EXPECT_EQ(ends, 11);

  show.PlayRoomAnim(kLivingRoom, [&] { ++ends; });
  show.StopRoomAnim(true);
  EXPECT_TRUE(ShowsStyle(kPlant));
  show.PlayRoomAnim(12345, [&] { ++ends; });
  // Stopping a show and asking for an unknown room both leave no callback waiting: 11 + 1 + 1 =
  // 13, with no time having passed.
  EXPECT_EQ(ends, 13);
}

TEST_F(ShippedRooms, AHiddenRoomStillGivesItsBlurredPicture) {
  Rooms().Hide();
  SceneBlurManager::Instance().CreateBlurSprite();
  game.Step(3);
  const SpritePtr blurred = SceneBlurManager::Instance().GetBlurSprite();
  ASSERT_TRUE(blurred);
  const Bitmap picture = blurred->texture->ReadPixels();
  EXPECT_GT(picture.At(picture.width / 2, picture.height / 2).r, 60) << "the dark of an empty view";
}

// Each blurred picture of the room is drawn off the screen, a band of it a frame. What the renderer remembers of a
// frame's lists, to keep their still parts, it lets go of as the next frame ends, whether or not the screen is drawn.
TEST(RoomPictures, TheRendererRemembersNoListsOfBlurredPicturesFromFrameToFrame) {
  UseOwnDataFolder();
  Driver game{{.server = false, .blursRoom = true}};
  game.EnterLobby();
  int made = 0;
  EventSubscriptions listening;
  listening.Add(EventEnum::SaveBlurSuccess, [&made] { ++made; });
  constexpr int kPictures = 6;
  std::vector<int> remembered;
  for (int picture = 1; picture <= kPictures; ++picture) {
    SceneBlurManager::Instance().CreateBlurSprite();
    game.WaitUntil("the blurred picture", [&] { return made == picture; });
    // One more frame has to end before the count is read, since the lists are let go of at a
    // frame's end.
    game.Step(1);
    remembered.push_back(GpuDevice::Instance().RememberedLists());
  }
  // The counts are kept one per picture, so a failure shows after which picture lists stayed
  // behind.
  EXPECT_EQ(remembered, std::vector<int>(kPictures, 0));
}

}  // namespace
}  // namespace velmora
