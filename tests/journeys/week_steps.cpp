#include "journeys/week_steps.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "account/mail/mail_data_model.h"
#include "app/guide/guide_sub_system.h"
#include "app/ports.h"
#include "app/scenes/scene_fsm.h"
#include "configs/global_config_manager.h"
#include "drive/ads.h"
#include "drive/collect_room.h"
#include "drive/decorating.h"
#include "drive/driver.h"
#include "drive/dungeons.h"
#include "drive/guides.h"
#include "drive/lobby.h"
#include "drive/screw_play.h"
#include "drive/shopping.h"
#include "drive/tile_play.h"
#include "drive/tm_lobby.h"
#include "drive/tm_play.h"
#include "economy/items/item_model.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/text.h"
#include "engine/core/log.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/screens/level_screens.h"
#include "home/lobby/lobby_paths.h"
#include "home/lobby/ui_home_main_controller.h"
#include "home/rooms/room_manager.h"
#include "journeys/pass_steps.h"
#include "journeys/sand_steps.h"
#include "journeys/stages.h"
#include "liveops/airshiprace/airship_manager.h"
#include "liveops/battle_pass/pass_activity.h"
#include "liveops/battle_pass/pass_traits.h"
#include "liveops/collectroom/collect_room_manager.h"
#include "liveops/dungeon/dungeon_manager.h"
#include "liveops/dungeon/dungeon_windows.h"
#include "liveops/endless/endless_line_manager.h"
#include "liveops/endless/treasure_manager.h"
#include "liveops/levelrush/level_rush_manager.h"
#include "liveops/mushroom/mushroom_manager.h"
#include "liveops/streak/streak_activity.h"
#include "liveops/streak/streak_main_window.h"
#include "liveops/threegiftpack/three_gift_manager.h"
#include "liveops/trophyrank/trophy_contest.h"
#include "liveops/trophyrank/trophy_rank.h"
#include "modes/asmr/model/asmr_model.h"
#include "modes/screw/activities/dailysign/daily_sign_model.h"
#include "modes/screw/activities/pass/screw_pass.h"
#include "modes/screw/activities/sandytreasure/sm_sandy_treasure.h"
#include "modes/screw/activities/threegiftpack/sm_three_gift_pack.h"
#include "modes/screw/activities/weekly/weekly_challenge.h"
#include "modes/screw/core/energy/screw_energy_model.h"
#include "modes/screw/core/level/screw_match_game_manager.h"
#include "modes/triplematch/activities/battle_pass/bp_model.h"
#include "modes/triplematch/activities/battle_pass/bp_windows.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/meta/weekly/weekly_challenge.h"
#include "modes/triplematch/meta/weekly/weekly_gate.h"
#include "modes/triplematch/screens/guide/guide_view.h"
#include "modes/triplematch/screens/lobby/if_rc_root_ctl.h"
#include "platform/ads/ad_network.h"
#include "proto/mail.pb.h"
#include "storage/records/activities/contest_records.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/streak_records.h"
#include "storage/records/activities/triple_match_records.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_screw_match.h"
#include "storage/records/storage_sm_home.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"
#include "ui/localization/localization_manager.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {

int Cash3D() { return ItemModel::Instance().GetNum(RcModel::kTMCash); }

int ScrewCoins() { return UserData::Instance().GetRes(ResourceId::SMCoin); }

int ScrewLevelsPassed() { return StorageManager::GetStorage<StorageScrewMatch>()->CurLevel(); }

SandTreasureActivity& ScrewSand() { return ScrewScripts::SMActivitySandyTreasureManager::Instance(); }

RcBattlePass::Model& Pass3D() { return RcBattlePass::Model::Instance(); }

ActivityAirshipRaceManager& Race() { return ActivityAirshipRaceManager::Instance(); }

ActivityCollectRoomManager& LentRoom() { return ActivityCollectRoomManager::Instance(); }

RoomManager& Rooms() { return RoomManager::Instance(); }

int Shells() { return Rooms().GetCurCollectRoomRes(); }

int PiecesOfTheLentRoom() {
  const RoomData& data = Rooms().GetRoom(kBeachHut)->Data();
  return static_cast<int>(std::ranges::count_if(
      data.GetRoomNodes(), [&](const auto& row) { return data.GetNodeStatus(row->id) == RoomNodeStatus::Received; }));
}

void WeekSteps::GoToTheScrewHome() {
  Game().WaitUntil("the home at rest", [] { return !UIHomeMainController::IsBackHomeing(); });
  Game().Tap(LobbyPaths::kScrewTab, Driver::kPatience);
  Game().WaitUntil("the screw home", [&] {
    if (FollowGuide(Game())) return false;
    return !AnswerScrewHome() && Game().CanTap(kScrewPlay);
  });
}

