#include <fmt/format.h>
#include <gmock/gmock.h>

#include <set>
#include <string>
#include <string_view>

#include "configs/global_config_manager.h"
#include "drive/driver.h"
#include "economy/rewards/reward_preview_controller.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/text.h"
#include "engine/core/files.h"
#include "engine/data/preferences.h"
#include "engine/scene/rect_transform.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/utils/common_time.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/endless/endless_line_manager.h"
#include "liveops/endless/endless_line_windows.h"
#include "liveops/endless/treasure_manager.h"
#include "liveops/endless/treasure_windows.h"
#include "network/api_manager.h"
#include "proto/activity.pb.h"
#include "shop/core/shop_model.h"
#include "storage/records/activities/offer_records.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"
#include "support/out_of_energy.h"
#include "ui/audio/audio_engine.h"
#include "ui/localization/duration_texts.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr int64_t kHour = 3'600'000;

// The server's list of these offers, each open for an hour either side of now under an id of `run`.
void ListTheOffers(Driver& game, std::initializer_list<ActivityEntityBase*> offers, std::string_view run) {
  proto::SGetResActivities list;
  const int64_t now = APIManager::Instance().GetServerTime();
  for (ActivityEntityBase* offer : offers) {
    proto::ResActivity& entry = *list.add_activities();
    entry.set_activity_id(offer->Guid() + std::string(run));
    entry.set_activity_type(offer->Guid());
    entry.set_start_time(now - kHour);
    entry.set_end_time(now + kHour);
    entry.set_reward_end_time(now + kHour);
  }
  ActivityManager::Instance().ParseActivityServerData(list);
  game.Step(2);
  for (ActivityEntityBase* offer : offers) offer->UpdateActivityState();
}

// The game in the lobby, with the endless offers open on the shipped lines.
void OpenTheOffers(Driver& game) {
  game.EnterLobby();
  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(10);
  ListTheOffers(game, {&EndlessLineOffer::Sea(), &EndlessLineOffer::Music(), &ActivityEndlessManager::Instance()},
                "_test");
}

// The endless offers on the shipped lines, in the running game.
class EndlessOffers : public EngineTest {
 protected:
  EndlessOffers() { OpenTheOffers(game); }

  static void Pay(int shopId) {
    EventDispatcher::Instance().DispatchEventImmediately(
        EventEnum::OnIAPItemPaid, {GlobalConfigManager::Instance().GetTableShopByID(shopId), nullptr, nullptr});
  }
  static int Coins() { return UserData::Instance().GetRes(ResourceId::Coin); }

  Driver game;
  EndlessLineOffer& sea = EndlessLineOffer::Sea();
  EndlessLineOffer& music = EndlessLineOffer::Music();
  ActivityEndlessManager& treasure = ActivityEndlessManager::Instance();
};

TEST_F(EndlessOffers, TheSeaLineMovesOnWithEachClaimAndWrapsAfterItsLastStep) {
  ASSERT_TRUE(sea.IsEnable());
  EXPECT_EQ(sea.CurrentLine(), 101);
  const int coins = Coins();
  EXPECT_FALSE(sea.ClaimFree(103)) << "not the current step";
  EXPECT_TRUE(sea.ClaimFree(101));
  EXPECT_EQ(Coins(), coins + 50);
  EXPECT_EQ(sea.CurrentLine(), 102);
  EXPECT_FALSE(sea.ClaimFree(102)) << "a paid step";
  Pay(221);
  EXPECT_EQ(Coins(), coins + 650);
  EXPECT_EQ(sea.CurrentLine(), 103);
  EXPECT_EQ(sea.RewardCount(), 2);

  for (const auto& [current, next] : std::initializer_list<std::pair<int, int>>{{112, 101}, {105, 106}, {999, 0}}) {
    sea.SetCurrentLine(current);
    EXPECT_EQ(sea.NextRewardId(), next) << current;
  }
}

