#include "drive/faults.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "account/mail/mail_data_model.h"
#include "account/mail/mail_window.h"
#include "app/scenes/scene_fsm.h"
#include "configs/global_config_manager.h"
#include "configs/m3_config_manager.h"
#include "drive/ads.h"
#include "drive/asmr_play.h"
#include "drive/claims.h"
#include "drive/collect_room.h"
#include "drive/decorating.h"
#include "drive/dungeons.h"
#include "drive/folder_watch.h"
#include "drive/kills.h"
#include "drive/lobby.h"
#include "drive/offers.h"
#include "drive/passes.h"
#include "drive/screw_offers.h"
#include "drive/screw_play.h"
#include "drive/streaks.h"
#include "drive/tile_play.h"
#include "drive/tm_lobby.h"
#include "drive/tm_play.h"
#include "economy/core/resource_id.h"
#include "economy/energy/energy_model.h"
#include "economy/items/item_model.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/text.h"
#include "engine/core/faults.h"
#include "engine/core/files.h"
#include "engine/core/strings.h"
#include "engine/data/preferences.h"
#include "engine/timing/clock.h"
#include "framework/utils/time_utils.h"
#include "game/tile/progress/level_data_helper.h"
#include "game/tile/progress/level_group_system.h"
#include "game/tile/progress/m3_game_helper.h"
#include "home/lobby/lobby_paths.h"
#include "home/rooms/room_manager.h"
#include "liveops/battle_pass/pass_activity.h"
#include "liveops/battle_pass/pass_main_window.h"
#include "liveops/battle_pass/pass_traits.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/core/calendar/challenge_days.h"
#include "liveops/daily/sign/daily_sign_model.h"
#include "liveops/dailychallengenew/challenge_new_manager.h"
#include "liveops/dailychallengenew/challenge_new_windows.h"
#include "liveops/endless/endless_line_manager.h"
#include "liveops/firstpaypack/first_pay_pack_config.h"
#include "liveops/firstpaypack/first_pay_pack_window.h"
#include "liveops/levelrush/level_rush_manager.h"
#include "liveops/sandytreasure/sand_activity.h"
#include "liveops/streak/streak_activity.h"
#include "liveops/threegiftpack/three_gift_manager.h"
#include "liveops/winstreak/win_streak_manager.h"
#include "modes/asmr/model/asmr_model.h"
#include "modes/asmr/screens/ui_game_success_controller.h"
#include "modes/screw/activities/adwheel/sm_ad_wheel_reward_model.h"
#include "modes/screw/activities/circusgift/sm_circus_gift.h"
#include "modes/screw/activities/dailysign/daily_sign_model.h"
#include "modes/screw/activities/pass/screw_pass.h"
#include "modes/screw/activities/sandytreasure/sm_sandy_treasure.h"
#include "modes/screw/activities/threegiftpack/sm_three_gift_pack.h"
#include "modes/screw/activities/weekly/weekly_challenge.h"
#include "modes/screw/core/energy/screw_energy_model.h"
#include "modes/screw/screens/shop/screw_shop_model.h"
#include "modes/triplematch/activities/battle_pass/bp_model.h"
#include "modes/triplematch/activities/battle_pass/bp_windows.h"
#include "modes/triplematch/activities/recharge/rc_recharge_model.h"
#include "modes/triplematch/activities/threegift/tm_three_gift.h"
#include "modes/triplematch/activities/winstreak/ws_model.h"
#include "modes/triplematch/core/config/tmatch_level_config.h"
#include "modes/triplematch/core/fsm/rc_fsm.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/meta/store/rc_store_model.h"
#include "platform/store/desktop_store.h"
#include "proto/mail.pb.h"
#include "sdk/ad_config/ad_config_manager.h"
#include "sdk/ad_config/user_group_manager.h"
#include "shop/core/shop_model.h"
#include "shop/core/shop_rows.h"
#include "shop/iap/iap_manager.h"
#include "shop/offers/piggy_bank_model.h"
#include "shop/offers/piggy_bank_windows.h"
#include "shop/offers/push_pack_manager.h"
#include "shop/offers/start_pack_model.h"
#include "shop/window/ui_buy_energy_controller.h"
#include "storage/records/activities/contest_records.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/streak_records.h"
#include "storage/records/activities/triple_match_records.h"
#include "storage/records/room_records.h"
#include "storage/records/shop_records.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_m3_game.h"
#include "storage/records/storage_screw_match.h"
#include "storage/records/storage_sm_home.h"
#include "storage/records/tile_feature_records.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// A level far enough on that the daily reward and the other games are open.
constexpr int kLateLevel = 25;
// The first coins of the game's shop, the 3D mode's in the same shop, and the screw shop's.
constexpr int kCoinRow = 2;
constexpr int kTripleMatchCoinRow = 2700;
constexpr int kScrewCoinRow = 2;
// The game's shop's row that takes the ads away.
constexpr int kNoAdsRow = 99;
constexpr auto kWelcomeMail = "welcome";
constexpr auto kCouponLink = "velmora://open?route=coupon&couponId=WELCOMEHOME";
// The pass's level whose free reward is claimed, two keys, with the wins that open it.
constexpr int kPassLevel = 6;
// The level whose gold reward is claimed, three keys, reached with the same wins.
constexpr int kPassGoldLevel = 3;
constexpr int kPassWins = 16;
// The cat pass's level whose free reward is claimed, 60 coins, reached with the same wins.
constexpr int kCatPassLevel = 2;
// The screw pass's level whose free reward is claimed, 60 screw coins, with the screw wins that open it, for a player
// past the screw levels that open the pass.
constexpr int kScrewPassLevel = 4;
constexpr int kScrewPassWins = 9;
constexpr int kScrewPassScrewLevel = 12;
// The screw pass's level whose gold reward is claimed, 120 screw coins, reached with the same wins.
constexpr int kScrewPassGoldLevel = 2;
// How long a way is given to end, and the game after it to settle before it is quit.
constexpr double kWaySeconds = 20;
constexpr double kSettleSeconds = 3;
// A way with no more moments than this is killed at every one; one with more at this many, those that must each be
// tried among them.
constexpr size_t kMostKills = 40;
// Said of a moment at which a reward or a win is on the screen.
constexpr std::string_view kOnScreen = " (a reward on screen)";

enum class Kind {
  // Charged by the store: granted once for each charge, at the latest after the next start's look for payments.
  Purchase,
  // Kept by the server or the saved game: claimed again at the next start if it is still offered, and then granted
  // once.
  Claim,
  // A level won: granted once, or not at all where the level does not count as won.
  Win,
  // Paid for with the game's own money: taken and given together once, or not at all.
  Spend,
};

struct Way {
  std::string_view name;
  Kind kind;
  // The requests whose answers grant it; every request where empty.
  std::string_view route;
  // Opens the game with this link, as a player who follows it does at each start.
  std::string_view link;
  // From the lobby, sets the way going.
  void (*play)(Driver&);
  // At the next start, claims it again if it is still offered; nothing for the others.
  void (*again)(Driver&);
  // Readies the way in the lobby before its answers are lost or cut: what it needs of the server comes first.
  void (*ready)(Driver&) = nullptr;
  // Brings a copy of the saved game to where the way can be done, once for all its faults.
  void (*setUp)(Driver&) = nullptr;
  // At the next start, goes where the game pays what it kept of the way, before anything is counted.
  void (*comeBack)(Driver&) = nullptr;
  // At every start, before the lobby: what the way's activity needs of the clocks or of the videos to come up as a
  // player meets it.
  void (*arrive)(Driver&) = nullptr;
  // Whether a claim is still offered: it must be as the way begins, or no fault could cut it short.
  bool (*offered)() = nullptr;
  // Counts the lives and tickets, which it gives.
  bool timed = false;
  // Watches a video: every one is watched to its end from the start.
  bool videos = false;
};

void Buy(int row) {
  storeService.StandIn().answer = DesktopStore::Answer::Pay;
  ShopModel::Instance().Purchase(row);
}

// By the screw home's coin bar, to its shop, which sells the screw coins.
void OpenTheScrewShop(Driver& game) {
  constexpr auto kAddCoins = "SMMainGroup/TopGroup/ResourcesGroup/CurrencyBarGroup0/ButtonAdd";
  game.Wait(1.5);
  CloseWindowsBut(game);
  // A start after the screw home comes back to it.
  if (!game.Sees(LobbyPaths::kScrewTabSelected)) game.Tap(LobbyPaths::kScrewTab, Driver::kPatience);
  game.WaitUntil("the screw home", [&] { return game.CanTap(kAddCoins); });
  game.Tap(kAddCoins);
  game.WaitFor("UIShopMain/Root/TopGroup/ButtonClose");
}

void ClaimTheMail(Driver&) {
  if (MailDataModel::Instance().Mails().Find(kWelcomeMail)) MailDataModel::Instance().ClaimMail(kWelcomeMail, [] {});
}

// The server's mails, which come a moment after the login.
void WaitForTheMail(Driver& game) {
  game.StepUntil([] { return !MailDataModel::Instance().Mails().empty(); }, 5);
}

bool WelcomeMailOffered() { return MailDataModel::Instance().Mails().Find(kWelcomeMail) != nullptr; }

// The welcome mail, unread, in the window that the home's queue opens for it, and claimed there: once the claim is
// answered and the window has gone, each amount that its rewards showed has come into the wallet.
void ClaimTheMailInItsWindow(Driver& game) {
  constexpr auto kClaim = "UIPopupMail/Root/WindowsGroup/ButtonsGroup/ReplayButton";
  MailDataModel& mail = MailDataModel::Instance();
  const auto found = mail.Mails().Find(kWelcomeMail);
  if (!found) return;
  mail.ReadMail(kWelcomeMail, false);
  CloseWindowsBut(game);
  if (!UIPopupMailController::CanShowUI()) throw DriveError("the mail's window did not open");
  game.WaitFor(kClaim);
  game.Wait(0.5);
  std::vector<std::pair<ResourceId, int64_t>> shown;
  const Ref<Node> group = game.Find("UIPopupMail/Root/WindowsGroup/RewardGroup");
  const auto& rewards = found->Mail->rewards();
  int index = 0;
  for (const Ref<Node>& item : group->Children()) {
    if (!item->ActiveSelf() || index >= rewards.size()) continue;
    const auto id = static_cast<ResourceId>(rewards[index++].reward_id());
    const Ref<Text> amount = item->Child("Text")->GetInChildren<Text>();
    // "x3", or a currency's bare amount.
    std::string_view text = amount->GetText();
    if (text.starts_with('x')) text.remove_prefix(1);
    shown.emplace_back(id, AmountIn(text));
  }
  std::vector<int64_t> held;
  for (const auto& [id, amount] : shown) held.push_back(UserData::Instance().GetRes(id));
  game.Tap(kClaim);
  const auto answered = [&] {
    return !mail.Mails().Find(kWelcomeMail) && !UIManager::Instance().GetOpenedWindowByPath(UINameConst::UIPopupMail);
  };
  if (!game.StepUntil(answered, kWaySeconds)) return;
  for (size_t i = 0; i < shown.size(); ++i) {
    const int64_t came = UserData::Instance().GetRes(shown[i].first) - held[i];
    if (came != shown[i].second)
      throw DriveError(
          fmt::format("the mail shows {} of {}, and {} came", shown[i].second, ToInt(shown[i].first), came));
  }
}

void ClaimTheDailyReward(Driver&) {
  if (DailySignModel::Instance().CheckIsHaveCanClaim()) DailySignModel::Instance().TryClaimBonus({});
}

// The pass's season open, with the wins that open the reward claimed.
void OpenThePass(Driver& game) {
  OpenPassSeason(game, kBattlePass);
  SetPassWins(game, kBattlePass, kPassWins);
}

// In the pass's window, as a player does: its free or its gold reward at that level, and the window closed on what was
// claimed, which shows it. Nothing where it has been claimed. The screw pass's entrance is in the screw home.
void ClaimOnThePass(Driver& game, const PassTraits& traits, int level, bool gold) {
  const PassModel& pass = PassActivity::Of(traits).Model();
  const RewardState state = gold ? pass.GetGoldRewardState(level) : pass.GetFreeRewardState(level);
  if (state != RewardState::Claimable) return;
  const bool inTheScrewHome = &traits == &ScrewScripts::kScrewPass;
  // The entrance and the window are named as their layouts.
  const auto named = [](std::string_view layout) { return std::string(layout.substr(layout.rfind('/') + 1)); };
  const std::string window = named(traits.layouts.main);
  const std::string inlet = named(traits.layouts.inlet);
  // The home's popups may come up over the modes' bar or the entrance as either is tapped, as a start's queue of them
  // does on a new day: each is closed, and the tab or the entrance tapped again, until the window shows.
  game.WaitUntil(
      window,
      [&] {
        if (game.Sees(window + "/CloseButton")) return true;
        CloseWindowsBut(game, window);
        if (inTheScrewHome && !game.Sees(LobbyPaths::kScrewTabSelected)) {
          if (game.CanTap(LobbyPaths::kScrewTab)) game.Tap(LobbyPaths::kScrewTab);
        } else if (!inTheScrewHome && !game.Sees(LobbyPaths::kTileTabSelected) && game.CanTap(LobbyPaths::kTileTab)) {
          // A saved game that comes back to another home.
          game.Tap(LobbyPaths::kTileTab);
        } else if (game.CanTap(inlet)) {
          game.Tap(inlet);
        }
        return false;
      },
      2 * Driver::kPatience);
  game.Wait(1);
  const Ref<TableView_TM> table = game.Find(window)->Get<PassMainWindow>()->Table();
  table->ScrollToTargetIndex(level, Ease::Linear, 0.2f);
  game.Wait(0.6);
  game.Tap(table->GetCell(level)->GetNode()->Child(gold ? "Root/Gold" : "Root/Free"));
  game.Wait(1);
  game.Tap(window + "/CloseButton");
}

void ClaimThePassReward(Driver& game) { ClaimOnThePass(game, kBattlePass, kPassLevel, /*gold=*/false); }
void ClaimThePassGoldReward(Driver& game) { ClaimOnThePass(game, kBattlePass, kPassGoldLevel, /*gold=*/true); }

// The pass open, with its gold bought before, as the gold pass's purchase leaves it.
template <const PassTraits& traits, void (*Open)(Driver&)>
void OpenWithItsGold(Driver& game) {
  Open(game);
  PassActivity::Of(traits).SetBuyGoldPass(true);
}

// The pass's gold bought, as its window's Buy does, in the store that sells it.
template <const PassTraits& traits>
void BuyThePassGold(Driver&) {
  const int shopId = PassActivity::Of(traits).GetShopId();
  if (shopId < 0) throw DriveError("the pass sells no gold");
  storeService.StandIn().answer = DesktopStore::Answer::Pay;
  if (traits.purchase) {
    traits.purchase(shopId, nullptr);
  } else {
    ShopModel::Instance().Purchase(shopId);
  }
}

// The cat pass's season open, with the same wins as the pass's; its entrance is in the tile home.
void OpenTheCatPass(Driver& game) {
  OpenPassSeason(game, kBattleCatPass);
  SetPassWins(game, kBattleCatPass, kPassWins);
}

void ClaimTheCatPassReward(Driver& game) { ClaimOnThePass(game, kBattleCatPass, kCatPassLevel, /*gold=*/false); }

void ClaimTheCatPassGoldReward(Driver& game) { ClaimOnThePass(game, kBattleCatPass, kPassGoldLevel, /*gold=*/true); }