void WeekSteps::BuyScrewCoins() {
  constexpr auto kAddCoins = "SMMainGroup/TopGroup/ResourcesGroup/CurrencyBarGroup0/ButtonAdd";
  constexpr auto kCoins = "=700";
  const uint64_t cents = CentsBooked();
  const int coins = ScrewCoins();
  // The home's popups come one after another on the way back from a level.
  Game().WaitUntil("the screw shop", [&] {
    if (Game().Sees("UIShopMain/Root/TopGroup/ButtonClose")) return true;
    if (!AnswerScrewHome() && Game().CanTap(kAddCoins)) TapUnlessCovered(kAddCoins);
    return false;
  });
  Game().Wait(1);
  if (!Game().Sees(kCoins)) Game().Tap("ButtonShowMore");
  const Ref<Node> label = Game().WaitFor(kCoins);
  const int bought = std::stoi(label->Get<Text>()->GetText());
  const Ref<Node> buy = label->Parent()->Child("ButtonBuy");
  for (int drag = 0; drag < 5 && Game().PixelOf(buy).y > 1100; ++drag) Game().Drag({384, 1000}, {384, 500});
  Game().Wait(0.5);
  Shot("screw-shop");
  Game().Tap(buy);
  if (GetParam().offline) {
    ExpectARefusedPurchase();
    EXPECT_EQ(ScrewCoins(), coins);
  } else {
    Game().Tap("SimulatedPurchase/ButtonPay", Driver::kPatience);
    Game().Tap("CommonGetReward/Button", Driver::kPatience);
    Game().WaitForGone("CommonGetReward");
    EXPECT_EQ(ScrewCoins(), coins + bought);
    EXPECT_GT(CentsBooked(), cents);
    _ledger.Book(Money::ScrewCoins, bought, "screw coins bought");
  }
  Game().Tap("UIShopMain/Root/TopGroup/ButtonClose", Driver::kPatience);
  Game().WaitForGone("UIShopMain");
}

void WeekSteps::GoToThe3DLobby(const std::function<bool()>& answer) {
  Game().WaitUntil("the home at rest", [] { return !UIHomeMainController::IsBackHomeing(); });
  Game().Tap(LobbyPaths::kTripleMatchTab, Driver::kPatience);
  TMatchLobby::WaitForTheLobby(Game(), answer);
}

void WeekSteps::WinA3DLevel(const std::function<bool()>& answer) {
  const int level = RcModel::StorageTMatch().MainLevel();
  const LivesSeen lives = SeeLives(LivesOf::ThreeD);
  TMatchLobby::StartALevel(Game());
  // A level that brings a booster in shows how to use it first.
  FollowThe3DGuides();
  ASSERT_TRUE(TMatchLobby::WinAndReturn(Game(), answer)) << "3D level " << level;
  EXPECT_EQ(RcModel::StorageTMatch().MainLevel(), level + 1);
  // The win gives back the life that the level's start took.
  EXPECT_TRUE(LivesAfter(lives, 0)) << "3D level " << level;
}

bool WeekSteps::AnswerTheWeek() {
  constexpr auto kStepPaid = "UICommonWeeklyChallegeReward/Root/ContinueButton";
  if (Game().CanTap(kStepPaid)) {
    BookTheWeek();
    Shot("3d-week-step");
    // Items carried over may fill the next step, whose window follows at once.
    const Ref<Node> window = Game().Find("UICommonWeeklyChallegeReward");
    Game().Tap(kStepPaid);
    Game().WaitUntil("the step's window to go",
                     [&] { return Game().Find("UICommonWeeklyChallegeReward").Get() != window.Get(); });
    return true;
  }
  if (!Game().Sees("UIWeekChallenge")) return false;
  Game().Tap("UIWeekChallenge/Root/CloseButton", Driver::kPatience);
  Game().WaitForGone("UIWeekChallenge");
  return true;
}

void WeekSteps::SettleTheWeek() {
  Game().WaitUntil("the week's gate at rest", [&] {
    if (AnswerTheWeek()) return false;
    const Ref<IfRcRootCtl> lobby = IfRcRootCtl::Opened();
    const Ref<Node> node = lobby ? lobby->OwnNode().Find(RcWeeklyChallengeGate::kNode) : nullptr;
    const Ref<RcWeeklyChallengeGate> gate = node ? node->Get<RcWeeklyChallengeGate>() : nullptr;
    return !gate || !gate->InAction();
  });
}

void WeekSteps::BookTheWeek() {
  const TMatchWeeklyChallengeModel& week = WeeklyChallengeController::Instance().model();
  const StorageWeeklyChallenge_TM& record = week.storage();
  const auto steps = week.GetCurWeekRewards();
  for (int step = 0; step + 1 < record.CurLevel() && step < static_cast<int>(steps.size()); ++step) {
    const std::string why = fmt::format("the 3D week {}, step {}", record.CurWeekId(), step + 1);
    if (!_ledger.Has(why)) _ledger.BookRewardIds({steps[step]->RewardId}, {steps[step]->RewardCnt}, why);
  }
}

Ref<RcBattlePass::UIMain> WeekSteps::OpenThe3DPass() {
  Game().Tap(kPassEntrance, Driver::kPatience);
  Game().WaitFor(std::string(kPassWindow) + "/CloseButton", Driver::kPatience);
  const auto main = UIManagerForRcOnly::Instance().GetOpenedWindow<RcBattlePass::UIMain>();
  if (main) Game().WaitUntil("the list at rest", [&] { return !main->IsShowingProAni(); });
  return main;
}

