/*
 * Joins the program's modules by calling their register functions one after another, in blocks
 * that run from the engine through the base and the game's systems to the features. It does this
 * at most once per process. PrepareGame calls it before applying the launch options, and
 * LaunchGame opens the store later still, so a registration made here can count neither on the
 * tester or server settings nor on saved data.
 */
#include "main/wiring.h"

#include <utility>

#include "account/register.h"
#include "app/start/register.h"
#include "assets/check/asset_check.h"
#include "assets/resources_manager.h"
#include "configs/register.h"
#include "economy/register.h"
#include "engine/register.h"
#include "framework/core/debug_util.h"
#include "framework/register.h"
#include "game/tile/board/register.h"
#include "game/tile/progress/register.h"
#include "game/tile/screens/register.h"
#include "home/downloads/room_download_windows.h"
#include "home/lobby/window/register.h"
#include "home/rooms/effects/register.h"
#include "home/rooms/register.h"
#include "liveops/airshiprace/register.h"
#include "liveops/battle_pass/register.h"
#include "liveops/bullseye/register.h"
#include "liveops/collectroom/register.h"
#include "liveops/core/register.h"
#include "liveops/daily/register.h"
#include "liveops/dailychallengenew/register.h"
#include "liveops/dungeon/register.h"
#include "liveops/endless/register.h"
#include "liveops/firstpaypack/register.h"
#include "liveops/golfvs/register.h"
#include "liveops/levelrush/register.h"
#include "liveops/mushroom/register.h"
#include "liveops/rank/register.h"
#include "liveops/sandytreasure/register.h"
#include "liveops/streak/register.h"
#include "liveops/threegiftpack/register.h"
#include "liveops/trophyrank/register.h"
#include "liveops/winstreak/register.h"
#include "modes/asmr/register.h"
#include "modes/screw/activities/adwheel/sm_ad_wheel_reward_model.h"
#include "modes/screw/activities/circusgift/sm_circus_gift.h"
#include "modes/screw/activities/contests_register.h"
#include "modes/screw/activities/dailysign/daily_sign_model.h"
#include "modes/screw/activities/firstpaypack/sm_first_pay_pack.h"
#include "modes/screw/activities/helper/sm_activity_helper.h"
#include "modes/screw/activities/sandytreasure/sm_sandy_treasure.h"
#include "modes/screw/activities/threegiftpack/sm_three_gift_pack.h"
#include "modes/screw/register.h"
#include "modes/screw/screens/register.h"
#include "modes/triplematch/activities/register.h"
#include "modes/triplematch/look/item_look.h"
#include "modes/triplematch/meta/register.h"
#include "modes/triplematch/register.h"
#include "modes/triplematch/screens/register.h"
#include "network/analytics/register.h"
#include "network/register.h"
#include "sdk/register.h"
#include "services/register.h"
#include "shop/register.h"
#include "ui/interface.h"
#ifdef VELMORA_DEV
#include "debug/register.h"
#endif

namespace velmora {

void WireGame() {
  static bool wired = false;
  // The exchange sets the flag and returns its old value: the first call gets false and goes on, a
  // second gets true and leaves. As the flag is set before the work, a call made from inside a
  // registration returns at once too.
  if (std::exchange(wired, true)) return;

  // Engine
  RegisterEngine();

  // Base
  RegisterFramework();
  RegisterNetwork();
  RegisterAssets();
  RegisterAssetCheck();
  // Needed even when the game cannot start yet: the window that reports a held folder or an
  // unusable store comes up with this wiring done but no scene loaded.
  RegisterUi();
  RegisterConfigs();
  RegisterAnalytics();
  RegisterServices();

  // Game
  RegisterApp();
  RegisterAccount();
  RegisterTileProgress();
  RegisterTileScreens();
  RegisterBoard();
  RegisterLiveOpsCore();
  RegisterEconomy();
  RegisterShop();
  RegisterSdk();
  RegisterRooms();
  RegisterRoomEffects();
  RegisterLobby();
  RegisterRoomDownloadWindows();

  // Features
  RegisterItemLook();
  RegisterScrew();
  RegisterScrewScreens();
  ScrewScripts::RegisterScrewContests();
  RegisterTripleMatch();
  RegisterAsmr();
  RegisterTripleMatchScreens();
  RegisterTripleMatchMeta();
  RegisterTripleMatchActivities();
  RegisterThreeGiftPacks();
  RegisterDungeons();
  RegisterCollectRoom();
  RegisterDailyChallengeNew();
  RegisterFirstPayPack();
  RegisterTrophyRank();
  RegisterBullsEye();
  RegisterRank();
  RegisterEndlessOffers();
  RegisterBattlePasses();
  RegisterDaily();
  RegisterWinStreak();
  RegisterGolfVs();
  RegisterAirshipRace();
  RegisterStreakLadders();
  RegisterLevelRush();
  RegisterMushroom();
  RegisterSandyTreasure();
  // The screw mode's own activities, in their own namespace. The similarly named calls above, such
  // as RegisterThreeGiftPacks, RegisterFirstPayPack and RegisterSandyTreasure, are different
  // functions and do not replace these, so both sets have to stay.
  ScrewScripts::RegisterSMActivityHelper();
  ScrewScripts::RegisterSMThreeGiftPack();
  ScrewScripts::RegisterSMSandyTreasure();
  ScrewScripts::RegisterSMCircusGift();
  ScrewScripts::RegisterSMFirstPayPack();
  ScrewScripts::RegisterScrewDailySign();
  ScrewScripts::RegisterSMADWheelReward();
#ifdef VELMORA_DEV
  // Inert until a tester's start enables the tools.
  RegisterDebug();
#endif
}

}  // namespace velmora