// The screw pass's season open for a player past the screw levels that open it, with the screw wins that open the
// reward claimed.
void OpenTheScrewPass(Driver& game) {
  StorageScrewMatch& screws = *StorageManager::GetStorage<StorageScrewMatch>();
  if (screws.CurLevel() < kScrewPassScrewLevel) screws.SetCurLevel(kScrewPassScrewLevel);
  OpenPassSeason(game, ScrewScripts::kScrewPass);
  SetPassWins(game, ScrewScripts::kScrewPass, kScrewPassWins);
}

void ClaimTheScrewPassReward(Driver& game) {
  ClaimOnThePass(game, ScrewScripts::kScrewPass, kScrewPassLevel, /*gold=*/false);
}

void ClaimTheScrewPassGoldReward(Driver& game) {
  ClaimOnThePass(game, ScrewScripts::kScrewPass, kScrewPassGoldLevel, /*gold=*/true);
}

// A tile level lost, and played on for the revive's coins.
void ReviveForCoins(Driver& game) {
  // A level that the worst moves lose.
  constexpr int kPlainLevel = 12;
  EnterLevel(game, kPlainLevel);
  LoseLevel(game);
  game.Tap(game.WaitFor("UIRevive/GroupButton/ButtonPay"));
  game.WaitForGone("UIRevive");
}

// The mode's lobby, which pays what a level won and kept left to pay; a start after the mode's level comes back to it.
void ToTheTripleMatchLobby(Driver& game) {
  game.Wait(1.5);
  CloseWindowsBut(game);
  if (!RcFsmMainCtr::Instance().IsIn(RcFsmStateEnum::TripleMatchLobby))
    game.Tap(LobbyPaths::kTripleMatchTab, Driver::kPatience);
  TMatchLobby::WaitForTheLobby(game);
}

// Into the 3D lobby by the modes' bar, unless the game came back to it, and a level won there by taps.
void WinATripleMatchLevel(Driver& game) {
  ToTheTripleMatchLobby(game);
  if (!TMatchPlayer::WinFromTheLobby(game)) throw DriveError("the 3D level was not won");
}

// The home in the player's own last room, where it stood in the collection room, whose own levels the home's Play
// leads to there: a won level is one of the tile game's, whatever the server says of that room's activity at a start.
void InTheHomesOwnRoom(Driver& game) {
  RoomManager& rooms = RoomManager::Instance();
  game.WaitUntil("the room", [&] { return rooms.IsRoomReady(); });
  if (rooms.IsCollectRoomCur()) Revisit(game, rooms.GetLastUnLockRoomId());
}

// The start pack on offer, bought as its window's Buy does.
void BuyTheStartPack(Driver&) {
  StartPackModel& packs = StartPackModel::Instance();
  const auto row = packs.StartPackCfg();
  if (!row || !packs.IsOpen()) throw DriveError("no start pack is on offer");
  Buy(row->shopItemId);
}

bool RewardShown();

// A tile level lost, and the bundle that its revive window offers bought there, which makes the revive free: once its
// goods have been shown, the level plays on for nothing. Where the payment does not come, the window stays.
void ReviveWithABundle(Driver& game) {
  constexpr int kPlainLevel = 12;
  constexpr auto kRevive = "UIRevive/GroupButton/ButtonPay";
  EnterLevel(game, kPlainLevel);
  LoseLevel(game);
  game.WaitFor(kRevive);
  int bundle = PushPackManager::Instance().GetCurrentShowPackBundleID(PushPackType::RevivePack);
  if (!ShopIds::Has(ShopIds::kReviveBundles, bundle)) bundle = ShopIds::kContinueBundles[1];
  Buy(bundle);
  bool shown = false;
  const bool given = game.StepUntil(
      [&] {
        shown |= RewardShown();
        if (RewardShown() && game.CanTap("CommonGetReward/Button")) game.Tap("CommonGetReward/Button");
        return shown && !RewardShown() && !ShopModel::Instance().IsPaying() && game.CanTap(kRevive);
      },
      kWaySeconds);
  if (!given) return;
  game.Tap(kRevive);
  game.WaitForGone("UIRevive");
}

// The home in its own room, a win short of the level chest.
void ShortOfTheLevelChest(Driver& game) {
  InTheHomesOwnRoom(game);
  const auto chest = M3ConfigManager::Instance().GetCurrentLevelChest();
  if (!chest) throw DriveError("the tile game has no level chest to fill");
  if (LevelGroupSystem::Instance().GetPassedLevelCount() != chest->unlockLevel - 1)
    LevelGroupSystem::Instance().SetProgressTo(chest->unlockLevel);
}

// The next tile level won, which fills the level chest, and the chest taken in the victory.
void WinOntoTheLevelChest(Driver& game) {
  EnterTheNextLevel(game);
  SolveLevel(game);
  ClaimChest(game);
}

// A tile level entered with none of the shuffle held, its button tapped and the video that the window of its packs
// offers watched: its bonus is the shuffle, or coins where the window offers coins for it.
void WithoutTheShuffle(Driver&) { UserData::Instance().SetRes(ResourceId::Shuffle, 0, {}); }

void WatchForATileBooster(Driver& game) {
  EnterTheNextLevel(game);
  game.Wait(1.5);
  game.Tap("PropsRereshButton/PropButton", Driver::kPatience);
  game.Tap(game.WaitFor("UIPopupPurchaseProp/ButtonWatch"));
}

void ListTheRun(Driver& game, const char* type);

using TileWinStreak = ActivityWinStreakManager;

// The win streak listed by the server, as at each start that it runs, and open for the player.
void ListTheWinStreak(Driver& game) {
  ListTheRun(game, TileWinStreak::kType);
  game.WaitUntil("the win streak", [] { return TileWinStreak::Instance().ShowActive(); });
}

// The home in its own room, the win streak begun and six of its seven levels won, one rival left to share the prize.
void ShortOfTheStreaksPrize(Driver& game) {
  InTheHomesOwnRoom(game);
  ListTheWinStreak(game);
  TileWinStreak& streak = TileWinStreak::Instance();
  if (!streak.IsCanStartChallenge()) throw DriveError("the win streak cannot be begun");
  streak.StartChallenge();
  StorageWinStreakActivity& record = streak.StorageWinStreak();
  record.SetLevel(TileWinStreak::MaxLevel - 1);
  record.SetEnterLevel(TileWinStreak::MaxLevel - 1);
  record.SetRobotCount(1);
}

// What the tile and the 3D win streaks pay their prize in: the coins, and the 3D mode's own.
int64_t Coins() { return UserData::Instance().GetRes(ResourceId::Coin); }
int64_t TripleMatchCash() { return ItemModel::Instance().GetNum(RcModel::kTMCash); }

constexpr auto kTileStreaksPrize = "UITileWinStreakSuccess", k3DStreaksPrize = "UIWinStreakSuccess";

// The streak's prize window, which the map opens once it has counted the last step: the share that it shows must be
// what came since `before`. Its close takes the player home.
void TakeTheStreaksPrize(Driver& game, std::string_view window, int64_t (*held)(), int64_t before) {
  const std::string prize = std::string(window) + "/Root/MiddleGroup/CoinGroup/CoinText";
  game.WaitFor(prize, Driver::kPatience);
  const int64_t gained = held() - before;
  if (game.AmountOf(prize) != gained)
    throw DriveError(fmt::format("the prize window shows {}, and {} came", game.TextOf(prize), gained));
  // Where the streak's pictures could not be fetched, the player reads so over the prize first.
  const std::string close = std::string(window) + "/Root/ButtonClose";
  constexpr auto kFetchFailed = "UIPopupDownLoadFail/ButtonOk";
  // The close takes no tap for a moment after the window opens, as a player's early tap does nothing: tapped until the
  // window goes.
  game.WaitUntil("the prize window's close", [&] {
    if (!game.Sees(window)) return true;
    if (game.CanTap(kFetchFailed)) game.Tap(kFetchFailed);
    if (game.CanTap(close)) game.Tap(close);
    return false;
  });
}

// The seventh level won, and the victory's way home, over which the streak's map counts it and pays the prize.
void WinTheStreaksLastLevel(Driver& game) {
  constexpr auto kContinue = "UIGameVictory/Root/ButtonsGroup/ContinueButton";
  EnterTheNextLevel(game);
  SolveLevel(game);
  game.WaitUntil("the victory's way home", [&] {
    if (game.Sees("UIGameGetReward/GetButton")) ClaimChest(game);
    return game.CanTap(kContinue);
  });
  const int64_t before = Coins();
  game.Tap(kContinue);
  TakeTheStreaksPrize(game, kTileStreaksPrize, Coins, before);
}

// At the next start, a last level counted won and not yet settled: the home's map settles it, as it does on the way
// home, and pays the prize.
void SettleTheStreak(Driver& game) {
  ListTheWinStreak(game);
  TileWinStreak& streak = TileWinStreak::Instance();
  if (!streak.IsInChallenge() || !streak.LevelChange()) return;
  game.Wait(1.5);
  CloseWindowsBut(game);
  const int64_t before = Coins();
  const bool won = streak.StorageWinStreak().EnterLevelResult();
  if (!game.Sees("UITileWinStreakMain")) streak.CanShowUI();
  if (won) return TakeTheStreaksPrize(game, kTileStreaksPrize, Coins, before);
  // A level left before its end counts as lost: the map takes the streak back, and its close goes home.
  game.Tap(game.WaitFor("UITileWinStreakMain/Root/ButtonClose", Driver::kPatience));
}

// The screw home's Play into its next level, past its notices.
void EnterAScrewLevel(Driver& game) {
  game.Wait(1.5);
  CloseWindowsBut(game);
  if (!game.Sees(LobbyPaths::kScrewTabSelected)) game.Tap(LobbyPaths::kScrewTab, Driver::kPatience);
  game.Tap(game.WaitFor("SMMainGroup/BottomGroup/PlayButton"));
  PastScrewNotices(game);
}

// Far enough into the screw game for its boosters, with screw coins to buy them and none of the extra hole.
void ReadyForAScrewBooster(Driver&) {
  constexpr int kBoostersOpen = 12;
  constexpr int kScrewCoins = 2000;
  StorageScrewMatch& screws = *StorageManager::GetStorage<StorageScrewMatch>();
  if (screws.CurLevel() < kBoostersOpen) screws.SetCurLevel(kBoostersOpen);
  UserData& wallet = UserData::Instance();
  wallet.AddRes(ResourceId::SMCoin, kScrewCoins, {});
  wallet.CosumeRes(ResourceId::AddEmptyHole, wallet.GetRes(ResourceId::AddEmptyHole), {});
}

// In a screw level, the extra hole tapped with none held, and a pack of it bought for screw coins in the window that
// offers it.
void BuyAScrewBooster(Driver& game) {
  EnterAScrewLevel(game);
  game.Tap("UIGame/Root/UIContainer_Item/ItemBar/UIBtn_AddEmptyHole", Driver::kPatience);
  game.Tap(game.WaitFor("UIPopItempurchases/Root/BGGroup/UIBtn_Buy"));
}

// The same, and the video that the window offers beside its price watched: its bonus is the booster, or coins where
// the window offers coins for it.
void WatchForAScrewBooster(Driver& game) {
  EnterAScrewLevel(game);
  game.Tap("UIGame/Root/UIContainer_Item/ItemBar/UIBtn_AddEmptyHole", Driver::kPatience);
  game.Tap(game.WaitFor("UIPopItempurchases/Root/BGGroup/UIBtn_Watch"));
}

// The screw game's weekly hunt open, its current step a screw short of its reward, for a player far enough into the
// screw game for its boosters.
void ReadyTheWeeklyHuntStep(Driver& game) {
  using ScrewScripts::WeeklyChallengeModel;
  ReadyForAScrewBooster(game);
  WeeklyChallengeModel& weekly = WeeklyChallengeModel::Instance();
  weekly.Init();
  weekly.UpdateData();
  const auto step = weekly.GetCurRewardData();
  if (!weekly.IsOpened() || !step) throw DriveError("the weekly hunt is not open");
  // Its help window counted as shown, as at the first sight of the hunt: it pops at most once a while.
  weekly.CanPopUI();
  StorageManager::GetStorage<StorageSMHome>()->WeeklyChallengeData().SetCurGroupCollectNum(std::get<1>(*step) - 1);
}

void WinAScrewLevel(Driver& game);

// A screw level won, and the way home, where the weekly hunt's bar plays the steps that its screws filled and pays
// each.
void WinOntoTheWeeklyHuntStep(Driver& game) {
  using ScrewScripts::WeeklyChallengeModel;
  WinAScrewLevel(game);
  game.Tap("UIGameVictory/Root/Buttons/UIBtn_Continue", Driver::kPatience);
  game.WaitUntil(
      "the weekly hunt's steps",
      [&] {
        constexpr auto kClaim = "SevenChallenge/RewardSlider/ButtonStart";
        CloseWindowsBut(game);
        if (game.CanTap(kClaim)) game.Tap(kClaim);
        return WeeklyChallengeModel::Instance().CurLevelProgressStep().empty() &&
               game.Sees("SevenChallenge/RewardSlider/Slider/SliderTxt");
      },
      2 * Driver::kPatience);
}

// Far enough into the 3D game for every booster, with its coins to buy them, and none of the magnet or the lightning;
// the golden pass's guides seen, which would otherwise lead from the lobby to the pass.
void ReadyForA3DBooster(Driver&) {
  TMatchLobby::SkipThePassGuides();
  // Short of the golden hatter and the weekly challenge, whose windows open over the lobby at their unlock.
  constexpr int kBoostersOpen = 11;
  constexpr int kCash = 2000;
  StorageActivity& progress = RcModel::StorageTMatch();
  if (progress.MainLevel() < kBoostersOpen) progress.SetMainLevel(kBoostersOpen);
  ItemModel& items = ItemModel::Instance();
  items.PayAndGet(RcModel::kTMCash, kCash);
  for (const int booster : {static_cast<int>(RcModel::kMagnet), static_cast<int>(RcModel::kLighting)})
    items.Cost(booster, items.GetNum(booster), {});
}

// The buy window that a booster held by none opens: its pack bought for the mode's coins.
void BuyInTheBoostersWindow(Driver& game) { game.Tap(game.WaitFor("UIBuyProps/Root/ButtonGroup/BtnBuy")); }

// In a 3D level, the magnet tapped with none held, and its pack bought.
void BuyA3DBoosterInALevel(Driver& game) {
  ToTheTripleMatchLobby(game);
  TMatchLobby::StartALevel(game);
  game.Tap("UITMatchMain/Root/PropGroup/Prop/Viewport/Content/Adsorb", Driver::kPatience);
  BuyInTheBoostersWindow(game);
}

// In the window before a 3D level, the lightning taken with none held, and its pack bought there.
void BuyA3DBoosterAtTheStart(Driver& game) {
  constexpr auto kPlay = "UILevelPreparation/Root/Root1/PlayButton";
  ToTheTripleMatchLobby(game);
  game.WaitUntil("the prepare window", [&] {
    if (!game.Sees(kPlay) && game.CanTap("UIMain/Root/LevelButton")) {
      game.Tap("UIMain/Root/LevelButton");
      game.StepUntil([&] { return game.Sees(kPlay); }, 1);
    }
    return game.Sees(kPlay);
  });
  game.Wait(0.5);
  if (game.CanTap("UILevelPuffHelp/Root/PlayButton")) {
    game.Tap("UILevelPuffHelp/Root/PlayButton");
    game.WaitForGone("UILevelPuffHelp");
  }
  while (TMatchLobby::FollowGuide(game)) {
  }
  game.Tap("UILevelPreparation/Root/Root1/InsideGroup/PropsGruop/PropItem1");
  BuyInTheBoostersWindow(game);
}

