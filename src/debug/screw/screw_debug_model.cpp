/*
 * Builds the tabs of the screw debug panel and the entries behind them, each entry being a title
 * with a callback that receives the texts of two input fields. GetAllCfg puts this file's own
 * lists and those offered by the board, the pack and the activities into one row, numbering the
 * tabs as it goes. The callbacks act when pressed: they change saves, the wallet or the item
 * model, or send events that the running game answers. Entries that take a number parse it before
 * they change anything, so a bad text leaves the state as it was.
 */
#include "debug/screw/screw_debug_model.h"

#include "debug/commands/debug_cmd_execute.h"
#include "economy/items/item_model.h"
#include "economy/wallet/user_data.h"
#include "engine/core/numbers.h"
#include "engine/data/preferences.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/utils/time_utils.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/firstpaypack/first_pay_pack_config.h"
#include "modes/screw/activities/circusgift/sm_circus_gift.h"
#include "modes/screw/activities/duel/screw_duel.h"
#include "modes/screw/activities/sandytreasure/sm_sandy_treasure.h"
#include "modes/screw/activities/threegiftpack/sm_three_gift_pack.h"
#include "modes/screw/activities/trophy/screw_trophy.h"
#include "modes/screw/activities/weekly/weekly_challenge.h"
#include "modes/screw/core/energy/screw_energy_model.h"
#include "modes/screw/core/level/screw_match_data.h"
#include "modes/screw/core/utils/client_utils.h"
#include "modes/triplematch/core/events.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "network/analytics/game_bi_manager.h"
#include "network/server_time.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_screw_match.h"
#include "storage/records/storage_sm_home.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora::ScrewScripts {
namespace {

using Texts = const std::string&;

// The number in the first field; a text that is no number throws and the entry stops there.
int Number(Texts text) { return Numbers::ParseInt(text); }

void CloseDebugWindow() { UIManager::Instance().CloseWindow(SMUINameConst::UITMatchDebugUI); }

// The reason carries the resource's number beside the debug cause, so a change of SMCoin is
// reported with 2001.
ItemChangeReasonArgs DebugReason(ResourceId id) {
  return {ItemChangeReason::SmitemChangeReasonDebug, static_cast<int>(id)};
}

// AddToWallet changes a count by an amount, while SetInWallet replaces it, which is how the
// clearing entries reach zero whatever was held before. Both attach the debug reason.
void AddToWallet(ResourceId id, int count) { UserData::Instance().AddRes(id, count, DebugReason(id)); }
void SetInWallet(ResourceId id, int count) { UserData::Instance().SetRes(id, count, DebugReason(id)); }

// The item model and the triple-match storage are addressed by plain numbers, so the two ids are
// converted once here, to 50001 and 50002.
constexpr int kTMCash = static_cast<int>(ResourceId::TMCash);
constexpr int kTMTicket = static_cast<int>(ResourceId::TMTicket);

// The pack's entries are rebuilt as DebugCfg, title and callback one by one, so that they fit the
// same tab structure as the other lists.
std::vector<DebugCfg> FirstPayPackEntries() {
  std::vector<DebugCfg> entries;
  for (auto& entry : FirstPayPackConfigHandle::Instance().GetDebugCfg()) {
    entries.push_back({std::move(entry.TitleStr), std::move(entry.ClickCallBack)});
  }
  return entries;
}

}  // namespace

// Fills Cfg on the first call and keeps that list on later ones. GetCfg, in contrast, builds the
// tabs anew each time and so follows a board that has come or gone since.
void DebugModel::Init() {
  if (!Cfg) Cfg = GetCfg();
}

std::vector<DebugTabCfg> DebugModel::GetAllCfg() const {
  std::vector<DebugTabCfg> tabs;
  // The index is the size of the list before the tab is added, so Idx equals the tab's position:
  // Screw gets 0, Tile 1, TM 2 and Time 3. The panel finds tabs by that position, so tabs should
  // be added through this helper.
  const auto add = [&tabs](std::string title, std::vector<DebugCfg> entries) {
    tabs.push_back({.TitleStr = std::move(title), .Cfg = std::move(entries), .Idx = static_cast<int>(tabs.size())});
  };
  add("Screw", GetConfigScrew());
  add("Tile", GetConfigTile());
  add("TM", GetConfigTM());
  add("Time", GetTimeOffsetDebugCfg());
  // The board offers entries only while it exists. Without it the tab is left out and the
  // following ones move up: FirstPay has index 5 with a board and 4 without.
  if (ScrewMatchGameManager* board = ScrewMatchGameManager::Instance()) add("Board", board->GetDebugCfg());
  add("FirstPay", FirstPayPackEntries());
  add("Trophy", SMActivityTrophyRankManager::Instance().GetDebugCfg());
  add("Duel", SMActivityGolfVSManager::Instance().GetDebugCfg());
  add("Weekly", WeeklyChallengeModel::Instance().GetDebugCfg());
  add("Circus", SMActivityCircusGiftManager::Instance().GetDebugCfg());
  add("Sandy", SMActivitySandyTreasureManager::GetDebugCfg());
  add("ThreeGift", SMActivityThreeGiftPackManager::GetDebugCfg());
  return tabs;
}

std::vector<DebugCfg> DebugModel::GetTimeOffsetDebugCfg() {
  // The game's clocks take no offset from here: both entries leave the time as it is.
  return {{"设置时间偏移", [](Texts, Texts) {}}, {"还原时间偏移", [](Texts, Texts) {}}};
}

