/*
 * Fills the general, room, level, A/B test and account sections of the debug panel, and finishes a
 * room's nodes on request. Each Add method registers controls whose lambdas run later, when a
 * control is used, and act on the game's singletons and stored records. Values that belong to the
 * game are read and written in place through getters and setters, while plain inputs such as a
 * level id sit in members of CheatOptions until a button uses them. A few actions quit the app or
 * go back to the login after changing data.
 */
#include <fmt/format.h>

#include <memory>

#include "account/email/email_model.h"
#include "account/progress/conflict_windows.h"
#include "app/ports.h"
#include "app/scenes/scene_fsm.h"
#include "configs/m3_config_manager.h"
#include "debug/cheat_options.h"
#include "debug/commands/debug_cmd_execute.h"
#include "debug/tile_debug_tools.h"
#include "economy/energy/energy_model.h"
#include "economy/wallet/user_data.h"
#include "engine/data/preferences.h"
#include "framework/core/coroutine_manager.h"
#include "framework/core/debug_util.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/game_event_names.h"
#include "framework/events/game_events.h"
#include "framework/utils/utils.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "home/rooms/room.h"
#include "home/rooms/room_item.h"
#include "home/rooms/room_manager.h"
#include "home/rooms/room_node.h"
#include "home/rooms/room_time_line_manager.h"
#include "liveops/core/ab_test_manager.h"
#include "liveops/daily/golden/gold_collection_module.h"
#include "liveops/daily/videos/daily_rv_model.h"
#include "proto/profile.pb.h"
#include "sdk/ads/ad_sub_system.h"
#include "sdk/plugins/core/native_bridge.h"
#include "shop/offers/piggy_bank_model.h"
#include "shop/offers/start_pack_model.h"
#include "storage/records/home_records.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_m3_game.h"
#include "storage/records/tile_feature_records.h"
#include "storage/storage_manager.h"
#include "ui/dialogs/notice.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

// Home and Common fetch the storage again on each call, so the controls here keep no reference to
// it between uses.
StorageHome& Home() { return *StorageManager::GetStorage<StorageHome>(); }
StorageCommon& Common() { return *StorageManager::GetStorage<StorageCommon>(); }

void OpenHome(std::string_view path) { UIManager::Instance().OpenHomeWindow(path); }

// The switch has no default, so a value that matches none of the named stages falls out of it and
// is shown as its number.
std::string StageName(EmailAccount::EmEmailAccountStage stage) {
  using enum EmailAccount::EmEmailAccountStage;
  switch (stage) {
    case None: return "None";
    case Agree: return "Agree";
    case WaitInputCode: return "WaitInputCode";
    case Success: return "Success";
    case Rewarded: return "Rewarded";
  }
  return std::to_string(static_cast<int>(stage));
}

}  // namespace