int WeekSteps::ClaimThe3DPassesLevels(RcBattlePass::UIMain& main) {
  const auto& rows = Pass3D().GetRewardsConfigList();
  int claimed = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& row = *rows[i];
    for (const int slot : {RcBattlePass::kFreeClaim, RcBattlePass::kGoldenClaim}) {
      const bool golden = slot == RcBattlePass::kGoldenClaim;
      const std::vector<int>& ids = golden ? row.PayRewardID : row.FreeRewardID;
      const std::vector<int>& counts = golden ? row.PayRewardCnt : row.FreeRewardCnt;
      const bool box = (golden ? row.PayIsBox : row.FreeIsBox) > 0;
      if (ids.empty() || Pass3D().GetRewardStatus(row)[slot] != RcBattlePass::GoldenPassRewardStatus::Available)
        continue;
      // The list's first cell is its title.
      Game().Tap(
          ScrolledCell(Game(), main.Table(), static_cast<int>(i) + 1)->Child(golden ? "Root/Gold" : "Root/Free"));
      if (box) {
        Game().Tap("UIGoldPassReward/Root/ClaimButton", Driver::kPatience);
        Game().Tap("UIGoldPassReward/Root/ContinueButton", Driver::kPatience);
        Game().WaitForGone("UIGoldPassReward");
      }
      Game().WaitUntil("the reward", [&] {
        return Pass3D().GetRewardStatus(row)[slot] == RcBattlePass::GoldenPassRewardStatus::Received;
      });
      // A box holds every item that the row lists; a single reward is its first.
      const std::string why = fmt::format("the 3D pass's level {}, {}", row.Level, golden ? "golden" : "free");
      if (box)
        _ledger.BookRewardIds(ids, counts, why);
      else
        _ledger.BookRewardIds({ids.front()}, {counts.front()}, why);
      ++claimed;
    }
  }
  for (const auto& row : rows) {
    for (const int slot : {RcBattlePass::kFreeClaim, RcBattlePass::kGoldenClaim})
      EXPECT_NE(Pass3D().GetRewardStatus(*row)[slot], RcBattlePass::GoldenPassRewardStatus::Available)
          << "level " << row->Level << ", slot " << slot;
  }
  return claimed;
}

void WeekSteps::CloseThe3DPass() {
  Game().Tap(std::string(kPassWindow) + "/CloseButton");
  Game().WaitForGone(kPassWindow);
}

void WeekSteps::LoseAndReviveA3DLevel() {
  constexpr auto kGoOn = "UISettlementInsufficientSpace/PlayButton";
  const int level = RcModel::StorageTMatch().MainLevel();
  const LivesSeen lives = SeeLives(LivesOf::ThreeD);
  TMatchLobby::StartALevel(Game());
  ASSERT_TRUE(TMatchPlayer::FillTheBar([&] { Game().Step(); })) << "3D level " << level;
  Game().WaitFor(kGoOn);
  Shot("3d-lost");
  const int cash = Cash3D();
  const int price = std::stoi(Game().TextOf(std::string(kGoOn) + "/Coin/NumberText"));
  EXPECT_GT(price, 0);
  Game().Tap(kGoOn);
  Game().WaitForGone("UISettlementInsufficientSpace");
  EXPECT_EQ(Cash3D(), cash - price);
  _ledger.Book(Money::Cash3D, -price, "a 3D revive");
  ASSERT_TRUE(TMatchLobby::WinAndReturn(Game())) << "3D level " << level << ", revived";
  EXPECT_EQ(RcModel::StorageTMatch().MainLevel(), level + 1);
  // The revive costs cash, and no life.
  EXPECT_TRUE(LivesAfter(lives, 0)) << "3D level " << level << ", revived";
}

void WeekSteps::Buy3DCash() {
  constexpr auto kPack = "UIShopMain/UIShopPropItem1";
  const uint64_t cents = CentsBooked();
  const int cash = Cash3D();
  Game().Tap("UIItemTop/Left2/ItemBar/BgImage/btnAdd");
  const int packCash = std::stoi(Game().TextOf(Game().WaitFor(std::string(kPack) + "/Icon/NumberText")->Path()));
  Shot("3d-store");
  Game().Tap(std::string(kPack) + "/BuyButton");
  if (GetParam().offline) {
    ExpectARefusedPurchase();
    EXPECT_EQ(Cash3D(), cash);
  } else {
    Game().Tap("SimulatedPurchase/ButtonPay", Driver::kPatience);
    Game().WaitUntil("the pack's cash", [&] { return Cash3D() == cash + packCash; });
    _ledger.Book(Money::Cash3D, packCash, "a 3D cash pack bought");
    Shot("3d-store-bought");
    EXPECT_GT(CentsBooked(), cents);
  }
  Game().Tap("UIShopMain/CloseButton", Driver::kPatience);
  Game().WaitForGone("UIShopMain");
}

void WeekSteps::ExpectARefusedPurchase() {
  Game().WaitFor("UIPopupNotice");
  EXPECT_EQ(Game().TextOf("UIPopupNotice/TextHint"), Localized("UI_no_internet_tips"));
  EXPECT_FALSE(Game().Sees("SimulatedPurchase"));
  Shot("purchase-refused");
  Game().Tap("UIPopupNotice/ButtonNew");
  Game().WaitForGone("UIPopupNotice");
  EXPECT_EQ(CentsBooked(), 0u);
}