// These callbacks capture nothing and look up storage and managers when pressed, so the list may
// be kept without holding on to anything of the moment it was built.
std::vector<DebugCfg> DebugModel::GetConfigScrew() {
  return {
      {"跳关",
       [](Texts first, Texts) {
         // Parsing comes first: a text that is no number throws here, before the level is saved or
         // the window closed. The level is stored before the event goes out, so a listener that
         // reads the storage finds the new one.
         const int level = Number(first);
         StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(level);
         CloseDebugWindow();
         EventDispatcher::Instance().DispatchEvent(EventEnum::OnLevelIndexChange);
       }},
      {"加道具-加孔", [](Texts, Texts) { AddToWallet(ResourceId::AddEmptyHole, 1); }},
      {"加道具-锤子", [](Texts, Texts) { AddToWallet(ResourceId::Hammer, 1); }},
      {"加道具-加槽", [](Texts, Texts) { AddToWallet(ResourceId::AddCanPlaceScrewBox, 1); }},
      {"本关直接胜利",
       [](Texts, Texts) {
         SendScrewEvent(ScrewMatchEventConst::GameWin);
         CloseDebugWindow();
       }},
      {"清除存档",
       [](Texts, Texts) {
         // Both stores are wiped before the app is told to quit. Quitting has to come last, since
         // the steps after it could not be relied on to run.
         DebugCmdExecute::ClearStorage();
         Preferences::DeleteAll();
         DebugCmdExecute::QuitApp();
       }},
      {"加99999金币", [](Texts, Texts) { AddToWallet(ResourceId::SMCoin, 99999); }},
      {"清空金币", [](Texts, Texts) { SetInWallet(ResourceId::SMCoin, 0); }},
      {"加满体力", [](Texts, Texts) { AddToWallet(ResourceId::SMEnergy, EnergyModel::Instance().MaxEnergy()); }},
      {"减到1体力",
       [](Texts, Texts) {
         // Writes the home record directly instead of going through the wallet. The end of
         // unlimited energy is reset as well, so that the single point left is what counts.
         StorageSMHome& home = *StorageManager::GetStorage<StorageSMHome>();
         home.SetUnlimitEnergyEndUTCTimeInSeconds(0);
         home.SetEnergy(1);
       }},
      {"震动", [](Texts first, Texts) { ClientUtils::Vibrate(static_cast<HapticTypes>(Number(first))); }},
      {"清空道具",
       [](Texts, Texts) {
         // Covers the same three boosters that the adding entries above hand out one at a time; a
         // new booster entry needs its id here too.
         for (const ResourceId id : {ResourceId::AddEmptyHole, ResourceId::Hammer, ResourceId::AddCanPlaceScrewBox}) {
           SetInWallet(id, 0);
         }
       }},
      {"MoreGame分组(0:A 1:B)",
       [](Texts first, Texts) {
         // The first field is stored as typed, without passing through Number, because the test's
         // group is kept as text.
         StorageManager::GetStorage<StorageCommon>()->Abtests().Set("MoreGamesABtest", first);
       }},
  };
}

std::vector<DebugCfg> DebugModel::GetConfigTile() {
  return {
      {"跳关",
       [](Texts first, Texts) {
         LevelGroupSystem::Instance().DebugJumpLevel(Number(first));
         CloseDebugWindow();
       }},
      {"胜利",
       [](Texts, Texts) {
         LevelDataModel& level = LevelDataModel::Instance();
         // Without a running level there is nothing to win and the press just closes the window.
         // With one, the board's golden count is copied into the level's record before
         // GameVictory, so that the victory is settled with what was collected so far.
         if (level.LevelRuntime) {
           if (M3GameManager::HasInstance()) {
             level.LevelRuntime->CollectGoldenCount = M3GameManager::Instance().GoldenCount;
           }
           level.GameVictory(/*force=*/false);
         }
         CloseDebugWindow();
       }},
  };
}

std::vector<DebugCfg> DebugModel::GetConfigTM() {
  // The callbacks outlive this function, yet capturing `items` by reference is sound: it is itself
  // a reference, so they refer to the model and not to a local variable. The model must live as
  // long as the entries do.
  ItemModel& items = ItemModel::Instance();
  return {
      {"当前关卡直接胜利",
       [](Texts, Texts) { EventDispatcher::Instance().DispatchEvent(TMatchEvents::kTargetFinish); }},
      {"添加TM钞票", [&items](Texts first, Texts) { items.PayAndGet(kTMCash, Number(first), {}, true); }},
      // Adding a negative amount is refused, so the whole count is spent.
      {"TM钞票清0", [&items](Texts, Texts) { items.Cost(kTMCash, items.GetNum(kTMCash), {}, true); }},
      {"添加门票", [&items](Texts first, Texts) { items.PayAndGet(kTMTicket, Number(first), {}, true); }},
      {"清空门票(体力)",
       [](Texts, Texts) {
         // Edits the stored ticket record in place. Either no entry under 50002 or an entry with
         // an empty handle ends the press here, and no record is created.
         const auto ticket = RcModel::StorageTMatch().Items().TryGetValue(kTMTicket);
         if (!ticket || !*ticket) return;
         (*ticket)->SetTimestamp(TimeUtils::ServerLocalSeconds());
         (*ticket)->SetCount(0);
       }},
      {"设置关卡ID", [](Texts first, Texts) { RcModel::StorageTMatch().SetMainLevel(Number(first)); }},
  };
}

}  // namespace velmora::ScrewScripts