// A screw level lost, and played on for the screw coins of the revive in its failure window.
void ReviveAScrewLevelForCoins(Driver& game) {
  EnterAScrewLevel(game);
  FailScrewLevel(game);
  game.Tap(game.WaitFor("UIGameFail/Root/Buttons/UIBtn_KeepPlay"));
  game.WaitForGone("UIGameFail");
}

// Far enough into the 3D game for its boosters, with cash enough for a revive.
void ReadyForA3DRevive(Driver& game) {
  constexpr int kMoreCash = 1000;
  ReadyForA3DBooster(game);
  ItemModel::Instance().PayAndGet(RcModel::kTMCash, kMoreCash);
}

// A 3D level lost with a full bar, and played on for the cash of the revive that its window offers.
void ReviveA3DLevelForCash(Driver& game) {
  constexpr auto kRevive = "UISettlementInsufficientSpace/Root/Root2/layout2/BGL_ReplaceDiff/Button/PlayButton";
  ToTheTripleMatchLobby(game);
  TMatchLobby::StartALevel(game);
  game.WaitUntil("the level in play", [] { return TMatchLobby::InLevelPlay(); });
  TMatchPlayer::LoseLevel(game);
  game.Tap(game.WaitFor(kRevive, Driver::kPatience));
  game.WaitForGone("UISettlementInsufficientSpace");
}

// An activity's run listed as open by the server, as at each start that it runs.
void ListTheRun(Driver& game, const char* type) {
  const char* types[] = {type};
  ListOffersOpen(types, "_faults", &game.Server());
  ActivityManager::Instance().RequestActivityInfosFromServer();
}

// The 3D mode binds a run listed anew from the next list that the game asks for, where a list of the last minutes is
// used again: the home asks once its refresh has come round. A new game has its own pass and gifts open already; a
// late one, whose own have run out, waits for it.
constexpr double kTripleMatchListed = ActivityManager::kHomeRefreshSeconds + Driver::kPatience;

using GiftLadder = Activity::RcRechargeGiftPack::Model;

// The 3D mode's gift ladder open in its lobby, as the server lists its weekly run, for a player far enough on for it.
void OpenTheGiftLadder(Driver& game) {
  ListTheRun(game, "OPS_EVENT_TYPE_TM_RECHARGE_GIFT");
  ToTheTripleMatchLobby(game);
  game.WaitUntil("the gift ladder", [] { return GiftLadder::Instance().IsValid(); }, kTripleMatchListed);
}

// The ladder's next pack bought, as its window's Buy does.
void BuyOnTheGiftLadder(Driver&) {
  GiftLadder& ladder = GiftLadder::Instance();
  const auto row = ladder.GetUserGroupRecharge();
  const int index = ladder.GetUnLockIndex();
  if (!row || index >= std::ssize(row->Gifts)) throw DriveError("the gift ladder has no pack to buy");
  const auto pack = ladder.GetRechargeBaseConfigWithID(row->Gifts[index]);
  if (!pack) throw DriveError("the gift ladder's pack has no row");
  storeService.StandIn().answer = DesktopStore::Answer::Pay;
  GiftLadder::Purchase(pack->ShopId);
}

void OpenTheScrewHome(Driver& game);

using TripleMatchPass = RcBattlePass::Model;

// The 3D pass's season listed, bound in the mode's lobby.
void OpenTheTripleMatchPass(Driver& game) {
  ListTheRun(game, Activity::kBattlePassType);
  ToTheTripleMatchLobby(game);
  game.WaitUntil("the 3D pass", [] { return TripleMatchPass::Instance().IsOpen(); }, kTripleMatchListed);
}

// Its golden pass bought, as its buy window's Buy does.
void BuyTheTripleMatchPassGold(Driver&) {
  const auto base = TripleMatchPass::Instance().GetBaseConfig();
  if (!base) throw DriveError("the 3D pass sells no golden pass");
  Buy(base->ShopId);
}

// The 3D pass's level whose free and golden rewards are claimed, 170 of the mode's coins the golden one, and the points
// that reach it.
constexpr int kTripleMatchPassLevel = 1;
constexpr int kTripleMatchPassPoints = 25;

// The same with its points up to that level, as the levels won leave it, and with its golden pass bought before, as
// the pass's purchase leaves it.
void OpenTheTripleMatchPassAtItsLevel(Driver& game) {
  OpenTheTripleMatchPass(game);
  StorageTMBattlePass& record = TripleMatchPass::Instance().GetData();
  if (record.CollectPoint() < kTripleMatchPassPoints) record.SetCollectPoint(kTripleMatchPassPoints);
}

void OpenTheTripleMatchPassWithItsGold(Driver& game) {
  OpenTheTripleMatchPassAtItsLevel(game);
  TripleMatchPass::Instance().GetData().SetIsBuy(true);
}

// The same for a player far enough into the 3D game for its pass.
template <void (*Open)(Driver&)>
void ReadyTheTripleMatchPass(Driver& game) {
  ReadyForA3DBooster(game);
  Open(game);
}

// In the pass's window, opened from its lobby, the free or the golden reward of that level taken as a player does, and
// the window closed. Nothing where it has been taken.
template <bool gold>
void ClaimOnThe3DPass(Driver& game) {
  constexpr auto kWindow = "UIBattlePassMain";
  TripleMatchPass& pass = TripleMatchPass::Instance();
  const StorageTMBattlePass& record = pass.GetData();
  if (gold ? !pass.IsBuy() || record.PayRecord().Contains(kTripleMatchPassLevel)
           : record.FreeRecord().Contains(kTripleMatchPassLevel))
    return;
  CloseWindowsBut(game);
  pass.OpenActivityMainUI();
  game.WaitFor(std::string(kWindow) + "/Root/CloseButton");
  game.WaitUntil("the 3D pass's rows", [&] { return !game.Sees(std::string(kWindow) + "/Root/TouchMask"); });
  const Ref<TableView_TM> table = game.Find(kWindow)->Get<RcBattlePass::UIMain>()->Table();
  // The title's row comes before the levels, from level 0.
  const int index = kTripleMatchPassLevel + 1;
  table->ScrollToTargetIndex(index, Ease::Linear, 0.2f);
  game.Wait(0.6);
  game.Tap(table->GetCell(index)->GetNode()->Child(gold ? "Root/Gold" : "Root/Free"));
  game.Wait(1);
  game.Tap(std::string(kWindow) + "/Root/CloseButton");
}

using TripleMatchWinStreak = RcWinStreak::Model;

// In the mode's lobby, its steps played out: the streak's map, which the lobby shows on arrival while a streak runs,
// closed where it has no step to count, and the prize that it pays for a last level counted and not yet settled taken:
// its share must be what came since the lobby was reached.
void InThe3DLobbyWithTheStreak(Driver& game, bool fromALevel) {
  constexpr auto kMapsClose = "UIWinStreakMain/Root/TopGroup/CloseBtn";
  const std::string prize = std::string(k3DStreaksPrize) + "/Root/ButtonClose";
  // A level left comes back to the lobby by itself; a start comes to the home, or back to the lobby.
  if (!fromALevel &&
      !game.StepUntil([] { return RcFsmMainCtr::Instance().IsIn(RcFsmStateEnum::TripleMatchLobby); }, 1.5)) {
    CloseWindowsBut(game);
    game.Tap(LobbyPaths::kTripleMatchTab, Driver::kPatience);
  }
  game.WaitUntil("the mode's lobby", [] { return RcFsmMainCtr::Instance().IsIn(RcFsmStateEnum::TripleMatchLobby); });
  const int64_t before = TripleMatchCash();
  TripleMatchWinStreak& streak = TripleMatchWinStreak::Instance();
  TMatchLobby::WaitForTheLobby(game, [&] {
    if (game.Sees(prize)) {
      TakeTheStreaksPrize(game, k3DStreaksPrize, TripleMatchCash, before);
      return true;
    }
    if (game.CanTap(kMapsClose) && !streak.LevelChange()) {
      game.Tap(kMapsClose);
      return true;
    }
    return false;
  });
}

// The 3D win streak listed by the server and bound in the mode's lobby, as at each start that it runs.
void ListThe3DWinStreak(Driver& game) {
  ListTheRun(game, Activity::kWinStreakType);
  InThe3DLobbyWithTheStreak(game, /*fromALevel=*/false);
  game.WaitUntil("the 3D win streak", [] { return TripleMatchWinStreak::Instance().IsValid(); }, kTripleMatchListed);
}

// For a player past the 3D level that opens it, the streak begun and six of its seven levels won, one rival left to
// share the prize.
void ShortOfThe3DStreaksPrize(Driver& game) {
  TMatchLobby::SkipThePassGuides();
  StorageActivity& progress = RcModel::StorageTMatch();
  const int opensAt = GlobalConfigManager::Instance().GetNumValue(TripleMatchWinStreak::kUnlockLevelKey);
  if (progress.MainLevel() < opensAt) progress.SetMainLevel(opensAt);
  ListThe3DWinStreak(game);
  TripleMatchWinStreak& streak = TripleMatchWinStreak::Instance();
  if (!streak.IsInChallenge()) {
    if (!streak.IsCanStartChallenge()) throw DriveError("the 3D win streak cannot be begun");
    streak.StartChallenge();
  }
  StorageTMWinStreak& record = *streak.Data();
  record.SetLevel(TripleMatchWinStreak::MaxLevel - 1);
  record.SetEnterLevel(TripleMatchWinStreak::MaxLevel - 1);
  record.SetRobotCount(1);
}

// At the next start, with the run listed, a last level counted and not yet settled: where the lobby's steps came
// before the run was bound and showed no map, the streak's entrance opens it, and it counts the level.
void SettleThe3DStreak(Driver& game) {
  ListThe3DWinStreak(game);
  TripleMatchWinStreak& streak = TripleMatchWinStreak::Instance();
  if (!streak.IsInChallenge() || !streak.LevelChange()) return;
  const bool won = streak.Data()->EnterLevelResult();
  const int64_t before = TripleMatchCash();
  streak.OpenActivityMainUI();
  if (won) return TakeTheStreaksPrize(game, k3DStreaksPrize, TripleMatchCash, before);
  game.Tap(game.WaitFor("UIWinStreakMain/Root/ButtonClose", Driver::kPatience));
}

// The seventh level won from the mode's lobby: once the level's result is left, the streak's map comes over the level,
// counts it and pays the share, which its prize window shows; then the lobby.
void WinThe3DStreaksLastLevel(Driver& game) {
  const int64_t before = TripleMatchCash();
  TMatchLobby::StartALevel(game);
  if (!TMatchPlayer::PlayWithHud([&] { game.Step(); })) throw DriveError("the 3D level was not won");
  game.Tap(game.WaitFor("UISettlementSuccess/Root/PlayButton", Driver::kPatience));
  TakeTheStreaksPrize(game, k3DStreaksPrize, TripleMatchCash, before);
  InThe3DLobbyWithTheStreak(game, /*fromALevel=*/true);
}

// The first pack that the 3D mode's store lists, bought as its Buy does.
void BuyA3DStorePack(Driver&) {
  constexpr int kPackOffer = 2;
  for (const IFRcIAPItemData& entry : std::vector(IFRcStoreModel::Instance().GetTMatchIAPItemDatas())) {
    if (entry.shopCfg && entry.shopCfg->ShopType == kPackOffer) return Buy(entry.shopCfg->Id);
  }
  throw DriveError("the 3D store lists no pack");
}

// A three-gift offer open for this run, as the server lists it, for a player far enough on for it.
template <ThreeGiftSeller& (*Seller)()>
void OpenTheThreeGifts(Driver& game, const char* type) {
  ListTheRun(game, type);
  game.WaitUntil("the three gifts", [] { return Seller().IsOpen(); });
}

ThreeGiftSeller& TileThreeGifts() { return ActivityThreeGiftPackManager::ThreeGiftPack(); }
ThreeGiftSeller& BeeThreeGifts() { return ActivityThreeGiftPackManager::ThreeGiftPackBee(); }
ThreeGiftSeller& ScrewThreeGifts() { return ScrewScripts::SMActivityThreeGiftPackManager::Instance(); }
ThreeGiftSeller& TripleMatchThreeGifts() {
  return Activity::TMThreeGiftPack::ActivityTMThreeGiftPackManager::Instance();
}

void OpenTheTileThreeGifts(Driver& game) {
  OpenTheThreeGifts<TileThreeGifts>(game, "OPS_EVENT_TYPE_ACTIVITY_THREE_GIFTPACK");
}
void OpenTheBeeThreeGifts(Driver& game) {
  OpenTheThreeGifts<BeeThreeGifts>(game, "OPS_EVENT_TYPE_ACTIVITY_THREE_GIFTPACKBEE");
}
// The screw offers are listed together; the screw home pays a pack kept for it.
void OpenTheScrewThreeGifts(Driver& game) {
  ListScrewOffers(game);
  OpenTheScrewHome(game);
  game.WaitUntil("the three gifts", [] { return ScrewThreeGifts().IsOpen(); });
}
// The 3D lobby binds its run, which a pack bought ends.
void ListTheTripleMatchThreeGifts(Driver& game) {
  ListTheRun(game, Activity::kThreePackType);
  ToTheTripleMatchLobby(game);
  game.WaitUntil(
      "the three gifts' run",
      [] { return Activity::TMThreeGiftPack::ActivityTMThreeGiftPackManager::Instance().HasEntity(); },
      kTripleMatchListed);
}

void OpenTheTripleMatchThreeGifts(Driver& game) {
  ListTheTripleMatchThreeGifts(game);
  game.WaitUntil("the three gifts", [] { return TripleMatchThreeGifts().IsOpen(); }, kTripleMatchListed);
}

// The offer's first pack bought, as its Buy does, in the mode's shop.
template <ThreeGiftSeller& (*Seller)()>
void BuyTheThreeGifts(Driver&) {
  ThreeGiftSeller& seller = Seller();
  const auto model = seller.GetThreeGiftPackModel();
  if (!model || !model->reward1) throw DriveError("the three gifts have no pack to buy");
  storeService.StandIn().answer = DesktopStore::Answer::Pay;
  seller.Traits().purchase(model->reward1->ShopId);
}

// The shop row of the first-pay pack that the tile or the screw home shows now.
int FirstPayPackShown(bool screw) {
  FirstPayPackConfigHandle& handle = FirstPayPackConfigHandle::Instance();
  const RowPtr<FirstPayPack::PackPush> tilePush = screw ? nullptr : handle.GetPackPush();
  const RowPtr<FirstPayPack::SMPackPush> screwPush = screw ? handle.GetSMPackPush() : nullptr;
  const FirstPayPack::PackPush* push = screw ? screwPush.get() : tilePush.get();
  const int index = screw ? StorageManager::GetStorage<StorageSMHome>()->FirstPayPackData().CurShowPackIndex()
                          : StorageManager::GetStorage<StorageHome>()->FirstPayPackData().CurShowPackIndex();
  if (!push || index < 0 || index >= std::ssize(push->FirstPayPackChain)) throw DriveError("no first-pay pack shows");
  const int id = push->FirstPayPackChain[index];
  const RowPtr<FirstPayPack::Pack> tilePack = screw ? nullptr : handle.GetPack(id);
  const RowPtr<FirstPayPack::SMPack> screwPack = screw ? handle.GetSMPack(id) : nullptr;
  const FirstPayPack::Pack* pack = screw ? screwPack.get() : tilePack.get();
  if (!pack) throw DriveError("the first-pay pack has no row");
  return pack->ShopItemId;
}

// The pack bought as its window's Buy does, in the tile or the screw shop.
void BuyTheTileFirstPayPack(Driver&) { Buy(FirstPayPackShown(/*screw=*/false)); }

void BuyTheScrewFirstPayPack(Driver&) {
  const int row = FirstPayPackShown(/*screw=*/true);
  storeService.StandIn().answer = DesktopStore::Answer::Pay;
  screwPackShop->Purchase(row);
}