// Each claim moves the item above the claimed one smoothly down into its place, the second claim as the first.
TEST_F(EndlessOffers, EachClaimSlidesTheLineDownOnePlace) {
  for (EndlessLineOffer* offer : {&sea, &music}) {
    SCOPED_TRACE(offer->Guid());
    offer->OpenMainUI(false);
    const auto window =
        UIManager::Instance().GetOpenedWindowByPath(offer->Traits().mainWindow).As<EndlessLineMainWindow>();
    ASSERT_TRUE(window);
    game.Step(2);
    const Ref<Node> content = window->OwnNode().Child("Root/Scroll/Viewport/Content");
    for (int claim = 0; claim < 2; ++claim) {
      SCOPED_TRACE(claim);
      const int n = content->ChildCount();
      const Ref<Node> mover = content->ChildAt(n - 2);
      const float from = mover->LocalPosition().y;
      const float to = content->ChildAt(n - 1)->LocalPosition().y;
      const auto line = offer->GetRewardLineData(offer->CurrentLine());
      ASSERT_TRUE(line) << "no step " << offer->CurrentLine();
      if (line->ShopId > 0) {
        Pay(line->ShopId);
      } else {
        game.Tap(content->ChildAt(n - 1)->Child("BuyBtn"));
      }
      game.Step(1);
      ASSERT_TRUE(window->IsPlayingAnim());
      int between = 0;
      for (int frame = 0; frame < 300 && window->IsPlayingAnim(); ++frame) {
        game.Step(1);
        const float y = mover->LocalPosition().y;
        if (y < from - 1 && y > to + 1) ++between;
      }
      EXPECT_FALSE(window->IsPlayingAnim());
      EXPECT_GT(between, 3);
      // The music's next lock opens as the line settles.
      game.Wait(1);
      EXPECT_NEAR(mover->LocalPosition().y, to, 1);
      EXPECT_EQ(content->ChildAt(n - 1), mover);
    }
    UIManager::Instance().CloseWindow(offer->Traits().mainWindow);
    game.Step(2);
  }
}

// A box's tip lists what the box holds, and stands ten units above it.
TEST_F(EndlessOffers, TheSeaBoxesTipsStandJustAboveTheirBoxes) {
  sea.OpenMainUI(false);
  const auto window = UIManager::Instance().GetOpenedWindowByPath(sea.Traits().mainWindow);
  ASSERT_TRUE(window);
  // Until the window has come in.
  game.Wait(1);
  const auto config = sea.GetCurActivityConfig();
  ASSERT_TRUE(config);
  for (int box = 0; box < 3; ++box) {
    SCOPED_TRACE(box);
    const Ref<Node> target = window->OwnNode().Child(fmt::format("Root/Progress/Box{}", box + 1));
    game.Tap(target);
    game.Step(2);
    const auto tip = RewardPreviewController::Get();
    ASSERT_TRUE(tip);
    const auto contents = sea.GetRewardLineData(config->ChestId[box]);
    ASSERT_TRUE(contents);
    EXPECT_EQ(tip->OwnNode().GetAllInChildren<RewardPreviewItemController>().size(),
              EndlessLineOffer::Rewards(*contents).size());
    const Vec2 shown = tip->OwnNode().Child("__TipPrompt")->GetRect()->AnchoredPosition();
    game.TapAt({5, 5});
    game.Step(2);
    ASSERT_FALSE(RewardPreviewController::Get());
    // A tip at the box with no offset of its own.
    const auto plain = RewardPreviewController::ShowTip(EndlessLineOffer::Rewards(*contents), target.Get());
    ASSERT_TRUE(plain);
    const Vec2 at = plain->OwnNode().Child("__TipPrompt")->GetRect()->AnchoredPosition();
    EXPECT_NEAR(shown.x, at.x, 0.01f);
    EXPECT_NEAR(shown.y, at.y + 10, 0.01f);
    // The next touch closes it.
    game.TapAt({5, 5});
    game.Step(2);
    ASSERT_FALSE(RewardPreviewController::Get());
  }
}