void WeekSteps::FollowThe3DGuides() {
  constexpr double kBetweenGuides = 2;
  while (Game().StepUntil([] { return static_cast<bool>(GuideView::Get()); }, kBetweenGuides)) {
    ASSERT_TRUE(TMatchLobby::FollowGuide(Game()));
    Shot("3d-guide");
  }
}

void WeekSteps::BuyTheGoldPass() {
  const uint64_t cents = CentsBooked();
  Game().Tap("UIBattlePassMain/ChooseGroup/Gold/Bg");
  Game().Tap("UIBattlePassBuy/ConfirmButton", Driver::kPatience);
  Shot("gold-pass");
  Game().Tap("SimulatedPurchase/ButtonPay", Driver::kPatience);
  Game().WaitFor("UIBattlePassBuyReward", Driver::kPatience);
  Game().Wait(2);
  Game().Tap("UIBattlePassBuyReward");
  Game().WaitForGone("UIBattlePassBuy");
  EXPECT_GT(CentsBooked(), cents);
  Shot("gold-pass-bought");
  // The free reward that the season's first points have reached glows: a tap takes it.
  const Ref<Node> free = Game().WaitFor("UIBattlePassMain/Free/Glow")->Parent();
  const int cash = Cash3D();
  const int reward = std::stoi(free->Find("RewardGroup/Text")->Get<Text>()->GetText());
  Game().Tap(free);
  Game().WaitUntil("the free cash", [&] { return Cash3D() == cash + reward; });
  _ledger.Book(Money::Cash3D, reward, "the 3D pass's first free reward");
  Game().Tap("UIBattlePassMain/CloseButton");
  Game().WaitForGone("UIBattlePassMain");
}

void WeekSteps::ClaimThePassesFreeRewards(const PassTraits& traits, bool inTheScrewHome, int leave) {
  PassActivity& pass = PassActivity::Of(traits);
  int claimable = 0;
  for (const auto& row : pass.GetRewardList())
    claimable += pass.Model().GetFreeRewardState(row->Id) == RewardState::Claimable;
  int toClaim = std::max(claimable - leave, 1);
  const std::string window = NameOf(traits.layouts.main);
  TapEntry(NameOf(traits.layouts.inlet), inTheScrewHome);
  Game().WaitFor(window + "/CloseButton", Driver::kPatience);
  Game().Wait(1);
  // Some rewards are lives, of the pass's mode.
  const ResourceId life = inTheScrewHome ? ResourceId::SMEnergy : ResourceId::Energy;
  const LivesSeen lives = SeeLives(inTheScrewHome ? LivesOf::Screws : LivesOf::Tiles);
  int livesGiven = 0;
  int claimed = 0;
  for (const auto& row : pass.GetRewardList()) {
    if (toClaim == 0) break;
    if (pass.Model().GetFreeRewardState(row->Id) != RewardState::Claimable) continue;
    --toClaim;
    if (!FollowGuide(Game())) Game().Tap(PassCell(Game(), window, row->Id)->Child("Root/Free"));
    Game().WaitUntil("the free reward",
                     [&] { return pass.Model().GetFreeRewardState(row->Id) == RewardState::Received; });
    for (size_t i = 0; i < row->NormalRewardId.size() && i < row->NormalRewardNum.size(); ++i) {
      const ResData reward(row->NormalRewardId[i], row->NormalRewardNum[i]);
      if (reward.id == life) livesGiven += reward.count;
    }
    ++claimed;
    // A chest shows what it held at once: the common reward window, or the pass's own chest.
    Game().Wait(1);
    if (UIManager::Instance().GetOpenedWindowByPath(UINameConst::UIReward)) ClaimShownRewards(Game());
    if (!traits.layouts.rewardBox.empty() && UIManager::Instance().GetOpenedWindowByPath(traits.layouts.rewardBox)) {
      const std::string box = NameOf(traits.layouts.rewardBox);
      Shot("pass-chest");
      Game().Tap(box + "/Root/e_CollectBtn");
      Game().WaitForGone(box);
    }
    while (FollowGuide(Game())) CloseWindowsBut(Game(), window);
  }
  EXPECT_GT(claimed, 0) << traits.activityType;
  Shot("pass-claimed");
  Game().Tap(window + "/CloseButton");
  if (!inTheScrewHome) ClaimShownRewards(Game());
  Game().WaitForGone(window);
  EXPECT_TRUE(LivesAfter(lives, 0, livesGiven)) << traits.activityType;
}

