/*
 * Tests single widgets and models without entering the lobby. The bubble layout and the room
 * list's scroll position are plain functions, called with values and no driver. The other tests
 * start the interface alone, feed a panel, row or model with data, and read back its texts,
 * colours or stored records.
 */
#include <gtest/gtest.h>

#include "assets/resources_manager.h"
#include "drive/driver.h"
#include "economy/items/item_model.h"
#include "economy/profile/player_info.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/text.h"
#include "engine/layout/layout.h"
#include "home/chooser/ui_choose_room_controller.h"
#include "home/decoration/drag_widgets.h"
#include "home/popups/reward_tracks.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

// A bubble 100 across: two whose centres are 100 apart just touch.
struct Disc : IFDGNode {
  Disc(int number, Vec2 at, bool pinned = false) : id(number), position(at), isPinned(pinned) {}

  int Id() const override { return id; }
  float Size() const override { return 100; }
  bool IsPin() const override { return isPinned; }
  Vec2 LocalPosition() const override { return position; }

  int id;
  Vec2 position;
  bool isPinned;
};

// Returns the reported places by id; a bubble that is not reported has no key. The layout gets
// pointers into `discs`, which lives through the call, and emplace fails the test if an id is
// reported twice.
std::map<int, Vec2> Spread(const std::vector<Disc>& discs) {
  std::vector<const IFDGNode*> nodes;
  for (const Disc& disc : discs) nodes.push_back(&disc);
  std::map<int, Vec2> places;
  BubbleFDG::StartSimulatePos(nodes, [&](int id, Vec2 at) { EXPECT_TRUE(places.emplace(id, at).second); });
  return places;
}

TEST(BubbleLayout, MovesOnlyBubblesThatOverlapAndNeverAPinnedOne) {
  using Places = std::map<int, Vec2>;
  EXPECT_EQ(Spread({}), Places());
  // Touching is not overlapping, so neither moves. Two bubbles on the same spot stay as well,
  // since no direction leads from one to the other.
  EXPECT_EQ(Spread({{1, {0, 0}}, {2, {100, 0}}}), (Places{{1, {0, 0}}, {2, {100, 0}}}));
  EXPECT_EQ(Spread({{1, {7, 7}}, {2, {7, 7}}}), (Places{{1, {7, 7}}, {2, {7, 7}}}));

  Places pushed = Spread({{1, {-20, 0}}, {2, {20, 0}}});
  EXPECT_EQ(pushed[1], -pushed[2]);
  // From 40 apart both give way equally. 53 give or take 4 puts the centres 98 to 114 apart,
  // roughly one bubble's width.
  EXPECT_NEAR(pushed[2].x, 53, 4);

  pushed = Spread({{1, {0, 0}, true}, {2, {0, 40}}});
  // Asked with contains, because operator[] would insert the key. The pinned bubble holds still,
  // so the other takes the whole push, from 40 to beyond 99.
  EXPECT_FALSE(pushed.contains(1));
  EXPECT_GT(pushed[2].y, 99);
}

// The position falls as the index rises: of five rooms the first gives 2005, the middle one 1005
// and the last 0. One room, or none, gives 0.
TEST(RoomChooser, CentresARoomAsFarAsTheListReaches) {
  const struct {
    int index, count;
    float y;
  } cases[] = {{0, 1, 0}, {0, 5, 2005}, {2, 5, 1005}, {4, 5, 0}, {0, 0, 0}};
  for (const auto& [index, count, y] : cases)
    EXPECT_EQ(UIChooseRoomController::ScrollPosition(index, count, 1000), y) << index;
}

// The panel over an empty interface.
class DragToBuy : public testing::Test {
 protected:
  static Driver& Started(Driver& game) {
    game.StartInterface();
    return game;
  }

  Driver driver;
  // Members are initialised in the order they are declared, so this call starts the interface
  // before the root is read and the layout is put under it. Moving it below them would break the
  // fixture.
  Driver& game = Started(driver);
  const Ref<Node> root = UIRoot::Instance().mRoot;
  const Ref<Node> node =
      ResourcesManager::Instance().LoadResource<Layout>("Prefabs/Home/Lobby/DragToBuy")->Instantiate(root);
  UINodePurcharsePanel panel{node, root};
};

TEST_F(DragToBuy, BuysOnlyWhenTheIconIsDroppedInTheCircle) {
  auto piece = std::make_shared<TableRoomNode>();
  int purchases = 0;
  panel.SetBuyCallback(nullptr, piece, [&] { ++purchases; });
  panel.SetOffset();
  game.Step();

  // Measured once and used for both drags, so the second one also needs the icon to be back in its
  // place after the miss.
  const Vec2 icon = game.PixelOf(game.Find("DragObject"));
  const Vec2 centre = game.PixelOf(node);
  // 128 pixels from the centre misses and 122 buys, so the circle's edge lies between the two.
  game.Drag(icon, centre + Vec2(128, 0));
  EXPECT_EQ(purchases, 0);
  EXPECT_TRUE(game.Sees("Arrow"));
  game.Drag(icon, centre + Vec2(122, 0));
  EXPECT_EQ(purchases, 1);
}