// The claim that reaches a box fills the bar up to it; the box opens when the bar gets there, and is offered then.
// Opening, the sea's bar moves from its start to the claims' place in half a second; past the last box it is full at
// once.
// The endless music's window shows the time it has left, counting down; the endless sea's shows its three boxes, each
// with its count of claimed steps, in that place and no time; the entrance of each in the side bar shows its time.
TEST_F(EndlessOffers, TheMusicWindowShowsItsTimeTheSeaItsBoxesAndEachEntranceItsTime) {
  for (EndlessLineOffer* offer : {&music, &sea}) {
    const bool isSea = offer == &sea;
    SCOPED_TRACE(isSea ? "the sea" : "the music");
    offer->OpenMainUI(false);
    const auto window = UIManager::Instance().GetOpenedWindowByPath(offer->Traits().mainWindow);
    ASSERT_TRUE(window);
    game.Wait(1.5);
    const Node& root = window->OwnNode();
    const Ref<Node> timer = root.Find("Root/TimeGroup/TimerText");
    EXPECT_EQ(timer != nullptr, !isSea);
    if (timer) {
      ASSERT_TRUE(timer->ActiveInHierarchy());
      const std::string first = timer->Require<LocalizeTextMeshProUGUI>()->GetText();
      EXPECT_EQ(first, offer->GetActivityLeftTimeString());
      game.Wait(2);
      EXPECT_NE(timer->Require<LocalizeTextMeshProUGUI>()->GetText(), first) << "the time stands still";
    }
    const std::vector<int> counts = offer->GetCurActivityConfig()->ChestNumber;
    EXPECT_EQ(counts.size(), isSea ? 3u : 0u);
    for (int box = 1; box <= 3; ++box) {
      const Ref<Node> node = root.Find(fmt::format("Root/Progress/Box{}", box));
      ASSERT_EQ(node != nullptr, isSea) << box;
      if (!node) continue;
      EXPECT_TRUE(node->ActiveInHierarchy()) << box;
      EXPECT_EQ(node->Child<Text>("Count")->GetText(), std::to_string(counts[box - 1])) << box;
    }
    UIManager::Instance().CloseWindow(offer->Traits().mainWindow);
    game.Wait(1);

    const Ref<Node> bar = Node::Create("SideBar");
    const Ref<Component> entrance = EndlessLineButton::CreateHomeUI(*offer, bar.Get());
    ASSERT_TRUE(entrance);
    EXPECT_TRUE(entrance->OwnNode().ActiveSelf());
    // Read as the entrance moves on to the next second.
    const Ref<Text> time = entrance->OwnNode().Find<Text>("Text");
    const std::string shown = time->GetText();
    ASSERT_TRUE(game.StepUntil([&] { return time->GetText() != shown; }, 2)) << "the time stands still";
    EXPECT_EQ(time->GetText(), offer->GetActivityLeftTimeString());
    bar->Destroy();
  }
}

TEST_F(EndlessOffers, TheSeaBarMovesToItsPlaceAsTheWindowOpens) {
  for (const int claims : {4, 30}) {
    sea.SetRewardCount(claims);
    sea.OpenMainUI(false);
    const auto window = UIManager::Instance().GetOpenedWindowByPath(sea.Traits().mainWindow);
    ASSERT_TRUE(window);
    const Ref<Slider> bar = window->OwnNode().Child("Root/Progress")->Require<Slider>();
    const float place = claims > 20 ? bar->MaxValue() : bar->MaxValue() / 3 * 4 / 5;
    game.Wait(0.25);
    if (claims > 20) {
      EXPECT_FLOAT_EQ(bar->Value(), place) << claims;
    } else {
      EXPECT_GT(bar->Value(), 0) << claims;
      EXPECT_LT(bar->Value(), place - 0.001f) << claims;
    }
    game.Wait(0.5);
    EXPECT_NEAR(bar->Value(), place, 0.001f) << claims;
    UIManager::Instance().CloseWindow(sea.Traits().mainWindow);
    game.Wait(1);
  }
}

TEST_F(EndlessOffers, TheSeaBoxOpensWhenTheBarReachesIt) {
  sea.SetRewardCount(4);
  sea.OpenMainUI(false);
  const auto window = UIManager::Instance().GetOpenedWindowByPath(sea.Traits().mainWindow);
  ASSERT_TRUE(window);
  game.Step(2);
  const Ref<Node> progress = window->OwnNode().Child("Root/Progress");
  const Ref<Slider> bar = progress->Require<Slider>();
  const Ref<Node> open = progress->Child("Box1/Open"), closed = progress->Child("Box1/Closed");
  ASSERT_TRUE(closed->ActiveSelf());
  ASSERT_FALSE(open->ActiveSelf());
  const float from = bar->Value(), to = bar->MaxValue() / 3;
  const Ref<Node> content = window->OwnNode().Child("Root/Scroll/Viewport/Content");
  game.Tap(content->ChildAt(content->ChildCount() - 1)->Child("BuyBtn"));
  int moving = 0, openEarly = 0;
  for (int frame = 0; frame < 600 && bar->Value() < to - 0.001f; ++frame) {
    game.Step(1);
    if (bar->Value() <= from + 0.001f || bar->Value() >= to - 0.001f) continue;
    ++moving;
    openEarly += open->ActiveSelf() || !closed->ActiveSelf();
  }
  EXPECT_GT(moving, 3);
  EXPECT_EQ(openEarly, 0) << "of " << moving << " frames of the bar's move";
  game.Step(2);
  EXPECT_FALSE(closed->ActiveSelf());
  EXPECT_TRUE(open->ActiveSelf());
  EXPECT_TRUE(game.Sees("Endless2SeaCollect"));
}