void WeekSteps::CollectTheTrophyPrize(TrophyContest& race, bool inTheScrewHome) {
  constexpr auto kBoard = "TrophyRewards/e_Button";
  EXPECT_TRUE(race.IsActivityInReward());
  const Money money = inTheScrewHome ? Money::ScrewCoins : Money::Coins;
  const ResourceId coin = inTheScrewHome ? ResourceId::SMCoin : ResourceId::Coin;
  const int coins = Held(money);
  const std::optional<ResList> prize = race.RewardsOfRank(race.SelfRank());
  if (inTheScrewHome)
    OpenFromTheScrewHome("LeftContent/UIPopupTrophy", [&] { return Game().CanTap(kBoard); });
  else
    TapSideEntry(Game(), "UIPopupTrophy");
  Game().Tap(kBoard, Driver::kPatience);
  Shot("contest-rewards");
  // A place without a prize has nothing to collect.
  if (prize && !prize->empty()) {
    Game().WaitFor("TrophyCollect/e_CollectBtn", Driver::kPatience);
    Shot("contest-collect");
    Game().Tap("TrophyCollect/e_CollectBtn");
    Game().WaitForGone("TrophyCollect");
  }
  Game().Wait(3);
  int paid = 0;
  for (const ResData& reward : prize.value_or(ResList{})) paid += reward.id == coin ? reward.count : 0;
  EXPECT_EQ(Held(money), coins + paid) << "place " << race.SelfRank();
  EXPECT_TRUE(race.Record().IsReceived());
  if (prize) _ledger.Book(*prize, fmt::format("{}'s place {}", race.ActivityId, race.SelfRank()));
}

void WeekSteps::ClaimWhatThePassLeft(const PassTraits& traits, bool inTheScrewHome) {
  PassActivity& pass = PassActivity::Of(traits);
  ASSERT_TRUE(pass.IsActivityInReward()) << pass.ActivityId;
  ASSERT_FALSE(pass.IsActivityOpened(false)) << pass.ActivityId;
  ClaimThePassesFreeRewards(traits, inTheScrewHome);
  for (const auto& row : pass.GetRewardList())
    EXPECT_NE(pass.Model().GetFreeRewardState(row->Id), RewardState::Claimable) << pass.ActivityId << " " << row->Id;
}

void WeekSteps::ClaimAnEndlessStep(EndlessLineOffer& line) {
  const std::string window = NameOf(line.Traits().mainWindow);
  TapSideEntry(Game(), NameOf(line.Traits().homeButton));
  const Ref<Node> content = Game().WaitFor(window + "/Root/Scroll/Viewport/Content", Driver::kPatience);
  Game().Wait(0.5);
  const int id = line.CurrentLine();
  const auto step = line.GetRewardLineData(id);
  ASSERT_TRUE(step) << line.Traits().activityType;
  const bool paid = step->ShopId >= 1;
  const uint64_t cents = CentsBooked();
  Game().Tap(content->Children().back()->Child("BuyBtn"));
  if (paid) Game().Tap(kPay, Driver::kPatience);
  Game().WaitUntil("the step", [&] { return line.CurrentLine() != id; });
  _ledger.Book(EndlessLineOffer::Rewards(*step), fmt::format("{} step {}", line.Traits().activityType, id));
  if (paid) EXPECT_GT(CentsBooked(), cents);
  Shot("endless-claimed");
  Game().Wait(2);
  if (Game().CanTap("CommonGetReward/Button")) Game().Tap("CommonGetReward/Button");
  Game().Tap(window + "/Root/CloseButton", Driver::kPatience);
  Game().WaitForGone(window);
}

void WeekSteps::ClaimATreasureStep() {
  ActivityEndlessManager& treasure = ActivityEndlessManager::Instance();
  TapSideEntry(Game(), "EndlessTreasureButton");
  Game().WaitFor("EndlessTreasureMain", Driver::kPatience);
  const int id = treasure.CurRewardLine()->Id;
  const bool paid = treasure.GetRewardLineData(id)->ShopId > 0;
  const ResList rewards = treasure.GetChestRewards(id);
  // The shuffle starts, and the claim does not wait for it.
  Game().Wait(1.2);
  Game().Tap(paid ? "EndlessTreasureMain/Step1/Buttons/PriceButton" : "EndlessTreasureMain/Step1/Buttons/FreeButton");
  if (paid) Game().Tap(kPay, Driver::kPatience);
  Game().WaitUntil("the box", [&] { return treasure.IsChestClaimed(id); });
  _ledger.Book(rewards, fmt::format("the treasure's box {}", id));
  if (paid) Game().Tap(Game().WaitFor("CommonGetReward/Button"));
  Game().Wait(2);
  Shot("treasure-claimed");
  Game().Tap("EndlessTreasureMain/TopGroup/CloseButton", Driver::kPatience);
  Game().WaitForGone("EndlessTreasureMain");
}

void WeekSteps::BuyTheCentrePack(ActivityThreeGiftPackManager& packs, bool inTheScrewHome) {
  const std::string window = NameOf(packs.Traits().mainWindow);
  const std::string collect = NameOf(packs.Traits().collectWindow);
  TapEntry(NameOf(packs.Traits().homeButton), inTheScrewHome);
  Game().WaitFor(window + "/Root/Centre/BuyButton", Driver::kPatience);
  Game().Wait(0.5);
  const auto offer = packs.GetThreeGiftPackModel();
  ASSERT_TRUE(offer && offer->reward2) << packs.Guid();
  const uint64_t cents = CentsBooked();
  Game().Tap(window + "/Root/Centre/BuyButton");
  Game().Tap(kPay, Driver::kPatience);
  Game().Tap(collect + "/Root", Driver::kPatience);
  Game().WaitForGone(collect);
  _ledger.Book(ThreeGiftPackOffer::Rewards(*offer->reward2), packs.Guid() + "'s centre pack");
  EXPECT_TRUE(packs.StorageThreeGiftPack().IsBuy());
  EXPECT_GT(CentsBooked(), cents);
}