// From the screw home's Play into its next level, won by taps.
void WinAScrewLevel(Driver& game) {
  const int level = StorageManager::GetStorage<StorageScrewMatch>()->CurLevel() + 1;
  game.Wait(1.5);
  CloseWindowsBut(game);
  game.Tap(LobbyPaths::kScrewTab, Driver::kPatience);
  game.Tap(game.WaitFor("SMMainGroup/BottomGroup/PlayButton"));
  const ScrewReplay play = WinScrewLevel(game, level);
  if (!play.won) throw DriveError("the screw level was not won: " + play.failure);
}

StorageShop& ShopRecord() { return StorageManager::GetStorage<StorageHome>()->ShopData(); }

bool NoAdsToRestore() { return !ShopRecord().GotNoAds(); }

// The ads taken away on the store's account, and the game's record of it gone, as on a device set up anew with the
// saved game of another: the store owns the purchase, the game does not know of it.
void OwnedButNotKept(Driver& game) {
  Buy(kNoAdsRow);
  game.WaitUntil("the ads taken away", [] { return !ShopModel::Instance().IsPaying() && !NoAdsToRestore(); });
  ShopRecord().SetGotNoAds(false);
}

// The shop's row that takes the ads away, bought again as its Buy does: the store, which owns it, gives it back for
// nothing.
void BuyWhatTheStoreOwns(Driver&) {
  if (NoAdsToRestore()) Buy(kNoAdsRow);
}

// The piggy bank filled to what it gives, for its purchase to empty it.
void FillThePiggyBank(Driver&) {
  // A player who has spent little is given a bank opened with videos; the next up is bought.
  constexpr int kBoughtBank = 2;
  PiggyBankModel& bank = PiggyBankModel::Instance();
  StoragePigbank& record = StorageManager::GetStorage<StorageM3Game>()->Pigbank();
  if (!bank.PigBankConfig()) bank.ResetPiggyBank(0);
  if (bank.GetPigBankType() != M3PigBankType::IAP) {
    record.SetCurPiggyID(kBoughtBank);
    record.SetPigType(static_cast<int>(M3PigBankType::IAP));
  }
  const auto row = bank.PigBankConfig();
  if (!row || bank.GetPigBankType() != M3PigBankType::IAP) throw DriveError("the player has no piggy bank to buy");
  record.SetPigProgress(row->Gem2nd);
}

// The bank of the players who empty it with videos, full, and a video short of emptying it.
void FillTheVideoPiggyBank(Driver&) {
  StoragePigbank& record = StorageManager::GetStorage<StorageM3Game>()->Pigbank();
  PiggyBankModel& bank = PiggyBankModel::Instance();
  if (!bank.PigBankConfig()) bank.ResetPiggyBank(0);
  if (bank.GetPigBankType() != M3PigBankType::AD) {
    for (const auto& row : AdConfigManager::Instance().GetConfig<Ad::PiggyBank>()) {
      if (static_cast<M3PigBankType>(row->Type) != M3PigBankType::AD || row->WatchTimes < 1) continue;
      record.SetCurPiggyID(row->Id);
      record.SetPigType(static_cast<int>(M3PigBankType::AD));
      break;
    }
  }
  const auto row = bank.PigBankConfig();
  if (!row || bank.GetPigBankType() != M3PigBankType::AD || !bank.IsPiggyBankOpen())
    throw DriveError("the player has no bank to empty with videos");
  record.SetPigProgress(row->Gem2nd);
  record.SetWatchs(row->WatchTimes - 1);
}

// The bank's window, as the home opens it once the bank holds enough, and its last video watched there: the bank is
// emptied into the wallet.
void EmptyThePiggyBankByAVideo(Driver& game) {
  game.Wait(1.5);
  CloseWindowsBut(game);
  UIManager::Instance().OpenWindow(UIPopupPigBankController::kPath);
  game.Tap("UIPopupPigBank/Root/WindowsGroup/ADButtonGroup/ADButton", Driver::kPatience);
}

// The screw home's sign-in, the day's reward taken in it as its Claim does.
void ClaimTheScrewSignIn(Driver& game) {
  ScrewScripts::DailySignModel& sign = ScrewScripts::DailySignModel::Instance();
  if (!sign.HasCanClaimReward()) return;
  sign.OnClaimed({});
  game.Wait(0.5);
}

// Far enough into the screw game for its sign-in.
constexpr int kScrewLevel = 12;

void OpenTheScrewHome(Driver& game) {
  StorageScrewMatch& screws = *StorageManager::GetStorage<StorageScrewMatch>();
  if (screws.CurLevel() < kScrewLevel) screws.SetCurLevel(kScrewLevel);
  game.Wait(1.5);
  CloseWindowsBut(game);
  // A start after the screw home comes back to it.
  if (!game.Sees(LobbyPaths::kScrewTabSelected)) game.Tap(LobbyPaths::kScrewTab, Driver::kPatience);
  game.WaitUntil("the screw home's sign-in", [] {
    ScrewScripts::DailySignModel& sign = ScrewScripts::DailySignModel::Instance();
    return sign.IsOpen();
  });
  game.Wait(1);
  CloseWindowsBut(game);
}

// The lives of each game and the 3D tickets spent, for a refill to be bought.
void EmptyTheLives(Driver&) {
  EnergyModel::Instance().SetEnergy(0);
  ScrewScripts::EnergyModel::Instance().SetEnergy(0);
  ItemModel& items = ItemModel::Instance();
  items.Cost(RcModel::kTMTicket, items.GetNum(RcModel::kTMTicket), {});
}

// The same, with the screw coins that the screw game's refill costs.
void EmptyTheLivesWithScrewCoins(Driver& game) {
  constexpr int kScrewCoins = 2000;
  EmptyTheLives(game);
  UserData::Instance().AddRes(ResourceId::SMCoin, kScrewCoins, {});
}

// The tile game's lives spent, a while after the last were bought, for its window of lives to offer one for a video.
void ReadyForALifeForAVideo(Driver& game) {
  EmptyTheLives(game);
  StorageManager::GetStorage<StorageHome>()->SetBuyEnergyTime(TimeUtils::DeviceMilliseconds());
}

// The window of lives, as the home's lives open it with none left, and a life taken for its video.
void WatchForALife(Driver& game) {
  UIBuyEnergyController::Open({});
  game.Tap("UIBuyEnergy/ReplayButton", Driver::kPatience);
}

// The screw game's lives spent, and its window of lives, as its lives bar opens it, and a life taken for its video.
void WatchForAScrewLife(Driver& game) {
  OpenTheScrewHome(game);
  UIManager::Instance().OpenHomeWindow(SMUINameConst::UIBuyEnergy);
  game.Tap("UIBuyEnergy/ReplayButton", Driver::kPatience);
}

// The screw home's wheel, turned for a video watched: its prize is paid as it starts to turn.
void SpinTheWheel(Driver& game) {
  game.Tap("RightContent/UIADWheelReward", Driver::kPatience);
  game.WaitFor("UIADWheelRewardMain/root/e_ClaimButton");
  DriveAds::WaitForVideo(game);
  game.Tap("UIADWheelRewardMain/root/e_ClaimButton");
}

// The screw home open with its offers listed, the wheel among them.
void OpenTheScrewHomeWithItsOffers(Driver& game) {
  ListScrewOffers(game);
  OpenTheScrewHome(game);
}

// The screw home open with its sand treasure listed, the player counted in with its guide seen, for its first chest to
// be claimed.
void OpenTheScrewSandTreasure(Driver& game) {
  OpenTheScrewHomeWithItsOffers(game);
  SandTreasureActivity& sand = SandTreasureActivity::Of(ScrewScripts::kScrewSandTreasure);
  game.WaitUntil("the screw sand treasure", [&] { return sand.Rules().IsOpen(); });
  sand.StorageSandyTreasure().SetIsOpenActivityJoinUI(true);
  sand.StorageSandyTreasure().SetGuideIsComplete(true);
}

bool ScrewSandChestOffered() {
  return !SandTreasureActivity::Of(ScrewScripts::kScrewSandTreasure)
              .StorageSandyTreasure()
              .GetChestsIndex()
              .Contains(0);
}

// Its first chest taken, as the chest's tap does once the layer above it is dug.
void ClaimTheScrewSandChest(Driver&) {
  if (!ScrewSandChestOffered()) return;
  SandTreasureActivity& sand = SandTreasureActivity::Of(ScrewScripts::kScrewSandTreasure);
  sand.ReceiveChestReward(0, sand.Rules().GetResDataByIndex(0));
}

// The circus gift's paid tier bought from its window at the screw home, as its Buy does: it pays both tiers.
void BuyTheCircusGift(Driver& game) {
  if (!ScrewScripts::SMActivityCircusGiftManager::Instance().IsOpen()) throw DriveError("the circus gift is not open");
  game.Tap("RightContent/UICircusGiftInlet", Driver::kPatience);
  game.Tap(game.WaitFor("CircusGiftMain/Root/High1/e_BuyButton"));
}

// The offers that the server lists open, shown in the lobby.
void ShowTheOffers(Driver& game) {
  ActivityManager::Instance().UpdateActivityState();
  game.Wait(1.5);
}

// The level rush open and its window seen, a win short of the box on its fifth step; the three gift packs bought, so
// that they do not open over the way.
void OpenTheLevelRush(Driver& game) {
  constexpr int kShortOfTheBox = 4;
  ActivityLevelRushManager& rush = OpenLevelRush(game);
  for (ActivityThreeGiftPackManager* packs :
       {&ActivityThreeGiftPackManager::ThreeGiftPack(), &ActivityThreeGiftPackManager::ThreeGiftPackBee()}) {
    packs->StorageThreeGiftPack().SetIsBuy(true);
  }
  rush.LevelRushStorange()->SetCurProgress(kShortOfTheBox);
  rush.LevelRushStorange()->SetPopupTimeStampMs(static_cast<uint64_t>(Clock::UnixMilliseconds()));
}

// The box opens by itself over the victory window, or from the rush's window at home where a start came between.
void ClaimTheRushBox(Driver& game) {
  constexpr auto kBox = "CommonGetRewardBox/Root/ButtonGroup/GetButton";
  constexpr double kOpensWithin = 4;
  if (!game.StepUntil([&] { return game.CanTap(kBox); }, kOpensWithin)) return;
  game.Wait(2.5);
  game.Tap(kBox);
  game.WaitForGone("CommonGetRewardBox");
}

// The rush is on once the server has listed it: what the way needs of the server comes before its answers are spoilt.
void WaitForTheLevelRush(Driver& game) {
  game.WaitUntil("the level rush", [] { return ActivityLevelRushManager::Instance().IsEnable(); });
}

// A tile level won onto the rush's box, which is taken.
void WinOntoTheRushBox(Driver& game) {
  EnterTheNextLevel(game);
  SolveLevel(game);
  ClaimTheRushBox(game);
}

// The care game open with its first friend's level on the device.
void OpenTheCareGame(Driver& game) {
  SetAsmrProgress(LevelGroupSystem::Instance().GetPassedLevelCount(), 0);
  if (!FetchAsmrLevel(game, ASMR::Model::Instance().GetCurrentUnlockLevelId()))
    throw DriveError("the care level could not be fetched");
}

// The tile home, by the modes' bar where the saved game came back to another home.
void ToTheTileHome(Driver& game) {
  game.Wait(1.5);
  CloseWindowsBut(game);
  if (game.Sees(LobbyPaths::kTileTabSelected) || !game.CanTap(LobbyPaths::kTileTab)) return;
  game.Tap(LobbyPaths::kTileTab);
  game.WaitUntil("the tile home", [&] { return game.Sees(LobbyPaths::kTileTabSelected); });
  game.Wait(1.5);
  CloseWindowsBut(game);
}

// From the tile home to the care lobby, its friend cared for by taps and its reward collected in the result window,
// which must show what came into the wallet with the level.
void CareForAFriend(Driver& game) {
  constexpr auto kPlay = "UICreature/Root/Content/Creature/Button/Text";
  ToTheTileHome(game);
  ASMR::Model& care = ASMR::Model::Instance();
  const RowPtr<ASMR::Level> row = care.GetLevelConfig(care.GetCurrentUnlockLevelId());
  std::map<int, int64_t> held;
  for (const int id : row && row->LevelRewards1 ? *row->LevelRewards1 : std::vector<int>())
    held[id] = UserData::Instance().GetRes(static_cast<ResourceId>(id));
  game.Tap(LobbyPaths::kAsmr, Driver::kPatience);
  game.Tap(game.WaitFor(kPlay));
  game.WaitUntil("the care level", [&] { return care.RunningLevel() != nullptr; });
  const AsmrReplay replay = PlayRunningAsmrLevel(game);
  if (!replay.finished) throw DriveError(replay.failure);
  game.WaitFor("UIGameSuccess/BtQuit", Driver::kPatience);
  std::map<int, int64_t> shown;
  for (const auto& reward : ASMR::UIGameSuccessController::GetWindow()->Rewards()) {
    const Ref<Text> count = reward.tr ? reward.tr->Find<Text>("Cell/Text") : nullptr;
    shown[reward.itemId] += count ? AmountIn(count->GetText()) : 0;
  }
  for (const auto& [id, before] : held) {
    const int64_t came = UserData::Instance().GetRes(static_cast<ResourceId>(id)) - before;
    if (came != shown[id])
      throw DriveError(fmt::format("the care level's reward shows {} of {}, and {} came", shown[id], id, came));
  }
  game.Tap("UIGameSuccess/BtQuit", Driver::kPatience);
  game.WaitUntil("the way home", [] { return SceneFsm::Instance().GetCurrSceneType() == StatusType::BackHome; });
}

// The piece of the room in view that is next on offer for keys, not for a video: 0 where there is none.
int RoomPieceOnOffer() {
  if (!RoomManager::HasInstance() || !RoomManager::Instance().CurrentInRoom()) return 0;
  const RoomData& data = RoomManager::Instance().CurrentInRoom()->Data();
  for (const auto& [nodeId, node] : data.GetStorageNodes()) {
    const auto row = data.GetRoomNode(static_cast<int>(nodeId));
    if (row && StatusOf(*node) == RoomNodeStatus::UnLock && !row->isRvGet && row->unLockPrice > 0) return row->id;
  }
  return 0;
}

// Keys enough for the piece next on offer, as a player has who comes home from a few levels won.
void ReadyForARoomPiece(Driver& game) {
  game.WaitUntil("the room", [] { return RoomManager::Instance().IsRoomReady(); });
  const int piece = RoomPieceOnOffer();
  if (piece == 0) throw DriveError("the room in view offers no piece for keys");
  const auto row = RoomManager::Instance().CurrentInRoom()->Data().GetRoomNode(piece);
  UserData& wallet = UserData::Instance();
  if (wallet.GetRes(ResourceId::Key) < row->unLockPrice)
    wallet.AddRes(ResourceId::Key, row->unLockPrice - wallet.GetRes(ResourceId::Key), {});
}

// From the tile home into the room's view, the piece on offer tapped by its bubble and bought in its own style.
void BuyARoomPiece(Driver& game) {
  ToTheTileHome(game);
  game.WaitUntil("the room", [] { return RoomManager::Instance().IsRoomReady(); });
  const int piece = RoomPieceOnOffer();
  if (piece == 0) throw DriveError("the room in view offers no piece for keys");
  OpenRoomView(game);
  TapBubble(game, piece);
  ConfirmStyle(game);
}

// The living room's cat bed, which a video pays for.
constexpr int kCatBed = 7900811;