void CheatOptions::AddGeneral() {
  // Makes an editable amount for one resource. After the write the amount is read back, so the
  // lobby gets what the wallet holds and not the number typed. `id` is copied into the lambdas
  // because they run after this call has ended.
  const auto wallet = [this](std::string_view member, std::string_view label, ResourceId id) {
    Integer(
        categoryUI, member, label, [id] { return UserData::Instance().GetRes(id); },
        [id](int count) {
          UserData::Instance().SetRes(id, count, {});
          // The lobby's bar counts what flies in, so it is told.
          lobby->InitMoney(id, UserData::Instance().GetRes(id));
        });
  };

  Button(categoryUI, "CloseDebugDisplay", "关闭全部Debug界面显示", [] {
    if (TileDebugTools::Instance()) TileDebugTools::Instance()->CloseDebugDisplay();
  });
  Button(categoryUI, "CloseDebug", "关闭", HideDebugPanel);
  // Opens the choice between saves without fetching one: the profile given to the window is built
  // from the JSON of the present save. If the window is not of the expected class, As gives
  // nothing and no data is set.
  Button(categoryUI, "TestSeleclStorage", "测试选档", [] {
    HideDebugPanel();
    auto profile = std::make_shared<proto::Profile>();
    profile->set_json(StorageManager::Instance().ToJson());
    const auto window = UIManager::Instance().OpenHomeWindow(UINameConst::UIPopupChooseProgress);
    if (const auto chooser = window.As<UIPopupChooseProgressController>()) chooser->SetData(std::move(profile));
  });
  Button(categoryUI, "ClearStartPack", "清新手礼包", [] { StartPackModel::Instance().ClearStartPack(); });
  Button(categoryUI, "ClearPiggy", "清小猪", [] { PiggyBankModel::Instance().DebugResetPiggy(); });
  // Sets the energy to 1 and not to 0, so one unit is left.
  Button(categoryUI, "ClearEnergy", "清体力", [] { EnergyModel::Instance().SetEnergy(1); });
  Button(categoryUI, "ClearUnlimitedEnergy", "清无限体力时间",
         [] { EnergyModel::Instance().SetEnergyUnlimitedTimeDirectly(1); });
  // Storage and preferences are both emptied before the app is told to quit.
  Button(categoryUI, "DeleteAllStorage", "删档并退出", [] {
    DebugCmdExecute::ClearStorage();
    Preferences::DeleteAll();
    DebugCmdExecute::QuitApp();
  });
  Integer(
      categoryUI, "GoldCollection", "金块收集-增加金块", [] { return GoldCollectionModule::storageGolden().GoldNum(); },
      [](int count) {
        // The count is stored before the event goes out, so a listener that reads the record finds
        // the new number.
        GoldCollectionModule::storageGolden().SetGoldNum(count);
        EventDispatcher::Instance().DispatchEvent("UpdateGoldCollectionDebug");
      });
  Button(categoryUI, "ResetAd", "广告-重置", [] { Home().AdData().Clear(); });
  // The count, the config index and both times are zeroed before CollectionGold(0) runs, so the
  // module starts from an empty record.
  Button(categoryUI, "RestGoldCollection", "金块收集-重置", [] {
    StorageGolden& record = GoldCollectionModule::storageGolden();
    record.SetGoldNum(0);
    record.SetConfigIndex(0);
    record.SetStartTime(0);
    record.SetEndTime(0);
    GoldCollectionModule::Instance().CollectionGold(0);
  });
  // The window has no close button and locks the system's back, which leaves OK as the way on. OK
  // marks the client as not initialised before it goes back to the login.
  Button(categoryUI, "OpenForceServerWindow", "强制服务器档界面", [] {
    CommonUtils::OpenCommonConfirmWindow({
        .DescString =
            LocalizationManager::Instance().GetLocalizedString("&key.UI_profile_force_use_server_profile_desc"),
        .OKCallback =
            [] {
              SceneFsm::Instance().ClientInited = false;
              SceneFsm::Instance().BackToLogin();
              LocalizationManager::Instance().MatchLanguage();
            },
        .HasCloseButton = false,
        .IsLockSystemBack = true,
        .IsHighSortingOrder = true,
    });
    HideDebugPanel();
  });
  Integer(
      categoryUI, "SetRoomChapterGroup", "设置房间分组", [] { return Home().RoomChapterId(); },
      [](int id) { Home().SetRoomChapterId(id); });
  wallet("coin", "修改金币", ResourceId::Coin);
  wallet("key", "修改Key", ResourceId::Key);
  // This amount is held through RoomManager and not UserData, so the wallet helper does not fit.
  Integer(
      categoryUI, "CollectKey", "修改当前收藏Key", [] { return RoomManager::Instance().GetCurCollectRoomRes(); },
      [](int count) { RoomManager::Instance().SetCurCollectRoomRes(ResourceId::CollectKey, count, {}); });
  wallet("backProp", "修改回退", ResourceId::Back);
  wallet("shuffleProp", "修改洗牌", ResourceId::Shuffle);
  wallet("matchProp", "超级回退", ResourceId::SuperBack);
  // Makes a button that opens a lobby window. The lambda keeps `path` as a view and does not copy
  // the text, so the text has to outlive the button, as a constant does.
  const auto opens = [this](std::string_view member, std::string_view label, std::string_view path) {
    Button(categoryUI, member, label, [path] {
      HideDebugPanel();
      OpenHome(path);
    });
  };
  opens("ShowRate", "评论", UINameConst::UIPopupRateUs);
  opens("ShowLikeUs", "LikeUs", UINameConst::UIPopupLikeUs);
  opens("DailyBonus", "每日奖励", UINameConst::UIPopupDaily);
  Button(categoryUI, "ShowDailyRv", "DailyRv", [] {
    HideDebugPanel();
    UIManager::Instance().OpenWindow(UINameConst::UIDailyRV);
  });
  Button(categoryUI, "ResetDailyRv", "ResetDailyRv", [] {
    HideDebugPanel();
    DailyRVModel::Instance().DebugRefreshRVShopList();
  });
}