void WeekSteps::TapEntry(std::string_view entry, bool inTheScrewHome) {
  if (!inTheScrewHome) return TapSideEntry(Game(), entry);
  Game().WaitUntil("the screw home's entry", [&] { return !AnswerScrewHome() && Game().CanTap(entry); });
  Game().Tap(entry);
}

void WeekSteps::OpenFromTheScrewHome(std::string_view entry, const std::function<bool()>& opened) {
  Game().WaitUntil(std::string(entry) + "'s window", [&] {
    if (opened()) return true;
    if (!AnswerScrewHome() && Game().CanTap(entry)) TapUnlessCovered(entry);
    return false;
  });
}

void WeekSteps::JoinTheScrewSandTreasure() {
  constexpr auto kPlay = "SandyTreasurePop/Root/e_PlayBtn";
  SandTreasureActivity& sand = ScrewSand();
  ASSERT_TRUE(sand.Rules().IsOpen()) << ScrewLevelsPassed() << " screw levels passed";
  OpenFromTheScrewHome(kScrewSandEntry,
                       [&] { return Game().CanTap(kPlay) || Game().Sees("SandyTreasureMain/Root/e_SandyPar"); });
  if (Game().CanTap(kPlay)) Game().Tap(kPlay);
  Game().WaitFor("SandyTreasureMain/Root/e_SandyPar", Driver::kPatience);
  EXPECT_TRUE(sand.StorageSandyTreasure().IsOpenActivityJoinUI());
  Game().Wait(0.5);
  while (Game().Sees("SandyTreasureMain/e_GuidePar")) Game().Tap("SandyTreasureMain/e_GuidePar/e_GuideBtn");
  Shot("screw-sand-joined");
  Game().Tap("SandyTreasureMain/Root/e_CloseButton");
  Game().WaitForGone("SandyTreasureMain");
}

void WeekSteps::DigTheScrewSandTreasure() {
  SandTreasureActivity& sand = ScrewSand();
  StorageSandyTreasureActivity& record = sand.StorageSandyTreasure();
  OpenFromTheScrewHome(kScrewSandEntry, [&] { return Game().Sees("SandyTreasureMain/Root/e_SandyPar"); });
  Game().Wait(0.5);
  const int dug = DigTheSandLayersInHand(Game(), sand, kSandLayers, [&](int layer) {
    _ledger.Book(sand.Rules().GetResDataByIndex(layer), fmt::format("the screw treasure's chest {}", layer + 1));
  });
  EXPECT_GT(dug, 0) << record.ShovelNum() << " shovels";
  Shot("screw-sand-dug");
  Game().Tap("SandyTreasureMain/Root/e_CloseButton");
  Game().WaitForGone("SandyTreasureMain");
}

void WeekSteps::TapUnlessCovered(std::string_view path) {
  try {
    Game().Tap(path, 1);
  } catch (const DriveError&) {
  }
}

void WeekSteps::GoToTheTileHome() {
  Game().WaitUntil("the tile home", [&] {
    CloseWindowsBut(Game());
    if (Game().CanTap(LobbyPaths::kTileTab)) TapUnlessCovered(LobbyPaths::kTileTab);
    return Game().CanTap("MainGroup/Play");
  });
  PassPopups(Game());
}

bool WeekSteps::AnswerScrewHome() {
  constexpr auto kClaimTheDay = "UIPopupDailySign/Root/ButtonGroup/ButtonClaim";
  constexpr auto kCloseTheAd = "SimulatedAd/ButtonClose";
  // An interstitial may come on the way home from a level.
  if (Game().CanTap(kCloseTheAd)) {
    Game().Tap(kCloseTheAd);
    return true;
  }
  if (Game().CanTap(kClaimTheDay)) {
    ScrewScripts::DailySignModel& days = ScrewScripts::DailySignModel::Instance();
    for (const auto& row : days.DailySignDatas()) {
      if (days.IsCurDayItem(row->Day))
        _ledger.Book(ScrewScripts::DailySignModel::GetRewardData(*row), fmt::format("screw sign-in day {}", row->Day));
    }
    Game().Tap(kClaimTheDay);
    return true;
  }
  const auto& windows = UIManager::Instance().Windows();
  const bool popped = std::ranges::any_of(windows, [](const Ref<UIWindow>& window) {
    return window->OwnNode().ActiveInHierarchy() && !window->WindowName().ends_with("UIHomeMain") &&
           !window->WindowName().ends_with("UIGuidePortrait");
  });
  if (popped) CloseWindowsBut(Game());
  return popped;
}

int WeekSteps::EnterTheNextScrewLevel() {
  const int level = ScrewLevelsPassed() + 1;
  Game().WaitUntil("screw level " + std::to_string(level), [&] {
    if (PlayingScrewLevel() == level) return true;
    if (!AnswerScrewHome() && Game().CanTap(kScrewPlay)) TapUnlessCovered(kScrewPlay);
    return false;
  });
  PastScrewNotices(Game());
  return level;
}