// Every piece of the living room but the last that costs keys, and the room in view: its cat bed is on offer for a
// video.
void ReadyForARoomPieceForAVideo(Driver& game) {
  Furnish(kLivingRoom, 1);
  Revisit(game, kLivingRoom);
  game.WaitUntil("the room", [] { return RoomManager::Instance().IsRoomReady(); });
}

// From the tile home into the room's view, the cat bed tapped by its bubble and paid for by its video.
void BuyARoomPieceForAVideo(Driver& game) {
  ToTheTileHome(game);
  game.WaitUntil("the room", [] { return RoomManager::Instance().IsRoomReady(); });
  OpenRoomView(game);
  TapBubble(game, kCatBed);
  game.Tap("ADSButton/ADSButton");
}

using Calendar = ActivityDailyChallengeNewManager;

// The day before today in the calendar of daily challenges, which it offers to play for coins.
int MissedDay() { return Calendar::TodayKey() - 1; }

// The calendar open, on a day after the first of its month, so that the day before is missed, and coins to buy it.
void ReadyForAMissedDay(Driver& game) {
  constexpr double kDay = 24 * 3600;
  if (ChallengeDays::DayOf(Calendar::TodayKey()) == 1) game.Skip(kDay);
  OpenTheCalendar(game);
  const int day = MissedDay();
  if (Calendar::Instance().IsPassChallengeLevel(day) || Calendar::Instance().GetPassDayCoinBuy(day))
    throw DriveError("the calendar's day before today is not missed");
  UserData& wallet = UserData::Instance();
  if (wallet.GetRes(ResourceId::Coin) < Calendar::kMissedDayPrice)
    wallet.AddRes(ResourceId::Coin, Calendar::kMissedDayPrice, {});
}

// In the calendar's window, the day before today chosen and bought for coins, as its Buy does: its level starts.
void BuyAMissedDay(Driver& game) {
  constexpr auto kWindow = "DailyChallengeNewMain";
  game.Wait(1.5);
  CloseWindowsBut(game);
  DailyChallengeNewMainController::Show(false);
  game.WaitFor(std::string(kWindow) + "/Root/e_CloseButton");
  game.Wait(0.5);
  const auto calendar = game.Find(kWindow)->Get<DailyChallengeNewMainController>();
  for (const auto& item : calendar->Items()) {
    if (item->DateId() == MissedDay()) game.Tap(item->OwnNode().Child("e_Root"));
  }
  game.Tap(game.WaitFor(std::string(kWindow) + "/Root/e_BuyButton"));
}

// The calendar's days bought for coins.
int64_t MissedDaysBought() {
  return std::ranges::count_if(Calendar::DailyChallengeNewStorange().DataState(),
                               [](const auto& day) { return day.second == 1; });
}

// The pieces of every room that the player has, bought with keys or for a video.
int64_t RoomPiecesOwned() {
  int64_t owned = 0;
  for (const auto& [roomId, room] : StorageManager::GetStorage<StorageHome>()->RoomData()) {
    for (const auto& [nodeId, node] : room->RoomNodes()) owned += StatusOf(*node) == RoomNodeStatus::Received ? 1 : 0;
  }
  return owned;
}

// The tiers of care levels claimed, each counted as a level won.
int64_t CareClaims() {
  ASMR::Model& care = ASMR::Model::Instance();
  int64_t claims = 0;
  for (int id = 1; id <= care.GetMaxLevelStorageId(); ++id)
    claims += ASMR::Model::ClaimedCount(care.FindLevelStorage(id));
  return claims;
}

// The care levels cared for to their end, which the claims of their rewards count beside.
int64_t CareLevelsDone() {
  ASMR::Model& care = ASMR::Model::Instance();
  int64_t done = 0;
  for (int id = 1; id <= care.GetMaxLevelStorageId(); ++id) {
    const ASMR::LevelInfoPtr record = care.FindLevelStorage(id);
    if (record && record->IsFinished()) ++done;
  }
  return done;
}

// As the 3D game's window for want of tickets refills them.
void BuyTheTickets(Driver&) {
  ItemModel& items = ItemModel::Instance();
  const int need = items.GetItemMax(RcModel::kTMTicket) - items.GetNum(RcModel::kTMTicket);
  const ItemChangeReasonArgs reason(ItemChangeReason::MatchBuylives, RcModel::Instance().GetMainLevel(), "MAINUI");
  items.BuyWithExchange(RcModel::kTMTicket, need, reason, reason, true, false);
}

// As the offer of a booster before a tile level buys it.
void BuyATileBooster(Driver&) {
  const auto boost = GlobalConfigManager::Instance().GetTableBoost(static_cast<int>(ResourceId::Back));
  if (!boost) throw DriveError("the tile game sells no such booster");
  M3GameHelper::BuyGameProps(*boost, [] {}, [] {}, {ItemChangeReason::LevelBoostBuy});
}

// Said by a way as it comes to its last step, a choice that a player may make or not: a kill before it is to find what
// the way had granted up to there, and no more.
void ReachTheLastStep();

// The victory's coins and keys as it shows them, and what the wallet holds of them.
struct VictoryShows {
  int coins = 0, keys = 0;
  int64_t heldCoins = 0, heldKeys = 0;
};

VictoryShows ReadTheVictory(Driver& game) {
  constexpr auto kCoins = "UIGameVictory/Root/MiddleGroup/RewardGroup/RewardItem1/Text";
  constexpr auto kKeys = "UIGameVictory/Root/MiddleGroup/RewardGroup/RewardItem2/Text";
  UserData& wallet = UserData::Instance();
  return {game.AmountOf(kCoins), game.AmountOf(kKeys), wallet.GetRes(ResourceId::Coin),
          wallet.GetRes(static_cast<ResourceId>(LevelDataHelper::GetCurRoomKey()))};
}

// Once the video that the victory offered has been watched, it shows twice what it showed, before the video, of what
// the video doubles, and that much more came into the wallet.
void CheckTheDoubling(Driver& game, bool both, const VictoryShows& before) {
  game.WaitUntil("the doubled win", [&] {
    const VictoryShows now = ReadTheVictory(game);
    return now.keys == 2 * before.keys && (!both || now.coins == 2 * before.coins);
  });
  game.Wait(0.5);
  const VictoryShows after = ReadTheVictory(game);
  const int64_t coins = after.heldCoins - before.heldCoins, keys = after.heldKeys - before.heldKeys;
  if (coins != (both ? before.coins : 0) || keys != before.keys)
    throw DriveError(fmt::format("the victory shows {} coins and {} keys doubled to {} and {}, and {} and {} came",
                                 before.coins, before.keys, after.coins, after.keys, coins, keys));
}

// A tile level won and its reward doubled by a video: the coins and keys together where the window offers that, the
// keys alone where not. The window offers a double only where a video was ready as it opened, so one is waited for
// first, and only once the chests that the win filled have been claimed.
void WinAndDoubleByAVideo(Driver& game) {
  constexpr auto kBoth = "UIGameVictory/Root/ButtonsGroup/CoinfitmentButton";
  constexpr auto kKeys = "UIGameVictory/Root/ButtonsGroup/fitmentButton";
  EnterTheNextLevel(game);
  SolveLevel(game);
  game.WaitUntil("a doubling video's button", [&] {
    if (game.Sees("UIGameGetReward/GetButton")) ClaimChest(game);
    return game.CanTap(kBoth) || game.CanTap(kKeys);
  });
  ReachTheLastStep();
  const bool both = game.CanTap(kBoth);
  const VictoryShows before = ReadTheVictory(game);
  game.Tap(both ? kBoth : kKeys);
  CheckTheDoubling(game, both, before);
}

// A screw level won and its coins raised by the video that its victory window offers where one is ready as it opens,
// so one is waited for first. Once it is watched, the victory counts its coins up to twice what it showed, and that
// much more came, before it closes.
void WinAScrewLevelAndTakeItsVideo(Driver& game) {
  constexpr auto kVideo = "UIGameVictory/Root/Buttons/UIBtn_RvCoin", kCoins = "UIGameVictory/Root/Rewards/Coin/Text";
  WinAScrewLevel(game);
  game.WaitUntil("the screw victory's video", [&] { return game.CanTap(kVideo); });
  ReachTheLastStep();
  const int shown = game.AmountOf(kCoins);
  const auto held = [] { return UserData::Instance().GetRes(ResourceId::SMCoin); };
  const int64_t before = held();
  game.Tap(kVideo);
  int last = shown;
  game.WaitUntil("the screw victory's coins counted", [&] {
    if (!game.Sees(kCoins)) return true;
    last = game.AmountOf(kCoins);
    return last == 2 * shown;
  });
  if (last != 2 * shown || held() - before != shown)
    throw DriveError(
        fmt::format("the screw victory shows {} coins, then {}, and {} came", shown, last, held() - before));
}

// Two steps, the second after the first: a claim that the next start still offers only once its activity is ready
// again, or a saved game brought to where its activity opens and then to where its reward is due.
template <void (*First)(Driver&), void (*Second)(Driver&)>
void InTurn(Driver& game) {
  First(game);
  Second(game);
}

// A claim readied in its activity, and at the next start readied again and claimed again if it is still offered there.
template <void (*Ready)(Driver&), void (*Claim)(Driver&)>
constexpr Way ClaimReadied(std::string_view name, void (*setUp)(Driver&) = nullptr, void (*arrive)(Driver&) = nullptr) {
  return {.name = name,
          .kind = Kind::Claim,
          .play = Claim,
          .again = InTurn<Ready, Claim>,
          .ready = Ready,
          .setUp = setUp,
          .arrive = arrive};
}

// Nothing to do: an activity that needs no opening, or a reward due as it opens.
void AsItStands(Driver&) {}

// A claim in an activity that each start opens: the saved game brought once to where it is due, and at the next start
// claimed again if it is still offered there.
template <void (*Open)(Driver&), void (*Ready)(Driver&), void (*Claim)(Driver&), bool (*Offered)()>
constexpr Way ActivityClaim(std::string_view name, void (*arrive)(Driver&) = nullptr) {
  return {.name = name,
          .kind = Kind::Claim,
          .play = Claim,
          .again = InTurn<Open, Claim>,
          .ready = Open,
          .setUp = InTurn<Open, Ready>,
          .arrive = arrive,
          .offered = Offered};
}

// A purchase of an offer whose run the server lists anew at each start, where a pack paid before it is kept for it:
// readied where it is bought, and gone back to at the next start.
constexpr Way OfferBought(std::string_view name, void (*play)(Driver&), void (*ready)(Driver&),
                          void (*comeBack)(Driver&), void (*setUp)(Driver&) = nullptr) {
  return {.name = name,
          .kind = Kind::Purchase,
          .route = "/api/payment/",
          .play = play,
          .ready = ready,
          .setUp = setUp,
          .comeBack = comeBack};
}

// A streak ladder's box, with the videos that would come up over the ladder seen.
template <const StreakLadderTraits& ladder>
constexpr Way LadderBox(std::string_view name) {
  return ActivityClaim<OpenTheLadder<ladder>, ReadyTheLadderBox<ladder>, ClaimTheLadderBox<ladder>,
                       LadderBoxOffered<ladder>>(name, DriveAds::WatchAllUnseen);
}

// An endless line's first step, met with every offer open.
template <EndlessLineOffer& (*line)()>
constexpr Way LineStep(std::string_view name) {
  return ActivityClaim<ShowTheOffers, AsItStands, ClaimTheFirstLineStep<line>, FirstLineStepOffered<line>>(
      name, MeetEveryOffer);
}