// Six keys with one held is a price in red; with six held, in white.
TEST_F(DragToBuy, ShowsAPriceThatCannotBePaidInRed) {
  const auto price = [&] { return node->Child<Text>("BuyButton/PriceGroup/NumberText")->GetColor(); };
  UserData& wallet = UserData::Instance();
  // Spends whatever keys the profile holds, so the counts of one and six below are exact.
  wallet.CosumeRes(ResourceId::Key, wallet.GetRes(ResourceId::Key), {});
  wallet.AddRes(ResourceId::Key, 1, {});
  const ResData sixKeys(ResourceId::Key, 6);
  panel.SetInfo(sixKeys, "");
  EXPECT_EQ(price(), UINodePurcharsePanel::kShortfallColour);
  wallet.AddRes(ResourceId::Key, 5, {});
  panel.SetInfo(sixKeys, "");
  EXPECT_EQ(price(), Color::White());
}

// Unlimited lives come in seconds: a step of the golden ladder or of the video ladder, and a pair's bubble, show how
// long they last; anything else shows how many.
TEST(RewardTracks, ShowUnlimitedLivesAsTheirTimeAndOtherRewardsAsHowMany) {
  const struct {
    ResData reward;
    std::string shown;
  } cases[] = {{{ResourceId::Infinity_Energy, 1800}, "30m"},
               {{ResourceId::SMInfinity_Energy, 7200}, "2h"},
               {{ResourceId::Coin, 100}, "X100"},
               {{ResourceId::Key, 3}, "X3"}};
  Driver game;
  game.StartInterface();
  const auto amount = [](const Node& row) { return row.Child<Text>("UIBgNormal/Text")->GetText(); };
  const Ref<Node> golden = UIManager::Instance().OpenWindow(UINameConst::UICollectionGolden)->GetNode();
  const Ref<Node> videos = UIManager::Instance().OpenWindow(UINameConst::UIPopupRVReward)->GetNode();
  const Ref<Node> goldenRow = golden->FindDescendant("item0");
  const Ref<Node> videoRow = videos->FindDescendant("item0");
  const Ref<Node> pairRow = videos->FindDescendant("item1");
  for (const auto& [reward, shown] : cases) {
    TableGoldenTileConfig step;
    // One flat list holds the id and then the count, whereas the video rewards keep ids and counts
    // in two parallel lists.
    step.bonusList = {ToInt(reward.id), reward.count};
    // The same rows serve every case, so the component is added in the first round and only given
    // new data later.
    goldenRow->GetOrAdd<UIPopupGoldRewardItem>()->SetData(step, 0);
    EXPECT_EQ(amount(*goldenRow), shown) << "golden step";

    TableRvReward single;
    single.rewardId = {ToInt(reward.id)};
    single.rewardNum = {reward.count};
    single.rewardType = 1;
    videoRow->GetOrAdd<UIPopupRVRewardItem>()->SetData(single, 0, 0);
    EXPECT_EQ(amount(*videoRow), shown) << "video step";

    TableRvReward pair;
    pair.rewardId = {ToInt(ResourceId::Coin), ToInt(reward.id)};
    pair.rewardNum = {50, reward.count};
    pair.rewardType = 2;
    pairRow->GetOrAdd<UIPopupRVRewardItem>()->SetData(pair, 1, 0);
    // The row counts the pair as one reward; the two amounts stand in its bubble.
    EXPECT_EQ(amount(*pairRow), "X1");
    EXPECT_EQ(pairRow->Child<Text>("UIBoubble/Text1")->GetText(), "X50");
    EXPECT_EQ(pairRow->Child<Text>("UIBoubble/Text2")->GetText(), shown) << "video pair";
  }
}

TEST(PlayerProfile, StartsWithTheDefaultsAndRemindsOfWhatIsWonLater) {
  constexpr int kFirstPortrait = 4001;
  constexpr int kRarePortrait = 4007;
  constexpr int kRarePet = 8002;
  Driver game;
  game.StartInterface();
  PlayerInfo::Model& player = PlayerInfo::Model::Instance();
  StorageAccount& account = StorageManager::GetStorage<StorageM3Game>()->ActivityData().Account();
  EXPECT_EQ(player.Name(), fmt::format("Player#{}", player.Id()));
  EXPECT_EQ(player.OwenCount(), 6);
  EXPECT_EQ(player.PortraitFrame(), 7001);
  EXPECT_EQ(account.Pet(), 8001);
  EXPECT_EQ(account.HeadIconRedPointDic().Count(), 0);

  // Not owned yet, so the choice is ignored and the first portrait stays. After PayAndGet the same
  // call takes effect.
  player.SetPortrait(kRarePortrait);
  EXPECT_EQ(player.Portrait(), kFirstPortrait);
  EXPECT_TRUE(player.IsAvatarBuyEnable(kRarePet));
  ItemModel::Instance().PayAndGet({kRarePortrait, kRarePet}, {1, 1});
  player.SetPortrait(kRarePortrait);
  EXPECT_EQ(player.Portrait(), kRarePortrait);
  EXPECT_TRUE(account.HeadIconRedPointDic().ValueOr(kRarePortrait));
  EXPECT_TRUE(account.AvatarReminder().ValueOr(kRarePet));

  player.ClearAvatarReminder(kRarePet);
  // A reminder that has been cleared does not come back for the same avatar, even when it is added
  // again.
  player.AddAvatarReminder(kRarePet);
  EXPECT_FALSE(account.AvatarReminder().ValueOr(kRarePet));
}

}  // namespace
}  // namespace velmora