void WeekSteps::WinAScrewLevel() {
  const int level = EnterTheNextScrewLevel();
  const LivesSeen lives = SeeLives(LivesOf::Screws);
  const ScrewReplay play = WinScrewLevel(Game(), level);
  ASSERT_TRUE(play.won) << "screw level " << level << ": " << play.failure;
  EXPECT_TRUE(LivesAfter(lives, LifeBackForTheScrewWin())) << "screw level " << level;
  LeaveTheScrewVictory(level);
}

bool WeekSteps::InTheFirstScrewLevels() { return ScrewScripts::ScrewMatchGameManager::Instance()->IsPushLevel(); }

int WeekSteps::LifeBackForTheScrewWin() { return InTheFirstScrewLevels() ? 0 : 1; }

void WeekSteps::LeaveTheScrewVictory(int level) {
  const Ref<Node> next = Game().WaitFor("UIGameVictory/Root/Buttons/UIBtn_Continue");
  _ledger.Book(Money::ScrewCoins, std::stoi(Game().TextOf("UIGameVictory/Root/Rewards/Coin/Text")),
               fmt::format("screw level {} won", level));
  Game().Tap(next);
  EXPECT_EQ(ScrewLevelsPassed(), level);
}

void WeekSteps::LoseAndReviveAScrewLevel() {
  constexpr int kMostLevels = 6;
  for (int tries = 0;; ++tries) {
    ASSERT_LT(tries, kMostLevels) << "no screw level to lose";
    const int level = EnterTheNextScrewLevel();
    _screwLives = SeeLives(LivesOf::Screws);
    if (LoseScrewLevel(Game())) break;
    LeaveTheScrewVictory(level);
  }
  Shot("screw-lost");
  const int coins = ScrewCoins();
  const int price = std::stoi(Game().TextOf(std::string(kScrewFail) + "UIBtn_KeepPlay/Price"));
  EXPECT_GT(price, 0);
  Game().Tap(std::string(kScrewFail) + "UIBtn_KeepPlay");
  Game().WaitForGone("UIGameFail");
  EXPECT_EQ(ScrewCoins(), coins - price);
  _ledger.Book(Money::ScrewCoins, -price, "a screw revive");
  Game().WaitUntil("the board to go on", [] {
    return ScrewScripts::ScrewMatchGameManager::Instance()->InGameData()->CurGameState() ==
           ScrewScripts::EGameState::InGame;
  });
  EXPECT_EQ(ScrewScripts::ScrewMatchGameManager::Instance()->InGameData()->reviveCount, 1);
  EXPECT_TRUE(LivesAfter(_screwLives, 0)) << "a screw revive";
}

void WeekSteps::FollowTheGuide(std::string_view guide) {
  Game().WaitUntil(guide, [&] { return SeesGuide(Game()); });
  EXPECT_EQ(GuideSubSystem::Instance().Current()->guideId, guide);
  FollowGuide(Game());
}

void WeekSteps::WinARoomLevel(int number) {
  Game().WaitUntil("the room's level",
                   [] { return LevelDataModel::Instance().IsLevelEnum(LevelEnum::ActivityCollect); });
  WaitForBoard(Game());
  const int shells = Shells();
  PlayLevel(Game());
  constexpr auto kOn = "UIGameVictory/FirstGroup/ButtonsGroup/ContinueButton";
  Game().WaitFor(kOn, Driver::kPatience);
  // The room's coins alone: a track's box that the win fills opens on the way home, and is booked as itself.
  const int coins = Won(ResourceId::Coin);
  EXPECT_EQ(coins, LentRoom().GetWinCoins());
  _ledger.Book(Money::Coins, coins, fmt::format("the collection room's level {} won", number));
  // The victory shows the shells flying before its button leads home.
  Game().WaitUntil("the room", [&] {
    if (Game().CanTap(kOn)) Game().Tap(kOn);
    if (Game().CanTap("SimulatedAd/ButtonClose")) Game().Tap("SimulatedAd/ButtonClose");
    return SceneFsm::Instance().IsInHome() && UIRoot::Instance().EnableEventSystem();
  });
  EXPECT_EQ(Rooms().CurRoomId(), kBeachHut);
  EXPECT_EQ(LentRoom().GetPassedLevelCount(), number);
  EXPECT_GE(Shells(), shells + LentRoom().GetWinKeys()) << "the win's shells and those gathered on the board";
}