const Way kWays[] = {
    {"tile shop", Kind::Purchase, "/api/payment/", "", [](Driver&) { Buy(kCoinRow); }, nullptr},
    {"screw shop", Kind::Purchase, "/api/payment/", "",
     [](Driver& game) {
       OpenTheScrewShop(game);
       storeService.StandIn().answer = DesktopStore::Answer::Pay;
       ScrewScripts::ShopModel::Instance().Purchase(kScrewCoinRow);
     },
     nullptr},
    {"3d shop", Kind::Purchase, "/api/payment/", "", [](Driver&) { Buy(kTripleMatchCoinRow); }, nullptr},
    {"mail", Kind::Claim, "/api/mail/claim", "", ClaimTheMail, InTurn<WaitForTheMail, ClaimTheMail>},
    {.name = "mail window",
     .kind = Kind::Claim,
     .route = "/api/mail/claim",
     .play = ClaimTheMailInItsWindow,
     .again = InTurn<WaitForTheMail, ClaimTheMailInItsWindow>,
     .ready = WaitForTheMail,
     .offered = WelcomeMailOffered},
    // The link is followed at the start.
    {"coupon", Kind::Claim, "/api/coupon/claim", kCouponLink, [](Driver&) {}, [](Driver&) {}},
    {"daily reward", Kind::Claim, "", "", ClaimTheDailyReward, ClaimTheDailyReward},
    {.name = "won level",
     .kind = Kind::Win,
     .play =
         [](Driver& game) {
           EnterTheNextLevel(game);
           SolveLevel(game);
         },
     .setUp = InTheHomesOwnRoom},
    // Paid by the pass itself: no answer gives it.
    ClaimReadied<OpenThePass, ClaimThePassReward>("activity reward"),
    {.name = "level chest", .kind = Kind::Win, .play = WinOntoTheLevelChest, .setUp = ShortOfTheLevelChest},
    {.name = "win streak prize",
     .kind = Kind::Win,
     .play = WinTheStreaksLastLevel,
     .again = SettleTheStreak,
     .ready = ListTheWinStreak,
     .setUp = ShortOfTheStreaksPrize},
    {"no ads", Kind::Purchase, "/api/payment/", "", [](Driver&) { Buy(kNoAdsRow); }, nullptr},
    {.name = "tile bundle",
     .kind = Kind::Purchase,
     .route = "/api/payment/",
     .play = [](Driver&) { Buy(ShopIds::kSmallestBundle); }},
    {.name = "lives bundle",
     .kind = Kind::Purchase,
     .route = "/api/payment/",
     .play = [](Driver&) { Buy(ShopIds::kEnergyBundles[0]); }},
    {.name = "welcome bundle",
     .kind = Kind::Purchase,
     .route = "/api/payment/",
     .play = [](Driver&) { Buy(ShopIds::kNewcomerPacks[0]); }},
    {.name = "start pack", .kind = Kind::Purchase, .route = "/api/payment/", .play = BuyTheStartPack},
    {.name = "revive bundle", .kind = Kind::Purchase, .route = "/api/payment/", .play = ReviveWithABundle},

    {"tile revive", Kind::Spend, "", "", ReviveForCoins, nullptr},
    {.name = "screw revive", .kind = Kind::Spend, .play = ReviveAScrewLevelForCoins, .setUp = ReadyForAScrewBooster},
    {.name = "3d revive", .kind = Kind::Spend, .play = ReviveA3DLevelForCash, .setUp = ReadyForA3DRevive},
    {.name = "3d won level", .kind = Kind::Win, .play = WinATripleMatchLevel, .comeBack = ToTheTripleMatchLobby},
    {"screw won level", Kind::Win, "", "", WinAScrewLevel, nullptr},
    {"pass gold", Kind::Purchase, "/api/payment/", "", BuyThePassGold<kBattlePass>, nullptr, OpenThePass},
    // The bank is filled and saved once before any fault, as a player's is by the levels won before the purchase.
    {.name = "piggy bank",
     .kind = Kind::Purchase,
     .route = "/api/payment/",
     .play =
         [](Driver&) {
           const auto row = PiggyBankModel::Instance().PigBankConfig();
           if (!row) throw DriveError("the saved game has no piggy bank to buy");
           Buy(row->IapID);
         },
     .setUp = FillThePiggyBank},
    ClaimReadied<OpenTheScrewHome, ClaimTheScrewSignIn>("screw sign-in"),
    {.name = "tile lives",
     .kind = Kind::Spend,
     .play = [](Driver&) { EnergyModel::Instance().BuyEnergyWithDiamond({}); },
     .setUp = EmptyTheLives,
     .timed = true},
    {.name = "screw lives",
     .kind = Kind::Spend,
     .play = [](Driver&) { ScrewScripts::EnergyModel::Instance().BuyEnergyWithDiamond({}); },
     .setUp = EmptyTheLivesWithScrewCoins,
     .timed = true},
    {.name = "3d tickets", .kind = Kind::Spend, .play = BuyTheTickets, .setUp = EmptyTheLives, .timed = true},
    {.name = "tile life for a video",
     .kind = Kind::Spend,
     .play = WatchForALife,
     .ready = DriveAds::WaitForVideo,
     .setUp = ReadyForALifeForAVideo,
     .timed = true,
     .videos = true},
    {.name = "tile booster", .kind = Kind::Spend, .play = BuyATileBooster},
    {.name = "room piece", .kind = Kind::Spend, .play = BuyARoomPiece, .setUp = ReadyForARoomPiece},
    {.name = "room piece for a video",
     .kind = Kind::Spend,
     .play = BuyARoomPieceForAVideo,
     .ready = DriveAds::WaitForVideo,
     .setUp = ReadyForARoomPieceForAVideo,
     .videos = true},
    {.name = "missed day",
     .kind = Kind::Spend,
     .play = BuyAMissedDay,
     .ready = OpenTheCalendar,
     .setUp = ReadyForAMissedDay},
    {.name = "screw booster", .kind = Kind::Spend, .play = BuyAScrewBooster, .setUp = ReadyForAScrewBooster},
    {.name = "3d booster", .kind = Kind::Spend, .play = BuyA3DBoosterInALevel, .setUp = ReadyForA3DBooster},
    {.name = "3d start booster", .kind = Kind::Spend, .play = BuyA3DBoosterAtTheStart, .setUp = ReadyForA3DBooster},
    // The pack's count binds in the ladder's lobby.
    OfferBought("3d gift ladder", BuyOnTheGiftLadder, OpenTheGiftLadder, OpenTheGiftLadder, ReadyForA3DBooster),
    ActivityClaim<OpenTheCalendar, ReadyTheCalendarBox, ClaimTheCalendarBox, CalendarBoxOffered>("challenge chest"),
    ClaimReadied<OpenThePass, ClaimThePassGoldReward>("pass gold reward", OpenWithItsGold<kBattlePass, OpenThePass>),
    ClaimReadied<OpenTheScrewPass, ClaimTheScrewPassReward>("screw pass reward"),
    {.name = "screw pass gold",
     .kind = Kind::Purchase,
     .route = "/api/payment/",
     .play = BuyThePassGold<ScrewScripts::kScrewPass>,
     .ready = OpenTheScrewPass},
    ClaimReadied<OpenTheScrewPass, ClaimTheScrewPassGoldReward>(
        "screw pass gold reward", OpenWithItsGold<ScrewScripts::kScrewPass, OpenTheScrewPass>),
    ClaimReadied<OpenTheCatPass, ClaimTheCatPassReward>("cat pass reward"),
    {.name = "cat pass gold",
     .kind = Kind::Purchase,
     .route = "/api/payment/",
     .play = BuyThePassGold<kBattleCatPass>,
     .ready = OpenTheCatPass},
    ClaimReadied<OpenTheCatPass, ClaimTheCatPassGoldReward>("cat pass gold reward",
                                                            OpenWithItsGold<kBattleCatPass, OpenTheCatPass>),
    OfferBought("tile three gifts", BuyTheThreeGifts<TileThreeGifts>, OpenTheTileThreeGifts, OpenTheTileThreeGifts),
    OfferBought("bee three gifts", BuyTheThreeGifts<BeeThreeGifts>, OpenTheBeeThreeGifts, OpenTheBeeThreeGifts),
    OfferBought("screw three gifts", BuyTheThreeGifts<ScrewThreeGifts>, OpenTheScrewThreeGifts, OpenTheScrewThreeGifts),
    OfferBought("screw circus gift", BuyTheCircusGift, OpenTheScrewHomeWithItsOffers, OpenTheScrewHomeWithItsOffers),
    // A 3D pack bought ends the offer, whose run the lobby still binds.
    OfferBought("3d three gifts", BuyTheThreeGifts<TripleMatchThreeGifts>, OpenTheTripleMatchThreeGifts,
                ListTheTripleMatchThreeGifts, ReadyForA3DBooster),
    {.name = "3d store pack", .kind = Kind::Purchase, .route = "/api/payment/", .play = BuyA3DStorePack},
    // Its stars kept at the level that opens it; it is taken in the mode's lobby.
    {.name = "3d star chest",
     .kind = Kind::Claim,
     .play = ClaimTheStarChest,
     .again = InTurn<ToTheTripleMatchLobby, ClaimTheStarChest>,
     .ready = ToTheTripleMatchLobby,
     .setUp = KeepStarsForTheStarChest,
     .offered = StarChestFull},
    {.name = "3d level chest",
     .kind = Kind::Claim,
     .play = ClaimTheLevelChest,
     .again = InTurn<ToTheTripleMatchLobby, ClaimTheLevelChest>,
     .ready = ToTheTripleMatchLobby,
     .setUp = KeepLevelsForTheLevelChest,
     .offered = LevelChestFull},
    OfferBought("3d pass gold", BuyTheTripleMatchPassGold, OpenTheTripleMatchPass, OpenTheTripleMatchPass,
                ReadyForA3DBooster),
    ClaimReadied<OpenTheTripleMatchPass, ClaimOnThe3DPass<false>>(
        "3d pass reward", ReadyTheTripleMatchPass<OpenTheTripleMatchPassAtItsLevel>),
    ClaimReadied<OpenTheTripleMatchPass, ClaimOnThe3DPass<true>>(
        "3d pass gold reward", ReadyTheTripleMatchPass<OpenTheTripleMatchPassWithItsGold>),
    {.name = "tile first pay", .kind = Kind::Purchase, .route = "/api/payment/", .play = BuyTheTileFirstPayPack},
    {.name = "screw first pay",
     .kind = Kind::Purchase,
     .route = "/api/payment/",
     .play = BuyTheScrewFirstPayPack,
     .setUp = OpenTheScrewHome},
    {.name = "rush box",
     .kind = Kind::Win,
     .play = WinOntoTheRushBox,
     .again =
         [](Driver& game) {
           game.Wait(1.5);
           CloseWindowsBut(game);
           if (ActivityLevelRushManager::Instance().IsExistBoxNeedReward()) {
             ActivityLevelRushManager::Instance().OpenMainUI(false);
             ClaimTheRushBox(game);
           }
         },
     .ready = WaitForTheLevelRush,
     .setUp = InTurn<InTheHomesOwnRoom, OpenTheLevelRush>},
    {.name = "care reward", .kind = Kind::Win, .play = CareForAFriend, .setUp = OpenTheCareGame},
    {.name = "3d win streak prize",
     .kind = Kind::Win,
     .play = WinThe3DStreaksLastLevel,
     .again = SettleThe3DStreak,
     .ready = ListThe3DWinStreak,
     .setUp = ShortOfThe3DStreaksPrize},
    // The store answers for what it owns; the server hears nothing of it.
    {.name = "no ads owned",
     .kind = Kind::Claim,
     .play = BuyWhatTheStoreOwns,
     .again = BuyWhatTheStoreOwns,
     .setUp = OwnedButNotKept,
     .offered = NoAdsToRestore},
    {.name = "doubled win",
     .kind = Kind::Win,
     .play = WinAndDoubleByAVideo,
     .ready = DriveAds::WaitForVideo,
     .setUp = InTheHomesOwnRoom,
     .videos = true},
    {.name = "screw wheel",
     .kind = Kind::Spend,
     .play = SpinTheWheel,
     .ready = OpenTheScrewHomeWithItsOffers,
     .videos = true},
    {.name = "screw doubled win",
     .kind = Kind::Win,
     .play = WinAScrewLevelAndTakeItsVideo,
     .ready = DriveAds::WaitForVideo,
     .setUp = ReadyForAScrewBooster,
     .videos = true},
    {.name = "weekly hunt step", .kind = Kind::Win, .play = WinOntoTheWeeklyHuntStep, .setUp = ReadyTheWeeklyHuntStep},
    {.name = "tile booster for a video",
     .kind = Kind::Spend,
     .play = WatchForATileBooster,
     .ready = DriveAds::WaitForVideo,
     .setUp = InTurn<InTheHomesOwnRoom, WithoutTheShuffle>,
     .videos = true},
    {.name = "screw booster for a video",
     .kind = Kind::Spend,
     .play = WatchForAScrewBooster,
     .ready = DriveAds::WaitForVideo,
     .setUp = ReadyForAScrewBooster,
     .videos = true},
    {.name = "screw life for a video",
     .kind = Kind::Spend,
     .play = WatchForAScrewLife,
     .ready = DriveAds::WaitForVideo,
     .setUp = EmptyTheLives,
     .timed = true,
     .videos = true},
    {.name = "piggy bank for videos",
     .kind = Kind::Spend,
     .play = EmptyThePiggyBankByAVideo,
     .ready = DriveAds::WaitForVideo,
     .setUp = FillTheVideoPiggyBank,
     .videos = true},
    // The activities' claims, those met soonest first: the streak ladders' boxes, the sand treasure's chest and a
    // basket for a player of a few levels, with the videos that would come up over them seen.
    LadderBox<kBalloonLadder>("streak box"),
    LadderBox<kSeabedLadder>("seabed streak box"),
    ActivityClaim<OpenTheSandTreasure, AsItStands, ClaimTheSandChest, SandChestOffered>("sand chest",
                                                                                        DriveAds::WatchAllUnseen),
    ActivityClaim<OpenTheBaskets, AsItStands, ClaimTheBasket, BasketOffered>("basket", DriveAds::WatchAllUnseen),
    ActivityClaim<OpenTheScrewSandTreasure, AsItStands, ClaimTheScrewSandChest, ScrewSandChestOffered>(
        "screw sand chest", DriveAds::WatchAllUnseen),

    // The endless lines' and the endless treasure's, met with every offer open.
    LineStep<EndlessLineOffer::Sea>("sea line step"),
    LineStep<EndlessLineOffer::Music>("music line step"),
    ActivityClaim<ShowTheOffers, ReadyTheSeaLineBox, ClaimTheSeaLineBox, SeaLineBoxOffered>("sea line box",
                                                                                            MeetEveryOffer),
    ActivityClaim<ShowTheOffers, AsItStands, ClaimTheTreasureStep, TreasureStepOffered>("treasure step",
                                                                                        MeetEveryOffer),
    ActivityClaim<PastTheGoldenTilesLevel, ReadyTheGoldenTileStep, ClaimTheGoldenTileStep, GoldenTileStepOffered>(
        "golden tile step"),
    ActivityClaim<AsItStands, AsItStands, LikeUsFromItsPopup, LikeUsOffered>("like us"),
    ActivityClaim<AsItStands, AsItStands, ClaimTheAccountBindingReward, AccountBindingRewardOffered>("account binding"),
    // For a player of forty levels: the flower dungeon's box and the collection room's chest, met on a day when they
    // run, and the weekly contests' places and the collection rank's box.
    ActivityClaim<OpenTheFlowerDungeon, ReadyTheDungeonBox, ClaimTheDungeonBox, DungeonBoxOffered>(
        "dungeon box", InTurn<DriveAds::WatchAllUnseen, MeetBothDungeons>),
    ActivityClaim<OpenTheLentRoom, ReadyTheCollectRoomChest, ClaimTheCollectRoomChest, CollectRoomChestOffered>(
        "collection room chest", InTurn<DriveAds::WatchAllUnseen, MeetCollectRoom>),
    ActivityClaim<ListTheTrophyRace, ReadyTheTrophyRacePlace, ClaimTheTrophyRacePlace, TrophyRacePlaceOffered>(
        "trophy race place"),
    ActivityClaim<ListTheScrewTrophyRace, ReadyTheScrewTrophyRacePlace, ClaimTheScrewTrophyRacePlace,
                  ScrewTrophyRacePlaceOffered>("screw trophy race place"),
    ActivityClaim<ListTheBullsEye, ReadyTheBullsEyePlace, ClaimTheBullsEyePlace, BullsEyePlaceOffered>(
        "bull's-eye place"),
    ActivityClaim<ListTheGolfDuel, ReadyTheGolfDuelPlace, ClaimTheGolfDuelPlace, GolfDuelPlaceOffered>(
        "golf duel place"),
    ActivityClaim<ListTheScrewDuel, ReadyTheScrewDuelPlace, ClaimTheScrewDuelPlace, ScrewDuelPlaceOffered>(
        "screw duel place"),
    ActivityClaim<ListTheAirshipRace, ReadyTheAirshipRacePlace, ClaimTheAirshipRacePlace, AirshipRacePlaceOffered>(
        "airship race place"),
    ActivityClaim<ListTheCollectionRank, ReadyTheCollectionRankBox, ClaimTheCollectionRankBox,
                  CollectionRankBoxOffered>("collection rank box"),
};

const Way* WayNamed(std::string_view name) {
  const auto found = std::ranges::find(kWays, name, &Way::name);
  return found == std::end(kWays) ? nullptr : &*found;
}

// What is granted: every balance but the lives and tickets, which come back with time.
constexpr ResourceId kGoods[] = {ResourceId::Coin,
                                 ResourceId::Key,
                                 ResourceId::Back,
                                 ResourceId::SuperBack,
                                 ResourceId::Shuffle,
                                 ResourceId::AddSeat,
                                 ResourceId::SMCoin,
                                 ResourceId::SMKey,
                                 ResourceId::AddEmptyHole,
                                 ResourceId::Hammer,
                                 ResourceId::AddCanPlaceScrewBox,
                                 ResourceId::TMCash,
                                 ResourceId::TMStar,
                                 ResourceId::Magnet,
                                 ResourceId::Broom,
                                 ResourceId::Windmill,
                                 ResourceId::Frozen,
                                 ResourceId::Lighting,
                                 ResourceId::Clock};

// The store's charges, the game's bookings, the levels won, then the goods.
using Measure = std::vector<int64_t>;
constexpr size_t kCharged = 0, kBooked = 1, kLevel = 2, kFirstGoods = 3;