void CheatOptions::AddRooms() {
  Field(room, "RooNodeId", "房间节点ID", rooNodeId);
  Button(room, "ShowRoomNode", "显示房间节点", [this] { RoomManager::Instance().SetRoomNodeActive(rooNodeId, true); });
  Button(room, "HideRoomNode", "隐藏房间节点", [this] { RoomManager::Instance().SetRoomNodeActive(rooNodeId, false); });
  Button(room, "FinshRoomNodes", "完成当前房间所有装修", FinishRoomNodes);
  // Clears the three flags and the node records of the shown room. The room on screen is not
  // rebuilt here; the app quits instead. With no room shown, nothing is changed and the app keeps
  // running.
  Button(room, "RestRoomDecoracion", "重置房间挂点", [] {
    const Ref<Room> shown = RoomManager::Instance().CurrentInRoom();
    if (!shown) return;
    StorageRoom& record = *shown->Data().GetStorageRoom();
    record.SetIsClean(false);
    record.SetIsFinish(false);
    record.SetIsPlayAnim(false);
    record.RoomNodes().Clear();
    DebugCmdExecute::QuitApp();
  });
  Button(room, "PlayRoomAnim", "播放当前房间回顾", [] {
    RoomTimeLineManager::Instance().PlayRoomAnim(RoomManager::Instance().CurRoomId(), {});
    HideDebugPanel();
  });
}

// Finishes the nodes of the shown room that have no chosen style yet, then offers the next room.
// Nodes with a choice are skipped, so a second run does not replace what was picked.
void CheatOptions::FinishRoomNodes() {
  const Ref<Room> shown = RoomManager::Instance().CurrentInRoom();
  if (!shown) return;
  RoomData& data = shown->Data();
  for (const auto& row : data.GetRoomNodes()) {
    const auto existing = data.GetNodeStorage(row->id);
    // A record with an empty SelectId still counts as unfinished, so a node that has a record but
    // no style is handled too.
    if (existing && !existing->SelectId().empty()) continue;
    // A node without a record gets one, and a node without styles is finished with none chosen.
    const std::shared_ptr<StorageNode> record = data.StorageRoomNode(row->id);
    // The status is set before a style is looked for, so the node counts as received even if no
    // item is found below.
    record->SetStatus(static_cast<int>(RoomNodeStatus::Received));
    // A node marked isClear gets no style; the status alone finishes it.
    if (row->isClear) continue;
    const auto found = shown->AllNodesDic().find(row->id);
    // The map may lack the id or hold an empty reference for it, and in both cases there is no
    // list to choose from.
    if (found == shown->AllNodesDic().end() || !found->second) continue;
    const Ref<RoomNode>& node = found->second;
    const auto items = node->ItemListWithOutOld();
    // Takes the first item, so a list of A and B selects A; an empty list leaves the style unset.
    if (!items.empty() && items.front()) record->SetSelectId(items.front()->Id());
  }
  const int next = RoomManager::Instance().GetNextRoomChapter(shown->Id());
  // A chapter of 1 or more is passed on to the unlock window, while 0 or a negative result opens
  // nothing.
  if (next >= 1) UIManager::Instance().OpenHomeWindow(UINameConst::UIPopupUnlockRoom, {next});
}