// Offline the shop refuses a paid step at once and says why. Nothing is under way then, so every tap on the step asks
// the shop again.
TEST_F(EndlessOffers, AStepThatTheShopRefusedAtOnceTakesTheNextTap) {
  for (EndlessLineOffer* offer : {&sea, &music}) {
    SCOPED_TRACE(offer->Guid());
    const auto lines = offer->GetRewardLines();
    const auto paid = std::ranges::find_if(lines, [](const auto& line) { return line && line->ShopId > 0; });
    ASSERT_NE(paid, lines.end());
    offer->SetCurrentLine((*paid)->Id);
    offer->OpenMainUI(false);
    const auto window = UIManager::Instance().GetOpenedWindowByPath(offer->Traits().mainWindow);
    ASSERT_TRUE(window);
    game.Step(2);
    const Ref<Node> content = window->OwnNode().Child("Root/Scroll/Viewport/Content");
    const Ref<Node> bottom = content->ChildAt(content->ChildCount() - 1);
    ASSERT_EQ(bottom->Get<EndlessLineItem>()->Id(), (*paid)->Id);
    const int coins = Coins();
    game.SetOnline(false);
    for (int tap = 1; tap <= 2; ++tap) {
      SCOPED_TRACE(tap);
      game.Tap(bottom->Child("BuyBtn"));
      ASSERT_TRUE(game.StepUntil([&] { return game.Sees("UIPopupNotice"); }, 2)) << "the shop was not asked";
      EXPECT_FALSE(ShopModel::Instance().IsPaying());
      game.Tap("UIPopupNotice/ButtonNew");
      game.WaitForGone("UIPopupNotice");
    }
    game.SetOnline(true);
    EXPECT_EQ(offer->CurrentLine(), (*paid)->Id);
    EXPECT_EQ(Coins(), coins);
    UIManager::Instance().CloseWindow(offer->Traits().mainWindow);
    game.Step(2);
  }
}

TEST_F(EndlessOffers, APaymentForAStepThatIsNotCurrentIsStillDelivered) {
  sea.SetCurrentLine(104);
  const int coins = Coins();
  Pay(222);
  EXPECT_EQ(Coins(), coins + 1200);
  EXPECT_EQ(sea.CurrentLine(), 104);
  EXPECT_EQ(sea.RewardCount(), 0);
  Pay(232);
  EXPECT_EQ(Coins(), coins + 1200 + 2500) << "the music's row";
}

TEST_F(EndlessOffers, ABoxThatTheClaimsPassedIsStillOfferedOnce) {
  sea.SetRewardCount(12);
  EXPECT_EQ(sea.BoxToOffer(), 0);
  EXPECT_FALSE(sea.CollectBox(2)) << "twenty claims are not reached";
  const int coins = Coins();
  EXPECT_TRUE(sea.CollectBox(0));
  EXPECT_FALSE(sea.CollectBox(0));
  EXPECT_EQ(Coins(), coins + 200);
  EXPECT_EQ(sea.BoxToOffer(), 1);
  EXPECT_TRUE(sea.CollectBox(1));
  EXPECT_EQ(sea.BoxToOffer(), -1);
  EXPECT_EQ(sea.ReceivedBoxNums(), (std::vector<int>{5, 10}));
}