bool WeekSteps::BackToTheHouse(int room) {
  if (!Game().Sees("UIChooseRoom")) {
    // The list is reached from the room's own view.
    if (!Game().CanTap(kRoomList)) OpenRoomView(Game());
    Game().Tap(kRoomList, Driver::kPatience);
  }
  // From the lent room it opens on the events' tab, where the room shows the time that it is lent for; the house's
  // rooms have a tab of their own.
  const std::string card = fmt::format("UIChooseRoom/Room{}", kBeachHut);
  const std::string enter = fmt::format("UIChooseRoom/Room{}/ButtonEnter", room);
  Game().WaitUntil("a tab of rooms", [&] { return Game().Sees(card) || Game().Sees(enter); });
  const bool fromTheLentRoom = !Game().Sees(enter);
  if (fromTheLentRoom) {
    // Until it is finished.
    if (!RoomHeld(kBeachHut).finished)
      EXPECT_EQ(Game().TextOf(card + "/TimeGroup"), LentRoom().GetActivityLeftTimeString());
    Shot("lent-room-in-the-list");
    Game().Tap("UIChooseRoom/CollectionToggle");
  }
  Game().Tap(enter, Driver::kPatience);
  Game().WaitUntil("the house", [&] { return Rooms().CurRoomId() == room && Rooms().IsRoomReady(); }, 40);
  PassPopups(Game());
  EXPECT_EQ(Number(Game().TextOf("MainGroup/Play/LevelInfo")), _level);
  return fromTheLentRoom;
}

void WeekSteps::ClaimTheRoomsChest() {
  ActivityCollectRoomManager& room = LentRoom();
  ASSERT_TRUE(room.IsCanRewardChest()) << room.Percent() << " per cent";
  const int chest = room.GetCurChestId();
  TapSideEntry(Game(), kRoomEntry);
  Game().Tap(kRoomClaim, Driver::kPatience);
  Game().Tap("CommonGetRewardBox/Root/ButtonGroup/GetButton", Driver::kPatience);
  Game().WaitUntil("the room's window again", [&] { return Game().CanTap(kRoomPlay) || Game().CanTap(kRoomClose); });
  EXPECT_TRUE(room.IsRewarded(chest));
  _ledger.Book(room.GetRewardData(chest), fmt::format("the collection room's chest {}", chest));
  Shot(fmt::format("room-chest-{}", chest));
  Game().Tap(kRoomClose);
  Game().WaitForGone(kRoomMain);
}

int WeekSteps::AffordablePiece() {
  const RoomData& data = Rooms().CurrentInRoom()->Data();
  for (const auto& row : data.GetRoomNodes()) {
    if (!row->isRvGet && data.GetNodeStatus(row->id) == RoomNodeStatus::UnLock && row->unLockPrice <= Shells())
      return static_cast<int>(row->id);
  }
  return 0;
}

void WeekSteps::JoinTheRace() {
  TapSideEntry(Game(), kRaceEntry);
  Game().WaitUntil("the invitation or the race", [&] { return Game().CanTap(kRacePlay) || Game().Sees(kRaceClose); });
  if (Game().CanTap(kRacePlay)) Game().Tap(kRacePlay);
  Game().WaitFor(kRaceClose, Driver::kPatience);
  EXPECT_TRUE(Race().StorageAirshipRace().IsJoinGame());
  EXPECT_EQ(Race().Round(), 1);
  EXPECT_EQ(Race().CurRoundState(), AirshipRoundState::Start) << "joining starts the first round";
  Shot("race");
  // The window closes once its airships have flown to their places.
  Game().WaitUntil("the race to close", [&] {
    if (Game().CanTap(kRaceClose)) Game().Tap(kRaceClose);
    return !Game().Sees("AirshipRaceMain");
  });
}

void WeekSteps::RaceToTheFlag() {
  const int round = Race().Round();
  ASSERT_EQ(Race().CurRoundState(), AirshipRoundState::Start) << "round " << round;
  const int64_t started = Clock::UnixMilliseconds();
  std::optional<ResList> prize;
  int place = 0;
  const auto atTheFinish = [&](int) {
    Game().WaitUntil("the victory", [&] { return Game().Sees("UIGameVictory"); }, Driver::kPatience);
    const auto me = Race().Model()->Me();
    if (Race().CurRoundState() != AirshipRoundState::End || me->Pos() != ActivityAirshipRaceManager::Max) return;
    place = Race().Rank();
    const auto* row = Race().GetRewardByRank(place);
    ASSERT_NE(row, nullptr) << "a reward for the place " << place;
    prize.emplace();
    for (size_t i = 0; i < row->rewardIds.size() && i < row->nums.size(); ++i)
      prize->emplace_back(row->rewardIds[i], row->nums[i]);
  };
  for (int wins = 0; !prize; ++wins) {
    ASSERT_LT(wins, ActivityAirshipRaceManager::Max)
        << "wins to the flag: at " << Race().Model()->Me()->Pos() << ", round " << round << " "
        << static_cast<int>(Race().CurRoundState()) << ", " << (Clock::UnixMilliseconds() - started) / 1000
        << " s into the round";
    PlayLevelsUpTo(_level, {}, atTheFinish);
  }
  EXPECT_LE(place, 3);
  // The way home has shown the finish and paid it, unless its collect window still waits.
  PassPopups(Game());
  if (Game().CanTap("AirshipRaceCollect/e_CollectBtn")) Game().Tap("AirshipRaceCollect/e_CollectBtn");
  Game().WaitUntil("the next round or the race's end",
                   [&] { return Race().Round() == round + 1 || Race().StorageAirshipRace().ActivityEnd(); });
  PassPopups(Game());
  _ledger.Book(*prize, fmt::format("{}'s round {}, place {}", Race().ActivityId, round, place));
  Shot(fmt::format("race-round-{}-won", round));
}
}  // namespace velmora