void CheatOptions::AddLevels() {
  Field(Level, "LevelId", "LevelId", levelId);
  Field(Level, "LevelIdx", "LevelIdx", levelIdx);
  Field(Level, "BannerCount", "Banner容量", bannerCount);
  Button(Level, "SetBannerCount", "设置Banner容量", [this] { SetBannerCount(); });
  Button(Level, "ResetBanner", "还原Banner容量", [this] { ResetBanner(); });
  // Jumps by `levelIdx`, while PlayLevel below starts by `levelId`; the two are separate inputs.
  Button(Level, "JumpLevel", "跳关", [this] {
    LevelGroupSystem::Instance().DebugJumpLevel(levelIdx);
    HideDebugPanel();
  });
  Button(Level, "PlayLevel", "玩指定关卡", [this] {
    // An id the level table lacks would start a board with no level behind it; the lookup logs the id once.
    if (!M3ConfigManager::Instance().GetLevelConfig(levelId)) return;
    // The level is set before the state changes, so that the game state finds it when it starts.
    LevelDataModel::Instance().SetLevel(levelId);
    SceneFsm::Instance().ChangeState(StatusType::Transition, {StatusType::Game});
    HideDebugPanel();
  });
  Button(Level, "ResetLevelData", "重置关卡", [] { LevelGroupSystem::Instance().DebugSetLevelRecordNew(); });
  Button(Level, "LevelWin", "胜利", [] {
    HideDebugPanel();
    LevelDataModel& level = LevelDataModel::Instance();
    // Without a running level there is nothing to win, and the press only hides the panel.
    if (!level.LevelRuntime) return;
    // The board's golden count is copied before GameVictory, so the win can count what was
    // collected so far. Without a board the runtime data keeps its own count.
    if (M3GameManager::HasInstance()) level.LevelRuntime->CollectGoldenCount = M3GameManager::Instance().GoldenCount;
    level.GameVictory(/*force=*/false);
  });
  Button(Level, "LevelFail", "失败", [] {
    HideDebugPanel();
    LevelDataModel::Instance().GameRevive(/*timedOut=*/false);
  });
  Button(Level, "ShowLevelInfo", "关卡信息", [] {
    HideDebugPanel();
    const auto info =
        Game::EventManager::Instance().EventFilter().ApplyFilter<std::string>(Game::M3GameFilter::M3_LEVEL_INFO);
    CommonUtils::OpenCommonConfirmWindow({.DescString = info});
  });
  Toggle(
      Level, "IsCanJumpLevelGroup", "关卡跳组开关", [] { return LevelGroupSystem::Instance().IsCanJumpLevelGroup; },
      [](bool on) { LevelGroupSystem::Instance().IsCanJumpLevelGroup = on; });

  Button(PiggyBank, "ResetPiggy", "PiggyBank重置", [] { PiggyBankModel::Instance().DebugResetPiggy(); });
  Field(PiggyBank, "PiggyCoin", "PiggyProgress", piggyCoin);
  Button(PiggyBank, "Add", "AddPiggyProgress", [this] {
    HideDebugPanel();
    PiggyBankModel& piggy = PiggyBankModel::Instance();
    StoragePigbank& record = StorageManager::GetStorage<StorageM3Game>()->Pigbank();
    // The sum stops at the bank's maximum: 90 plus 30 with a maximum of 100 stores 100. It is
    // written before the collecting coroutine starts.
    record.SetPigProgress(std::min(record.PigProgress() + piggyCoin, piggy.GetPigBankMaxExpCoin()));
    CoroutineManager::Instance().StartCoroutine(piggy.FlyPigBankCollect());
  });

  // The lambda keeps the pointer and not a copy of the text, so `group` has to point to text that
  // outlives the button.
  const auto levelGroup = [this](std::string_view member, std::string_view label, const char* group) {
    Button(LevelABTest, member, label, [group] { ABTestManager::Instance().DebugSetLevelGrouup(group); });
  };
  levelGroup("SetLevelGroupA", "设置Level A组", LevelABGroupDebug::DEBUG_TEST_A);
  levelGroup("SetLevelGroupB", "设置Level B组", LevelABGroupDebug::DEBUG_TEST_B);
  levelGroup("SetLevelGroupC", "设置Level C组", LevelABGroupDebug::DEBUG_TEST_C);
  levelGroup("SetLevelGroupD", "设置Level D组", LevelABGroupDebug::DEBUG_TEST_D);
  // Has a getter and no setter, so it just shows the group that the buttons above change.
  Text(LevelABTest, "LevelABTestGroup", "LevelABTestGroup", [] { return ABTestManager::Instance().LevelGroup(); });
  Button(RoomABTest, "SetRoomGroupA", "设置Room A组",
         [] { ABTestManager::Instance().DebugSetRoomABGrouup(RoomABGroupDebug::DEBUG_TEST_A); });
  Button(RoomABTest, "SetRoomGroupB", "设置Room B组",
         [] { ABTestManager::Instance().DebugSetRoomABGrouup(RoomABGroupDebug::DEBUG_TEST_B); });
  Text(RoomABTest, "RoomABTestGroup", "RoomABTestGroup", [] { return ABTestManager::Instance().RoomABGroup(); });
}