Measure MeasureNow(bool timed) {
  StorageM3Game& tile = *StorageManager::GetStorage<StorageM3Game>();
  Measure measure = {
      storeService.StandIn().SalesMade(),
      static_cast<int64_t>(StorageManager::GetStorage<StorageCommon>()->RevenueCount()),
      // Only one game's levels move in a way. A tile bonus level won counts beside the numbered ones, which it does
      // not move on, and so does one of the collection room, where the home's Play leads while the home stands there.
      tile.PlayedLevelCount() +
          std::ranges::count_if(tile.BonusLevelPassData(), [](const auto& level) { return level.second; }) +
          tile.ActivityPlayedLevelCount() + StorageManager::GetStorage<StorageScrewMatch>()->CurLevel() +
          RcModel::StorageTMatch().MainLevel() + CareClaims()};
  for (const ResourceId id : kGoods) {
    // The 3D mode keeps its own coins.
    measure.push_back(id == ResourceId::TMCash ? ItemModel::Instance().GetNum(RcModel::kTMCash)
                                               : UserData::Instance().GetRes(id));
  }
  // The lives and tickets, where the way gives them; they come back with time otherwise.
  ItemModel& items = ItemModel::Instance();
  measure.push_back(timed ? EnergyModel::Instance().EnergyNumber() : 0);
  measure.push_back(timed ? ScrewScripts::EnergyModel::Instance().EnergyNumber() : 0);
  measure.push_back(timed ? items.GetNum(RcModel::kTMTicket) : 0);
  // The wheel's videos played, one for each turn.
  const auto wheel = UserGroupManager::AdData().AdPlayRecords().ValueOr(
      std::string(ScrewScripts::SMADWheelRewardModel::RV_WHEELREWARD));
  measure.push_back(wheel ? wheel->PlayCount() : 0);
  // The level rush's boxes taken; its step is not counted, as a level left unfinished, by a kill too, ends the run.
  StorageLevelRushActivity* steps = ActivityLevelRushManager::Instance().LevelRushStorange();
  measure.push_back(steps ? std::ranges::count_if(steps->ClaimedData(), [](const auto& box) { return box.second; })
                          : 0);
  // The gift ladder's packs counted, which opens the next.
  GiftLadder& ladder = GiftLadder::Instance();
  measure.push_back(ladder.HasEntity() ? ladder.data().BuyIndex() : 0);
  // The care levels finished: one kept without its reward, or a reward without its level, is kept in part.
  measure.push_back(CareLevelsDone());
  // The home's pieces: one kept without its keys taken, or keys taken for none, is kept in part.
  measure.push_back(RoomPiecesOwned());
  // The calendar's days bought: one bought without its coins taken, or coins taken for none, is kept in part.
  measure.push_back(MissedDaysBought());
  // Purchases that grant no balance: the pass's gold, and no more ads.
  for (const PassTraits* pass : {&kBattlePass, &kBattleCatPass, &ScrewScripts::kScrewPass})
    measure.push_back(PassActivity::Of(*pass).BuyGoldPass() ? 1 : 0);
  // The 3D pass's gold, counted only for a season that runs: a late save's model is bound to its last season, bought
  // or not, until the way lists a new one.
  TripleMatchPass& tripleMatchPass = TripleMatchPass::Instance();
  const bool seasonRuns = tripleMatchPass.IsActivityOpened(false) || tripleMatchPass.IsActivityInReward(false);
  measure.push_back(seasonRuns && tripleMatchPass.IsBuy() ? 1 : 0);
  // The first-pay packs bought, which ends them.
  measure.push_back(StorageManager::GetStorage<StorageHome>()->FirstPayPackData().IsBuy() ? 1 : 0);
  measure.push_back(StorageManager::GetStorage<StorageSMHome>()->FirstPayPackData().IsBuy() ? 1 : 0);
  measure.push_back(StorageManager::GetStorage<StorageHome>()->ShopData().GotNoAds() ? 1 : 0);
  // What a 3D win brings: its level and its stars in the mode's chests.
  StorageActivity& tripleMatch = RcModel::StorageTMatch();
  measure.push_back(tripleMatch.LevelChestTM().TotalLevel());
  measure.push_back(tripleMatch.StarChestTM().TotalStars());
  return measure;
}

bool SavingWindowOpen() {
  return UIManager::HasInstance() &&
         UIManager::Instance().GetOpenedWindowByPath(UINameConst::UIPopupCannotSave) != nullptr;
}

// The window that says that the game cannot be saved is open while saves fail: the player has been told. The same
// window says so once saves work again, which tells of nothing lost.
bool ToldOfSaving() { return Preferences::SavesAreFailing() && SavingWindowOpen(); }

// The player reads that the game cannot be saved, which stays over the home from the start, and closes it.
void CloseTheSavingWindow(Driver& game) {
  constexpr double kOpensWithin = 2;
  if (!game.StepUntil(SavingWindowOpen, kOpensWithin)) return;
  game.Tap("UIPopupCannotSave/Root/ButtonOk", Driver::kPatience);
  game.WaitUntil("the window that says the game cannot be saved to close", [] { return !SavingWindowOpen(); });
}

bool RewardShown() {
  return UIManager::HasInstance() && UIManager::Instance().GetOpenedWindowByPath(UINameConst::UIReward) != nullptr;
}

// A reward's window, a chest's or a win's: the tile and screw games', the 3D game's or the care game's.
bool RewardOrWinShown(Driver& game) {
  return RewardShown() || game.Sees("UIGameVictory") || game.Sees("UISettlementSuccess") ||
         game.Sees("UIGameSuccess") || game.Sees("UIGameGetReward") || game.Sees("CommonGetRewardBox");
}

void SendMeasure(int out, std::string_view label, const Way& way) {
  SendToParent(out, fmt::format("{} {}", label, fmt::join(MeasureNow(way.timed), " ")));
}

// The way that this start plays, and its channel to the drive.
const Way* wayPlayed = nullptr;
int wayOut = -1;

void ReachTheLastStep() {
  if (!wayPlayed) return;
  SendMeasure(wayOut, "short", *wayPlayed);
  SendToParent(wayOut, "last-step");
}

// What a start is to do: play the way under a fault, or check what the last one left.
struct Part {
  // Hold comes up, waits for a line and quits, as a second copy of the game left open does; SetUp brings the saved
  // game to where the way can be done.
  enum class Role { Prepare, SetUp, Play, Hold, Check } role = Role::Play;
  std::string fault;
  // For a kill: at which of the way's moments, counted from its start.
  int killAt = 0;
  // The copy that plays waits for a line on this before it plays; the one that holds, before it quits.
  int waitOn = -1;
};

// The answers' faults wait for the way to be ready, where it has to be readied.
void SwitchOn(const Way& way, std::string_view fault, bool answers) {
  if (fault == "full") Faults::SetDisk(Faults::Disk::Full);
  if (fault == "read-only") Faults::SetDisk(Faults::Disk::ReadOnly);
  if (!answers) return;
  if (fault == "reply-lost") Faults::SetReply(Faults::Reply::Lost, std::string(way.route));
  if (fault == "cut-reply") Faults::SetReply(Faults::Reply::Cut, std::string(way.route));
  if (fault == "doubled") Faults::SetReply(Faults::Reply::Doubled, std::string(way.route));
}

// Flips a bit in the middle of the last save in the folder's store, as a failing disk might, leaving its check as it
// was; false where there is no save to spoil.
bool SpoilTheLastSave(const fs::path& folder) {
  sqlite3* store = nullptr;
  const auto closes = [](sqlite3* handle) { sqlite3_close(handle); };
  const bool opened = sqlite3_open((folder / "preferences.db").c_str(), &store) == SQLITE_OK;
  const std::unique_ptr<sqlite3, decltype(closes)> held(store, closes);
  if (!opened) return false;
  sqlite3_stmt* row = nullptr;
  sqlite3_prepare_v2(store, "SELECT value FROM preferences WHERE key = 'StorageData'", -1, &row, nullptr);
  std::string value;
  if (sqlite3_step(row) == SQLITE_ROW) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(row, 0));
    value.assign(bytes ? bytes : "", sqlite3_column_bytes(row, 0));
  }
  sqlite3_finalize(row);
  if (value.empty()) return false;
  value[value.size() / 2] ^= 0x10;
  sqlite3_prepare_v2(store, "UPDATE preferences SET value = ? WHERE key = 'StorageData'", -1, &row, nullptr);
  sqlite3_bind_blob(row, 1, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  const bool written = sqlite3_step(row) == SQLITE_DONE;
  sqlite3_finalize(row);
  return written;
}

void WaitForLine(int in) {
  char byte = 0;
  while (read(in, &byte, 1) == 1 && byte != '\n') {
  }
}

// Plays until the way has ended, taking the rewards shown, and a moment more.
void FinishTheWay(Driver& game, int out) {
  bool shown = false;
  const auto look = [&] {
    const bool won = game.Sees("UIGameVictory") || game.Sees("UISettlementSuccess") || game.Sees("UIGameSuccess");
    if ((RewardShown() || won) && !std::exchange(shown, true)) SendToParent(out, "shown");
  };
  game.StepUntil(
      [&] {
        look();
        if (RewardShown() && game.CanTap("CommonGetReward/Button")) game.Tap("CommonGetReward/Button");
        const bool paying = ShopModel::Instance().IsPaying() ||
                            (ScrewScripts::ShopModel::HasInstance() && ScrewScripts::ShopModel::Instance().IsPaying());
        return shown && !RewardShown() && !paying;
      },
      kWaySeconds);
  for (int frame = 0; frame < kSettleSeconds / Driver::kFrameSeconds; ++frame) {
    game.Step();
    look();
  }
}

// One start of the game, in a child process. The parent hears what it measured, a line each.
[[noreturn]] void Live(DriveOptions options, const Way& way, const Part& part, int out) {
  int status = 0;
  // The way's moments are counted from its start; the kill comes at the one chosen. Writes and answers come on other
  // threads than the game's, which alone looks at the screen.
  std::atomic<bool> counting = false, onScreen = false;
  std::atomic<int> moments = 0;
  try {
    const bool playing = part.role == Part::Role::Play;
    if (playing) SwitchOn(way, part.fault, /*answers=*/!way.ready);
    if (playing) {
      Faults::OnStep([&, out](Faults::Step step, std::string_view what) {
        if (!counting) return;
        const int moment = ++moments;
        const char* kind = step == Faults::Step::Saving ? "saving" : step == Faults::Step::Saved ? "saved" : "answer";
        // The path alone: the server's port changes from start to start.
        const size_t host = what.find("://");
        const size_t path = host == std::string_view::npos ? 0 : what.find('/', host + 3);
        const std::string_view where = what.substr(std::min(path, what.size()));
        SendToParent(out, fmt::format("moment {}{}{}{}", kind, where.empty() ? "" : " ", where,
                                      onScreen ? kOnScreen : std::string_view()));
        if (part.killAt == moment) raise(SIGKILL);
      });
    }
    const bool follows = !way.link.empty() && (playing || part.role == Part::Role::Check);
    if (follows) options.deepLink = way.link;
    // A link is followed on the way in, so that its moments count from the start.
    counting = playing && follows;
    Driver game(options);
    if (way.videos) DriveAds::WatchAllUnseen(game);
    if (way.arrive) way.arrive(game);
    // From the first frame: a save may fail, and the player be told, on the way in.
    if (playing) {
      game.AfterEachFrame([&game, &onScreen, &part, out, told = false]() mutable {
        onScreen = RewardOrWinShown(game);
        if (part.fault.empty() || told || !ToldOfSaving()) return;
        told = true;
        SendToParent(out, "told");
      });
    }
    // The start that finds its last save spoilt says so in the lobby, which the player reads.
    if (part.role == Part::Role::Check) {
      game.AfterEachFrame([out, told = false]() mutable {
        if (told || StorageManager::LostLocalSave() == StorageManager::LostSave::None) return;
        told = true;
        SendToParent(out, "damaged");
      });
    }
    game.EnterLobby();
    storeService.StandIn().answer = DesktopStore::Answer::Pay;
    switch (part.role) {
      case Part::Role::Prepare:
        // Not the tester's jump, which a player's build leaves undone; a saved game already past it is played as it is.
        if (LevelGroupSystem::Instance().GetCurLevelCountIdx() < kLateLevel)
          LevelGroupSystem::Instance().SetProgressTo(kLateLevel);
        game.WaitForTheSave();
        SendMeasure(out, "before", way);
        break;
      case Part::Role::SetUp:
        way.setUp(game);
        game.WaitForTheSave();
        SendMeasure(out, "before", way);
        break;
      case Part::Role::Play:
        SendToParent(out, "ready");
        if (part.waitOn >= 0) WaitForLine(part.waitOn);
        if (part.fault == "full" || part.fault == "read-only") CloseTheSavingWindow(game);
        if (way.ready) {
          way.ready(game);
          SwitchOn(way, part.fault, /*answers=*/true);
        }
        if (way.offered && !way.offered()) throw DriveError("nothing was offered to claim as the way began");
        counting = true;
        wayPlayed = &way;
        wayOut = out;
        way.play(game);
        FinishTheWay(game, out);
        counting = false;
        SendMeasure(out, "played", way);
        break;
      case Part::Role::Hold:
        SendToParent(out, "ready");
        WaitForLine(part.waitOn);
        break;
      case Part::Role::Check:
        if (way.kind == Kind::Purchase) {
          // Until the store and the game agree on every payment, or the store's next look for them has been.
          const int scans = IAPManager::Current()->PaymentScans();
          game.StepUntil([&] { return IAPManager::Current()->PaymentScans() > scans; },
                         IAPManager::checkPendingPurchaseInterval + 1);
          game.Wait(2);
        } else {
          game.Wait(2);
        }
        if (way.comeBack) way.comeBack(game);
        SendMeasure(out, "found", way);
        if (way.again) {
          way.again(game);
          FinishTheWay(game, out);
        }
        SendMeasure(out, "after", way);
        break;
    }
  } catch (const std::exception& error) {
    SendToParent(out, fmt::format("fault {}", error.what()));
    status = 1;
  }
  // Quits as a player does, with the save at the end.
  std::fflush(nullptr);
  Preferences::Close();
  _exit(status);
}

struct Heard {
  std::map<std::string, Measure> measures;
  std::vector<std::string> moments;
  std::vector<std::string> faults;
  bool shown = false, told = false, ready = false, killed = false, damaged = false, lastStep = false;
  int exitStatus = 0;
};

class Child {
 public:
  Child(const DriveOptions& options, const Way& way, const Part& part, const fs::path& log) {
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0) throw DriveError("cannot make a pipe");
    std::fflush(nullptr);
    _pid = fork();
    if (_pid < 0) throw DriveError("cannot start the game");
    if (_pid == 0) {
      close(channel[0]);
      const int logFile = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
      dup2(logFile, STDOUT_FILENO);
      dup2(logFile, STDERR_FILENO);
      Live(options, way, part, channel[1]);
    }
    close(channel[1]);
    _lines = fdopen(channel[0], "r");
  }

  ~Child() {
    if (_lines) fclose(_lines);
  }

  // Reads until the child says that line, or ends; true if it said it.
  bool ReadUntil(std::string_view until = {}) {
    char* text = nullptr;
    size_t capacity = 0;
    bool said = false;
    while (!said && getline(&text, &capacity, _lines) > 0) {
      std::istringstream words{std::string(text)};
      std::string kind;
      words >> kind;
      said = !until.empty() && kind == until;
      if (kind == "ready") {
        heard.ready = true;
      } else if (kind == "shown") {
        heard.shown = true;
      } else if (kind == "told") {
        heard.told = true;
      } else if (kind == "damaged") {
        heard.damaged = true;
      } else if (kind == "last-step") {
        heard.lastStep = true;
      } else if (kind == "moment") {
        heard.moments.emplace_back(Strings::Trim(std::string_view(text).substr(kind.size())));
      } else if (kind == "fault") {
        heard.faults.emplace_back(Strings::Trim(std::string_view(text).substr(kind.size())));
      } else {
        Measure& measure = heard.measures[kind];
        for (int64_t value = 0; words >> value;) measure.push_back(value);
      }
    }
    free(text);
    return said;
  }

  Heard& Wait() {
    ReadUntil();
    int status = 0;
    waitpid(_pid, &status, 0);
    heard.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    heard.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (WIFSIGNALED(status) && !heard.killed)
      heard.faults.push_back(fmt::format("died of signal {}", WTERMSIG(status)));
    return heard;
  }

  pid_t Pid() const { return _pid; }

  Heard heard;

 private:
  pid_t _pid = -1;
  FILE* _lines = nullptr;
};

// How many times `found` holds the way's grant over `before`: -1 where it is no whole number of them.
int GrantsIn(const Measure& before, const Measure& found, const Measure& once) {
  std::optional<int> grants;
  for (size_t i = kFirstGoods; i < once.size() && i < found.size(); ++i) {
    const int64_t unit = once[i] - before[i], gained = found[i] - before[i];
    if (unit == 0) continue;
    if (gained % unit != 0 || (grants && *grants != gained / unit)) return -1;
    grants = static_cast<int>(gained / unit);
  }
  return grants.value_or(0);
}