TEST_F(EndlessOffers, TheFailedLevelPopupWaitsItsCoolDown) {
  const int64_t now = APIManager::Instance().GetServerTime();
  EXPECT_TRUE(music.FailIsCanPop());
  APIManager::Instance().SaveServerTime(now + 599'999);
  EXPECT_FALSE(music.FailIsCanPop());
  APIManager::Instance().SaveServerTime(now + 600'000);
  EXPECT_TRUE(music.FailIsCanPop());
}

TEST_F(EndlessOffers, TheMusicHasNoNextStepWhileItIsClosed) {
  EXPECT_EQ(music.CurrentLine(), 201);
  EXPECT_EQ(music.NextRewardId(), 202);
  APIManager::Instance().SaveServerTime(APIManager::Instance().GetServerTime() + 2 * kHour);
  EXPECT_FALSE(music.IsEnable());
  EXPECT_EQ(music.NextRewardId(), 0);
  EXPECT_EQ(sea.NextRewardId(), 102);
}

// The next run of a line, begun while the game stays open, starts at its first step with a record of its own: the
// music's stood with no step current, every step locked, free ones too, until the game was started again.
TEST_F(EndlessOffers, ALineRunBegunWhileTheGameStaysOpenStartsAtItsFirstStep) {
  ASSERT_TRUE(sea.ClaimFree(101));
  ASSERT_TRUE(music.ClaimFree(201));
  ListTheOffers(game, {&sea, &music}, "_next");
  for (EndlessLineOffer* offer : {&sea, &music}) {
    SCOPED_TRACE(offer->Guid());
    ASSERT_EQ(offer->ActivityId, offer->Guid() + "_next");
    ASSERT_TRUE(offer->IsEnable());
  }
  EXPECT_EQ(sea.CurrentLine(), 101);
  EXPECT_EQ(music.CurrentLine(), 201);
  const int coins = Coins();
  EXPECT_TRUE(music.ClaimFree(201));
  EXPECT_EQ(Coins(), coins + 40);
}

TEST_F(EndlessOffers, TheTreasurePaysEachStepOnceAndOpensABoxBoughtWithNoWindowOpen) {
  ASSERT_TRUE(treasure.IsEnable());
  ResList shown;
  const int coins = Coins();
  treasure.TryOpenChest(301, shown, nullptr);
  treasure.TryOpenChest(302, shown, nullptr);
  EXPECT_EQ(Coins(), coins + 60);
  EXPECT_EQ(treasure.CurRewardLine()->Id, 303);
  // The shop marks the box bought, then announces the payment.
  treasure.OnPurchased(242);
  EXPECT_FALSE(treasure.IsIapChestPurchased(303));
  treasure.OnPurchased(241);
  Pay(241);
  EXPECT_EQ(Coins(), coins + 60 + 1500);
  EXPECT_TRUE(treasure.IsChestClaimed(303));
  EXPECT_EQ(treasure.CurRewardLine()->Id, 304);
  // Merged by resource.
  treasure.TryOpenChest(304, shown, nullptr);
  treasure.TryOpenChest(305, shown, nullptr);
  treasure.TryOpenChest(306, shown, nullptr);
  EXPECT_EQ(shown, (ResList{ResData(ResourceId::Coin, 60 + 200 + 120), ResData(ResourceId::Shuffle, 1),
                            ResData(ResourceId::Back, 1), ResData(ResourceId::SuperBack, 1),
                            ResData(ResourceId::Infinity_Energy, 1800)}));
  treasure.TryOpenChest(307, shown, nullptr);
  treasure.TryOpenChest(308, shown, nullptr);
  EXPECT_TRUE(treasure.IsGetAllRewards());
  EXPECT_FALSE(treasure.IsEnable());
  EXPECT_EQ(treasure.EndlessStorange().TreasureRewardLineIdx(), 8);
}

TEST_F(EndlessOffers, ATreasureBoxPaidAfterTheOfferHasClosedStillPaysItsChest) {
  ResList shown;
  treasure.TryOpenChest(301, shown, nullptr);
  treasure.TryOpenChest(302, shown, nullptr);
  ASSERT_EQ(treasure.CurRewardLine()->ShopId, 241);
  // The store's answer comes after the end: the closed offer no longer marks the box bought.
  APIManager::Instance().SaveServerTime(APIManager::Instance().GetServerTime() + 2 * kHour);
  ASSERT_FALSE(treasure.IsEnable());
  const int coins = Coins();
  treasure.OnPurchased(241);
  Pay(241);
  EXPECT_EQ(Coins(), coins + 1500);
}

// The treasure's cells, as the window opens with some steps claimed: each on its place of the snake, which the grid
// gives them through their order among its children and the placeholder, each with its arrow to the next one.
TEST_F(EndlessOffers, TheTreasureLaysItsStepsOutAsASnakeWithArrows) {
  const struct {
    int claimed;
    std::string_view arrows;  // By place: right, left, bottom or none.
    bool placeholder;
  } cases[] = {
      {0, "rblbrbl-", false}, {1, "rblbrb-", true}, {2, "rblbr-", false}, {3, "rblb-", false},
      {4, "rbl-", false},     {5, "rb-", true},     {7, "-", false},
  };
  for (const auto& [claimed, arrows, placeholder] : cases) {
    SCOPED_TRACE(claimed);
    treasure.EndlessStorange().SetTreasureRewardLineIdx(claimed);
    UIManager::Instance().AddWindowMeta(ActivityEndlessManager::UIMain);
    const auto window =
        UIManager::Instance().OpenWindow(ActivityEndlessManager::UIMain).As<EndlessTreasureMainController>();
    ASSERT_TRUE(window);
    game.Step(3);
    const Ref<Node> content = window->OwnNode().Child("Root/Scroll/Viewport/Content");
    EXPECT_EQ(content->Child("temp")->ActiveSelf(), placeholder);
    std::string shown;
    for (int step = claimed; step < 8; ++step) {
      const Ref<Node> cell = content->Child(fmt::format("Step{}", step + 1));
      ASSERT_TRUE(cell->ActiveSelf());
      const int place = step - claimed;
      const Vec2 expected = EndlessTreasureMainController::SnakePosition(place);
      EXPECT_NEAR(cell->GetRect()->AnchoredPosition().x, expected.x, 0.5f) << place;
      EXPECT_NEAR(cell->GetRect()->AnchoredPosition().y, expected.y, 0.5f) << place;
      const auto on = [&](std::string_view arrow) {
        return cell->Child(std::string("Arrows/") + std::string(arrow))->ActiveSelf();
      };
      shown += on("Right") ? 'r' : on("Left") ? 'l' : on("Bottom") ? 'b' : '-';
    }
    for (int step = 0; step < claimed; ++step)
      EXPECT_FALSE(content->Child(fmt::format("Step{}", step + 1))->ActiveSelf());
    EXPECT_EQ(shown, arrows);
    UIManager::Instance().CloseWindow(ActivityEndlessManager::UIMain);
    game.Step(2);
  }
}

// A claim hides its cell and slides the others one place back along the path; the next shuffle draws its plate anew.
TEST_F(EndlessOffers, ATreasureClaimSlidesTheRestOnePlaceAlongTheSnake) {
  UIManager::Instance().AddWindowMeta(ActivityEndlessManager::UIMain);
  const auto window =
      UIManager::Instance().OpenWindow(ActivityEndlessManager::UIMain).As<EndlessTreasureMainController>();
  ASSERT_TRUE(window);
  game.Wait(1.5);
  game.Tap("EndlessTreasureMain/Step1/Buttons/FreeButton");
  game.WaitUntil("the claim", [&] { return treasure.IsChestClaimed(301); });
  game.Wait(4);
  const Ref<Node> content = window->OwnNode().Child("Root/Scroll/Viewport/Content");
  EXPECT_FALSE(content->Child("Step1")->ActiveSelf());
  for (int step = 1; step < 8; ++step) {
    const Vec2 expected = EndlessTreasureMainController::SnakePosition(step - 1);
    const Vec2 at = content->Child(fmt::format("Step{}", step + 1))->GetRect()->AnchoredPosition();
    EXPECT_NEAR(at.x, expected.x, 0.5f) << step;
    EXPECT_NEAR(at.y, expected.y, 0.5f) << step;
  }
  EXPECT_EQ(window->State(), EndlessTreasureMainController::RandomState::DoSpinEnd);
  // Played again from the layout, the shuffle spins once more and ends as the first did.
  window->RePlayStartAnimation();
  game.Wait(2);
  EXPECT_EQ(window->State(), EndlessTreasureMainController::RandomState::DoSpinEnd);
  EXPECT_GE(treasure.WinResultIndex, 0);
  EXPECT_LE(treasure.WinResultIndex, 2);
}

// A step's button clicks as every button does, also when the claim's win or the shop's answer sounds at the same
// time.
TEST_F(EndlessOffers, TheTreasuresButtonsClick) {
  const struct {
    int claimed;
    std::string_view button;
    std::string_view alsoPlays;
  } cases[] = {{0, "Step1/Buttons/FreeButton", "sfx_endless_win"}, {2, "Step3/Buttons/PriceButton", ""}};
  auto& audio = Audio::AudioManager::Instance();
  const auto mark = [&audio] {
    return audio.PlaySound(std::make_shared<AudioClip>("mark", 100, 1, std::vector<int16_t>(1)));
  };
  UIManager::Instance().AddWindowMeta(ActivityEndlessManager::UIMain);
  // Offline the shop answers a purchase at once, with a notice that sounds as it opens.
  game.SetOnline(false);
  for (const auto& [claimed, button, alsoPlays] : cases) {
    SCOPED_TRACE(button);
    treasure.EndlessStorange().SetTreasureRewardLineIdx(claimed);
    ASSERT_TRUE(UIManager::Instance().OpenWindow(ActivityEndlessManager::UIMain));
    game.Wait(1.5);
    const int before = mark();
    game.Tap("EndlessTreasureMain/" + std::string(button));
    game.Step(1);
    const int after = mark();
    std::multiset<std::string> played;
    for (int id = before + 1; id < after; ++id) {
      if (const auto sound = audio.GetSoundAudio(id)) played.insert(sound->Clip()->Name());
    }
    const auto count = [&](std::string_view name) {
      return std::ranges::count_if(played, [&](const std::string& clip) { return clip.ends_with(name); });
    };
    EXPECT_EQ(count("sfx_button_m"), 1);
    if (!alsoPlays.empty()) EXPECT_EQ(count(alsoPlays), 1);
    if (game.Sees("UIPopupNotice")) game.Tap("UIPopupNotice/ButtonNew");
    UIManager::Instance().CloseWindow(ActivityEndlessManager::UIMain);
    game.Step(2);
  }
  game.SetOnline(true);
  EXPECT_TRUE(treasure.IsChestClaimed(301));
  EXPECT_FALSE(treasure.IsChestClaimed(303));
}

// The window closes as a claim's reward ends its rise from its step, before the flight that follows, or during the
// flight back along the list, with touches held for it: they come back.
class EndlessTreasureClosed : public EndlessOffers, public testing::WithParamInterface<bool> {};

// Closes the treasure's window when the node that it is on is switched off.
class ClosesTheTreasure : public Component {
 protected:
  void OnDisable() override { UIManager::Instance().CloseWindow(ActivityEndlessManager::UIMain, /*destroy=*/true); }
};

TEST_P(EndlessTreasureClosed, WhileAClaimFliesGivesTouchesBack) {
  constexpr auto kBlock = "UIRoot/Canvas/TouchBlock";
  const bool inTheFlight = GetParam();
  UIManager::Instance().AddWindowMeta(ActivityEndlessManager::UIMain);
  const auto window = UIManager::Instance().OpenWindow(ActivityEndlessManager::UIMain);
  ASSERT_TRUE(window);
  game.Wait(1.5);
  game.Tap("EndlessTreasureMain/Step1/Buttons/FreeButton");
  // The list was scrolled meanwhile: it goes back before the flight.
  const Ref<ScrollView> list = window->OwnNode().Find("Root/Scroll")->Require<ScrollView>();
  list->SetVerticalNormalizedPosition(list->VerticalNormalizedPosition() < 0.5f ? 1 : 0);
  if (inTheFlight) {
    game.WaitUntil("touches held for the flight", [&] { return game.Sees(kBlock); }, 5);
    game.Back();
  } else {
    const Ref<Node> rising = window->OwnNode().Find("Root/FlyIcon");
    ASSERT_TRUE(rising && rising->ActiveInHierarchy());
    rising->Add<ClosesTheTreasure>();
  }
  game.WaitForGone("EndlessTreasureMain", 5);
  game.Wait(3);
  EXPECT_FALSE(game.Sees(kBlock));
  EXPECT_TRUE(treasure.IsChestClaimed(301));
}

INSTANTIATE_TEST_SUITE_P(EndlessOffers, EndlessTreasureClosed, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "InItsFlight" : "AsItsRiseEnds";
                         });

// The box that opens shows what it holds, and nothing that an earlier step held: also after a cell's own list of
// contents has been opened.
TEST_F(EndlessOffers, AnOpeningTreasureBoxShowsJustItsRewards) {
  treasure.EndlessStorange().SetTreasureRewardLineIdx(4);
  UIManager::Instance().AddWindowMeta(ActivityEndlessManager::UIMain);
  const auto window = UIManager::Instance().OpenWindow(ActivityEndlessManager::UIMain);
  ASSERT_TRUE(window);
  game.Wait(1.5);
  game.Tap("EndlessTreasureMain/Step5/Reward/Box/BoxButton");
  for (const std::string_view step : {"Step5", "Step6"}) {
    game.Tap(fmt::format("EndlessTreasureMain/{}/Buttons/FreeButton", step));
    game.Wait(5);
  }
  ASSERT_EQ(treasure.CurRewardLine()->Id, 307);
  treasure.OnPurchased(242);
  Pay(242);
  game.Step(2);
  const Ref<Node> box = window->OwnNode().Find("Root/RewardDisplay/Box");
  ASSERT_TRUE(box->ActiveInHierarchy());
  std::vector<std::string> shown;
  for (const Ref<Node>& view : box->Child("RewardGroup")->Children()) {
    if (view->ActiveSelf()) shown.push_back(view->Child<LocalizeTextMeshProUGUI>("__QuantityText")->GetText());
  }
  std::vector<std::string> held;
  for (const ResData& reward : treasure.GetChestRewards(307)) held.push_back(reward.GetNumStr());
  EXPECT_EQ(shown, held);
}

// The entry's time sits under a name that ends in a blank. It is written once a second, so it tells the time left
// as of its last second.
TEST_F(EndlessOffers, TheTreasureEntryShowsItsTimeLeft) {
  constexpr auto kTime = "EndlessTreasureButton/Root/TimeGroup/__TimerText ";
  game.WaitFor(kTime);
  for (int second = 0; second < 3; ++second) {
    game.Wait(1.5);
    const int64_t left = treasure.GetActivityLeftTime();
    EXPECT_THAT(game.TextOf(kTime),
                testing::AnyOf(CommonUtils::FormatLongToTimeStr(left), CommonUtils::FormatLongToTimeStr(left + 1000)));
  }
}

// Open over the offer's end, the window's clock runs down to nothing and then says that the offer has ended, as it does
// when it opens after the end.
TEST_F(EndlessOffers, TheTreasureWindowOpenOverTheEndSaysItHasEnded) {
  constexpr auto kTime = "EndlessTreasureMain/Root/TopGroup/TimeGroup/TimerText";
  treasure.OpenMainUI(false);
  game.WaitFor(kTime);
  // Its end comes in two and a half seconds.
  treasure.EndTime = static_cast<uint64_t>(APIManager::Instance().GetServerTime()) + 2500;
  game.Wait(1.2);
  EXPECT_THAT(game.TextOf(kTime), testing::AnyOf("00:00:01", "00:00:02"));
  game.Wait(3);
  ASSERT_EQ(treasure.GetActivityLeftTime(), 0);
  EXPECT_EQ(game.TextOf(kTime), Localized("UI_bp_end"));
}

TEST_F(EndlessOffers, TheTreasurePopsUpOnceADay) {
  EXPECT_TRUE(treasure.CanShowUI());
  game.WaitFor("EndlessTreasureMain");
  EXPECT_FALSE(treasure.CanShowUI());
  EXPECT_TRUE(treasure.IsFirstFreeReward(301));
  EXPECT_FALSE(treasure.IsFirstFreeReward(302));
  EXPECT_TRUE(treasure.IsRewardLineBox(303));
  EXPECT_TRUE(treasure.IsRewardLineBox(305));
  EXPECT_FALSE(treasure.IsRewardLineBox(306));
}

// The offers last the process: a later start of the game, on a new profile, sets each line up at its first step.
TEST(EndlessOffersOverStarts, ANewProfileOfALaterStartBeginsEachLineAtItsFirstStep) {
  {
    Driver first;
    OpenTheOffers(first);
  }
  Preferences::Close();
  Files::SetDataFolder(TestFolder() / "EndlessOffersOverStarts" / "Later");
  Driver game;
  OpenTheOffers(game);
  for (EndlessLineOffer* offer : {&EndlessLineOffer::Sea(), &EndlessLineOffer::Music()}) {
    SCOPED_TRACE(offer->Guid());
    const auto config = offer->GetCurActivityConfig();
    ASSERT_TRUE(config);
    ASSERT_FALSE(config->RewardLines.empty());
    EXPECT_EQ(offer->CurrentLine(), config->RewardLines.front());
    EXPECT_TRUE(offer->GetRewardLineData(offer->CurrentLine()));
  }
}

// Each start makes its activity manager anew, and both lines join its offers for a player out of energy.
TEST(EndlessOffersOverStarts, ALaterStartOffersEachLineToAPlayerOutOfEnergy) {
  {
    Driver first;
    OpenTheOffers(first);
  }
  Preferences::Close();
  Files::SetDataFolder(TestFolder() / "EndlessOffersOverStarts" / "OutOfEnergy");
  Driver game;
  OpenTheOffers(game);
  const std::string sea(EndlessLineOffer::Sea().Traits().mainWindow);
  const std::string music(EndlessLineOffer::Music().Traits().mainWindow);
  EXPECT_EQ(WindowsOfferedWhenEnergyRunsOut(game, {sea, music}, 6), (std::set<std::string>{sea, music}));
}

}  // namespace
}  // namespace velmora