void CheatOptions::AddAccount() {
  using EmailAccount::Model;
  // Captures nothing and can be copied freely, so it serves as a button of its own and as the last
  // step of unbinding.
  const auto clearEmail = [] {
    Model::Instance().Storage().Clear();
    HideDebugPanel();
  };
  Button(Email, "ClearEmailAccount", "清空邮箱存档", clearEmail).Sort(0);
  Text(Email, "CurEmailAccountPopCount", "已弹板UI数",
       [] {
         std::string counts;
         for (const int count : Model::Instance().Storage().UiPoppedCount()) counts += fmt::format("{} ", count);
         // Cuts the space after the last count: "2 1 " ends its text at index 2, so erasing from 3
         // leaves "2 1". With no counts, find_last_not_of gives npos, and adding 1 wraps to 0,
         // which is a valid start for an empty string.
         counts.erase(counts.find_last_not_of(' ') + 1);
         return counts;
       })
      .Sort(1)
      .Range(0, 10)
      .Increment(1);
  Text(Email, "CurEmailAccountStage", "绑定进度", [] { return StageName(Model::Instance().Stage()); }).Sort(1);
  // The answer to the request is only logged; the local record is cleared and the panel hidden
  // whatever it says.
  Button(Email, "UnBindEmailAccount", "解绑邮箱", [clearEmail] {
    Model::Instance().C2SUnBindEmail(
        [](bool done) { DebugUtil::Log(" EmailAccount unbind result: {0}", done ? "True" : "False"); });
    clearEmail();
  }).Sort(2);
  Text(Email, "ShowBindedEmailAccount", "已绑邮箱地址", [] {
    // The text is empty both when there is no common storage and when it holds no address.
    const StorageCommon* common = StorageManager::FindStorage<StorageCommon>();
    return common ? common->Email().value_or("") : std::string();
  }).Sort(3);

  Text(categoryOther, "playerid", "playerid", [] { return CommonUtils::PlayerIdToString(Common().PlayerId()); });
  Text(categoryOther, "ANDROID_DEVICEINFO", "DeviceInfo", [] {
    return fmt::format("ANDROID_ID:{},DEVICEID:{}", TarnwellNativeBridge::getAndroidID(),
                       TarnwellNativeBridge::getDeivceId());
  });
  // This group is in the common storage, while the two below belong to the home storage's ad
  // record, which the "ResetAd" button clears.
  Integer(
      categoryOther, "ADUserGroup", "设置用户广告组", [] { return Common().AdsPredictUserGroup(); },
      [](int group) { Common().SetAdsPredictUserGroup(group); });
  Integer(
      categoryOther, "UserGroup", "广告大分组", [] { return Home().AdData().UserGroup(); },
      [](int group) { Home().AdData().SetUserGroup(group); });
  Integer(
      categoryOther, "SubUserGroup", "广告小分组", [] { return Home().AdData().SubUserGroup(); },
      [](int group) { Home().AdData().SetSubUserGroup(group); });
  // The flag is a member of the running AdSubSystem, and nothing here writes it to storage.
  Toggle(
      categoryOther, "IsDebugAd", "Debug RV 直接成功", [] { return AdSubSystem::Instance().IsDebugAd; },
      [](bool on) { AdSubSystem::Instance().IsDebugAd = on; });
}

}  // namespace velmora