struct Case {
  std::string fault;
  int killAt = 0;
  std::string moment;
};

class Runner {
 public:
  Runner(const DriveOptions& options, std::ostream* log) : _options(options), _log(log) {}

  FaultReport Run(const std::vector<const Way*>& ways, const std::vector<std::string>& faults, const fs::path& from) {
    const fs::path base = _options.data / "base";
    {
      fs::remove_all(base);
      fs::create_directories(base);
      if (!from.empty()) fs::copy(from, base, fs::copy_options::recursive);
      Child prepare(WithData(base), kWays[0], {.role = Part::Role::Prepare}, base / "drive.log");
      const Heard& heard = prepare.Wait();
      if (!heard.measures.contains("before") || !heard.faults.empty())
        throw DriveError("the saved game to play on could not be made: " + Strings::Join(heard.faults, "; "));
      _baseBefore = heard.measures.at("before");
    }
    // A way's own copy of the saved game goes once its faults are played, or as soon as it cannot be played.
    const auto dropTheWaysCopy = [&] {
      if (!_base.empty() && _base != _options.data / "base") fs::remove_all(_base);
    };
    for (const Way* way : ways) {
      dropTheWaysCopy();
      if (!SetUp(*way)) continue;
      // Played once with no fault, for what it grants and the moments at which it may be cut short.
      _once.clear();
      _shortOfTheLast.clear();
      const Outcome clean = Play(*way, {});
      if (!clean.problems.empty()) {
        Line(*way, "no fault", clean.problems);
        continue;
      }
      _once = clean.found.at("after");
      _shortOfTheLast = clean.shortOfTheLast;
      const bool charged = _once[kCharged] == _before[kCharged] + 1 && _once[kBooked] == _before[kBooked] + 1;
      const bool won = _once[kLevel] == _before[kLevel] + 1;
      if (!std::equal(_once.begin() + kFirstGoods, _once.end(), _before.begin() + kFirstGoods) &&
          (way->kind != Kind::Purchase || charged) && (way->kind != Kind::Win || won)) {
        Line(*way, "no fault", {});
      } else {
        Line(*way, "no fault",
             {fmt::format("it granted nothing, or was not charged or won once: [{}] after [{}]", fmt::join(_once, " "),
                          fmt::join(_before, " "))});
        continue;
      }
      for (const std::string& fault : faults) {
        if (fault != "kill") {
          const Outcome outcome = Play(*way, {.fault = fault});
          Line(*way, fault, outcome.problems, outcome.note);
          continue;
        }
        for (const int at : KillMoments(clean.moments)) {
          const Outcome killed = Play(*way, {.fault = fault, .killAt = at});
          Line(*way,
               fmt::format("kill at {} ({}){}", at, clean.moments[at - 1],
                           killed.killMissed ? ", which did not come this time" : ""),
               killed.problems, killed.note);
        }
      }
    }
    dropTheWaysCopy();
    fs::remove_all(_options.data / "base");
    return std::move(_report);
  }

 private:
  struct Outcome {
    std::map<std::string, Measure> found;
    std::vector<std::string> moments;
    std::vector<std::string> problems;
    // What the way had granted as it came to its last step, where it has one.
    Measure shortOfTheLast;
    // Said of a way granted rightly in a way of its own.
    std::string note;
    bool killMissed = false;
  };

  // The way's own copy of the saved game where it has to be brought to where it can be done; the shared one otherwise.
  bool SetUp(const Way& way) {
    _base = _options.data / "base";
    _before = _baseBefore;
    if (!way.setUp) return true;
    _base = _options.data / fmt::format("base-{}", ++_cases);
    fs::remove_all(_base);
    fs::copy(_options.data / "base", _base, fs::copy_options::recursive);
    Child setUp(WithData(_base), way, {.role = Part::Role::SetUp}, _base / "drive.log");
    const Heard& heard = setUp.Wait();
    if (!heard.measures.contains("before") || !heard.faults.empty()) {
      Line(way, "no fault",
           {"the saved game could not be brought to where the way can be done: " + Strings::Join(heard.faults, "; ")});
      return false;
    }
    _before = heard.measures.at("before");
    return true;
  }

  DriveOptions WithData(const fs::path& folder) const {
    DriveOptions options = _options;
    options.data = folder;
    return options;
  }

  Outcome Play(const Way& way, Case fault) {
    const fs::path folder = _options.data / fmt::format("case-{}", ++_cases);
    fs::remove_all(folder);
    fs::copy(_base, folder, fs::copy_options::recursive);
    const fs::path log = folder / "drive.log";
    Outcome outcome;
    Heard played;
    if (fault.fault == "second-copy") {
      played = PlayTwoCopies(way, folder, log, outcome.problems);
    } else {
      Child child(WithData(folder), way, {.fault = fault.fault, .killAt = fault.killAt}, log);
      played = child.Wait();
      // Writes in the background make a way's moments differ a little from run to run: it was played whole.
      outcome.killMissed = fault.killAt > 0 && !played.killed;
      if (fault.killAt == 0 && played.exitStatus != 0)
        outcome.problems.push_back(fmt::format("the game exited with status {}", played.exitStatus));
      if (fault.fault == "flipped" && !SpoilTheLastSave(folder)) outcome.problems.push_back("no save to spoil");
    }
    for (const std::string& problem : played.faults) outcome.problems.push_back("while playing: " + problem);
    outcome.moments = played.moments;
    if (played.measures.contains("short")) outcome.shortOfTheLast = played.measures.at("short");

    Child check(WithData(folder), way, {.role = Part::Role::Check}, log);
    const Heard& checked = check.Wait();
    for (const std::string& problem : checked.faults) outcome.problems.push_back("at the next start: " + problem);
    outcome.found = checked.measures;
    if (!checked.measures.contains("found") || !checked.measures.contains("after")) {
      outcome.problems.push_back("the next start did not get so far; its log is " + log.string());
    } else if (!_once.empty()) {
      Judge(way, fault.fault, played, checked, outcome.problems, outcome.note);
    }
    // A case that found something keeps its logs and its save; the content's caches go with the rest.
    if (outcome.problems.empty()) {
      fs::remove_all(folder);
    } else {
      for (const char* cache : {"DownLoad", "ImageCache"}) fs::remove_all(folder / cache);
    }
    return outcome;
  }

  // The first copy comes up and waits; the second comes up on the same folder, or is refused; the first plays the way
  // and quits; then the second quits.
  Heard PlayTwoCopies(const Way& way, const fs::path& folder, const fs::path& log, std::vector<std::string>& problems) {
    int goFirst[2], goSecond[2];
    if (pipe(goFirst) != 0 || pipe(goSecond) != 0) throw DriveError("cannot make a pipe");
    Child first(WithData(folder), way, {.fault = "second-copy", .waitOn = goFirst[0]}, log);
    close(goFirst[0]);
    if (!first.ReadUntil("ready")) {
      problems.push_back("the first copy did not come up");
      close(goFirst[1]);
      close(goSecond[0]);
      close(goSecond[1]);
      return first.Wait();
    }
    const fs::path secondLog = folder / "second.log";
    // The first copy is held still while the second comes up or is refused: a save that it had under way as it said
    // that it was ready would otherwise be taken for the second's.
    auto watch =
        std::make_optional<FolderWatch>(folder, first.Pid(), std::vector<std::string>{"drive.log", "second.log"});
    Child second(WithData(folder), way, {.role = Part::Role::Hold, .waitOn = goSecond[0]}, secondLog);
    close(goSecond[0]);
    const bool secondUp = second.ReadUntil("ready");
    if (!secondUp) {
      // Refused: it is to have named the folder and left it as the first copy holds it.
      second.Wait();
      const std::string said = Files::TryRead(secondLog).value_or("");
      if (said.find(folder.string()) == std::string::npos)
        problems.push_back("the second copy stopped without naming the folder");
      const std::vector<std::string> changed = watch->Changed();
      if (!changed.empty())
        problems.push_back(fmt::format("the second copy, refused, changed {}", fmt::join(changed, ", ")));
    }
    watch.reset();
    if (write(goFirst[1], "\n", 1) != 1) problems.push_back("the first copy could not be told to play");
    close(goFirst[1]);
    Heard heard = first.Wait();
    if (secondUp) {
      if (write(goSecond[1], "\n", 1) != 1) problems.push_back("the second copy could not be told to quit");
    }
    close(goSecond[1]);
    if (secondUp) {
      const Heard& secondHeard = second.Wait();
      if (secondHeard.exitStatus != 0)
        problems.push_back(fmt::format("the second copy exited with status {}", secondHeard.exitStatus));
    }
    return heard;
  }

  void Judge(const Way& way, std::string_view fault, const Heard& played, const Heard& checked,
             std::vector<std::string>& problems, std::string& note) const {
    const Measure& found = checked.measures.at("found");
    const Measure& after = checked.measures.at("after");
    // A game killed before the way's last step, or after it but before what that step gives was kept (a video cut
    // short, or its reward's save), is judged by what the way had granted up to there.
    const bool shortOfTheLast =
        !_shortOfTheLast.empty() && played.killed && (!played.lastStep || GrantsIn(_before, after, _once) != 1);
    const Measure& once = shortOfTheLast ? _shortOfTheLast : _once;
    if (shortOfTheLast) {
      note = played.lastStep ? "granted once up to the last step, whose own reward the kill came before"
                             : "granted once up to the last step, which the kill came before";
    }
    const int atStart = GrantsIn(_before, found, once);
    const int grants = GrantsIn(_before, after, once);
    // What is claimed again at the next start may have been kept in part until then.
    if (grants < 0 || (atStart < 0 && !way.again)) {
      problems.push_back(fmt::format("granted in part: [{}] where once is [{}] over [{}]", fmt::join(after, " "),
                                     fmt::join(once, " "), fmt::join(_before, " ")));
      return;
    }
    const int64_t charged = after[kCharged] - _before[kCharged];
    const int64_t booked = after[kBooked] - _before[kBooked];
    const int64_t levels = after[kLevel] - _before[kLevel];
    switch (way.kind) {
      case Kind::Purchase:
        if (grants < charged) problems.push_back(fmt::format("{} charged, {} granted: lost", charged, grants));
        if (grants > charged) problems.push_back(fmt::format("{} charged, {} granted: double", charged, grants));
        if (booked != charged) problems.push_back(fmt::format("{} charged, {} booked", charged, booked));
        break;
      case Kind::Claim:
        if (charged != 0) problems.push_back(fmt::format("{} charged for a claim", charged));
        if (grants == 0) problems.push_back("claimed, never granted: lost");
        if (grants > 1) problems.push_back(fmt::format("granted {} times: double", grants));
        break;
      case Kind::Spend:
        if (grants > 1) problems.push_back(fmt::format("taken {} times: double", grants));
        break;
      case Kind::Win:
        if (grants > 1) problems.push_back(fmt::format("granted {} times: double", grants));
        if ((grants == 1) != (levels > 0))
          problems.push_back(fmt::format("{} levels counted won, {} rewards granted", levels, grants));
        break;
    }
    // A spoilt save is told of at the next start, with the time that the game comes back from.
    const bool told = fault == "flipped" ? checked.damaged : played.told;
    if (played.shown && !told && atStart == 0) {
      // Not kept, and nothing taken for it: the next start offers it again and it is claimed once, or the player
      // keeps what would have paid for it. A video watched is not given back.
      if (!way.videos && way.kind == Kind::Claim && way.again && grants == 1) {
        note = "granted once, claimed again at the next start: shown, then not kept by the kill";
      } else if (!way.videos && way.kind == Kind::Spend && grants == 0) {
        note = "neither taken nor given: shown, then undone by the kill with what paid for it, and offered again";
      } else {
        problems.push_back("shown as kept, gone after a restart, and the player was not told");
      }
    }
    if (fault == "flipped" && !checked.damaged) problems.push_back("the spoilt save was not told of");
  }

  void Line(const Way& way, std::string_view fault, const std::vector<std::string>& problems,
            std::string_view note = {}) {
    const std::string line = fmt::format("{}, {}: {}", way.name, fault,
                                         !problems.empty() ? Strings::Join(problems, "; ")
                                         : note.empty()    ? "granted once"
                                                           : note);
    _report.lines.push_back(line);
    if (!problems.empty()) _report.faults.push_back(line);
    if (_log) *_log << line << std::endl;
  }

  DriveOptions _options;
  std::ostream* _log;
  Measure _baseBefore, _before, _once, _shortOfTheLast;
  fs::path _base;
  int _cases = 0;
  FaultReport _report;
};

}  // namespace

std::vector<int> KillMoments(const std::vector<std::string>& moments) {
  std::vector<int> chosen;
  const auto choose = [&](size_t index) {
    if (index < moments.size() && std::ranges::find(chosen, index + 1) == chosen.end())
      chosen.push_back(static_cast<int>(index + 1));
  };
  if (moments.size() <= kMostKills) {
    for (size_t i = 0; i < moments.size(); ++i) choose(i);
    return chosen;
  }
  const auto saved = [&](size_t i) { return moments[i].starts_with("saved"); };
  const auto shown = [&](size_t i) { return moments[i].ends_with(kOnScreen); };
  choose(0);
  choose(moments.size() - 1);
  for (size_t i = 0; i < moments.size(); ++i) {
    if (shown(i)) {
      choose(i);
      if (i > 0 && !shown(i - 1)) {
        for (size_t j = i; j-- > 0;) {
          if (saved(j)) {
            choose(j);
            break;
          }
        }
      }
    }
    if (!moments[i].starts_with("answer")) continue;
    choose(i);
    for (size_t j = i + 1; j < moments.size(); ++j) {
      if (saved(j)) {
        choose(j);
        break;
      }
    }
  }
  // The rest at even steps over the moments not yet chosen. Steps over the whole way would fall on chosen ones, as
  // every other one where the writes come in pairs of saving and saved, and leave the way short of its kills.
  std::vector<size_t> rest;
  for (size_t i = 0; i < moments.size(); ++i) {
    if (std::ranges::find(chosen, static_cast<int>(i + 1)) == chosen.end()) rest.push_back(i);
  }
  const size_t more = std::min(rest.size(), kMostKills - std::min(kMostKills, chosen.size()));
  for (size_t k = 0; k < more; ++k) choose(rest[(2 * k + 1) * rest.size() / (2 * more)]);
  std::ranges::sort(chosen);
  return chosen;
}

std::vector<std::string_view> FaultWayNames() {
  std::vector<std::string_view> names;
  for (const Way& way : kWays) names.push_back(way.name);
  return names;
}

FaultReport PlayUnderFaults(const DriveOptions& options, const std::vector<std::string>& ways,
                            const std::vector<std::string>& faults, std::ostream* log, const fs::path& from) {
  std::vector<const Way*> chosen;
  for (const Way& way : kWays) {
    if (ways.empty() || std::ranges::find(ways, way.name) != ways.end()) chosen.push_back(&way);
  }
  for (const std::string& name : ways) {
    if (!WayNamed(name)) throw DriveError("no such way: " + name);
  }
  std::vector<std::string> faultsChosen = faults;
  if (faultsChosen.empty()) faultsChosen.assign(std::begin(kFaultNames), std::end(kFaultNames));
  for (const std::string& name : faultsChosen) {
    if (std::ranges::find(kFaultNames, name) == std::end(kFaultNames)) throw DriveError("no such fault: " + name);
  }
  return Runner(options, log).Run(chosen, faultsChosen, from);
}

}  // namespace velmora
