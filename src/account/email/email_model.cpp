/*
 * Keeps the state of the e-mail binding in the player's save and drives it from the first offer to
 * the paid reward. C2SSendEmail and C2SBindEmail turn server replies into stage changes and a
 * Result for the calling window, and each finished step is announced by events that the entrances
 * listen to. The current tab, taken from the lobby last shown, picks the level, limits and rewards
 * that apply. The PopUp methods use the same state to decide whether a window may offer itself,
 * and count each offer.
 */
#include "account/email/email_model.h"

#include "network/analytics/ports.h"

#include <fmt/format.h>

#include "account/email/email_windows.h"
#include "account/login/account_manager.h"
#include "account/login/sign_in_provider.h"
#include "app/guide/guide_sub_system.h"
#include "app/ports.h"
#include "assets/resources_manager.h"
#include "configs/global_config_manager.h"
#include "economy/items/item_model.h"
#include "economy/wallet/user_data.h"
#include "engine/layout/layout.h"
#include "framework/core/debug_util.h"
#include "framework/events/entrance_type.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/utils/time_utils.h"
#include "game/tile/progress/level_group_system.h"
#include "network/analytics/game_bi_manager.h"
#include "network/api_manager.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"
#include "ui/audio/audio_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora::EmailAccount {
namespace {

// Init adds one popup counter for each entry, and the counters are indexed by the enum's value, so
// the number of entries here must match the values in use.
constexpr EmGameTab kTabs[] = {EmGameTab::Tile, EmGameTab::Screw, EmGameTab::TM};

int CurrentLevel(EmGameTab tab) {
  switch (tab) {
    case EmGameTab::Tile: return LevelGroupSystem::Instance().GetCurLevelCountIdx();
    // The stored screw level counts from zero: a stored 4 is level 5 in the checks and reports.
    case EmGameTab::Screw: return StorageManager::GetStorage<StorageScrewMatch>()->CurLevel() + 1;
    case EmGameTab::TM: return biTripleMatch->GetMainLevel();
  }
  return 1;
}

// Server time is divided by 1000 and the rest dropped, so 1999 becomes 1. Popup times are stored
// and compared in this unit.
uint64_t ServerSeconds() { return static_cast<uint64_t>(APIManager::Instance().GetServerTime() / 1000); }

Args OpenedBy(int openType) { return {UIPopOpenCommonWindowData{openType}}; }

}  // namespace

std::string_view TabName(EmGameTab tab) {
  switch (tab) {
    case EmGameTab::Tile: return "Tile";
    case EmGameTab::Screw: return "Screw";
    case EmGameTab::TM: return "TM";
  }
  return "Tile";
}

void Model::Init() {
  // A second run would add the tab listener again, and each lobby change would then be handled
  // twice.
  if (_isInit) return;
  _isInit = true;
  DebugUtil::Log(" EmailAccount  ------------------- Init");
  // A profile starts with an empty address; while none is bound it is left out of the save.
  StorageCommon& common = *StorageManager::GetStorage<StorageCommon>();
  if (Stage() <= EmEmailAccountStage::WaitInputCode && common.Email() && common.Email()->empty()) {
    common.SetEmail(std::nullopt);
  }
  // Counters are added only to an empty list, so the counts of earlier sessions survive.
  if (Storage().UiPoppedCount().Count() == 0)
    for ([[maybe_unused]] const EmGameTab tab : kTabs) Storage().UiPoppedCount().Add(0);
  EventDispatcher::Instance().AddEventListener(EventEnum::UI_HomeMainSelectTab, Bind(this, &Model::OnHomeTabChanged));
}

StorageEmailBind& Model::Storage() const { return StorageManager::GetStorage<StorageHome>()->EmailBindData(); }

std::string Model::EmailAddress() const { return Storage().Address(); }
void Model::SetEmailAddress(const std::string& address) { Storage().SetAddress(address); }
std::string Model::EmailVerifyCode() const { return Storage().VerifyCode(); }
void Model::SetEmailVerifyCode(const std::string& code) { Storage().SetVerifyCode(code); }

EmEmailAccountStage Model::Stage() const { return static_cast<EmEmailAccountStage>(Storage().Stage()); }

void Model::SetStage(EmEmailAccountStage stage) {
  // Late or repeated steps cannot undo progress: sending an address again at Success asks for
  // WaitInputCode, 2 against 3, and changes nothing.
  if (stage > Stage()) Storage().SetStage(static_cast<int>(stage));
}

EmGameTab Model::CurrentGameTab() const { return static_cast<EmGameTab>(Storage().GameType()); }

bool Model::CheckAccountCondition() const { return AccountManager::Instance().HasBindEmail(); }

void Model::OnHomeTabChanged() {
  // Once an address is bound the tab is frozen, so the rewards still come from the lobby in which
  // the binding was made, even if the player claims them from another.
  if (CheckAccountCondition()) return;
  const auto lobby = static_cast<LobbyView>(StorageManager::GetStorage<StorageHome>()->Lastuitype());
  // Any lobby view other than the screw and TM homes counts as Tile.
  const EmGameTab tab = lobby == LobbyView::SMHome   ? EmGameTab::Screw
                        : lobby == LobbyView::TMHome ? EmGameTab::TM
                                                     : EmGameTab::Tile;
  Storage().SetGameType(static_cast<int>(tab));
}

const EmailGameTabConfigInfo& Model::GetTabInfo(EmGameTab tab) {
  // The first call reads the settings of all the tabs, and later calls answer from the map.
  // Settings that change afterwards are not picked up, and the returned reference stays valid
  // because the map is not altered again.
  if (_emailGameTabInfos.empty()) {
    const GlobalConfigManager& settings = GlobalConfigManager::Instance();
    for (const EmGameTab each : kTabs) {
      const std::string name(TabName(each));
      // The keys start with the tab's name, as in TileUnlockEmailRegistration, so renaming a tab
      // in TabName also changes which settings are read.
      _emailGameTabInfos[each] = {settings.GetNumValue(name + "UnlockEmailRegistration"),
                                  settings.GetNumValue(name + "message_output_days"),
                                  settings.GetGlobalConfigNumberValue(name + "EmailRegistrationRewards")};
    }
  }
  return _emailGameTabInfos.at(tab);
}

bool Model::CanShow(EmGameTab tab) { return !CheckAccountCondition() && CheckLevelCondition(tab); }

// The level must be past the limit: with UnlockLevel 10, level 10 is refused and level 11 passes.
bool Model::CheckLevelCondition(EmGameTab tab) { return CurrentLevel(tab) > GetTabInfo(tab).UnlockLevel; }

ResList Model::GetRewards() { return ResData::ParseList(GetTabInfo(CurrentGameTab()).RewardStr); }

void Model::ClaimRewardsData() {
  // Paying does not move the stage. The caller has to follow with CompleteEmailBind, or the next
  // call would pay again.
  if (Stage() == EmEmailAccountStage::Rewarded) return;
  const ItemChangeReasonArgs reason{ItemChangeReason::MailLoginReward};
  for (const ResData& reward : GetRewards()) {
    // TM rewards go to the item model, and those of the other tabs to the user's resources.
    if (CurrentGameTab() == EmGameTab::TM) {
      ItemModel::Instance().PayAndGet(static_cast<int>(reward.id), reward.count, reason);
    } else {
      UserData::Instance().AddRes(reward, reason);
    }
  }
}

void Model::TellStateChanged() {
  // The stage must be stored before this runs, since listeners read the model again while the
  // event is handled.
  EventDispatcher::Instance().DispatchEvent(EventEnum::OnEmailBindStateChangeEvent);
  EventDispatcher::Instance().DispatchEvent(EventEnum::UPDATE_ENTRANCE_BY_TYPE,
                                            {static_cast<int>(ScrewScripts::EntranceType::EmailBind)});
}

void Model::CompleteEmailBind() {
  SetStage(EmEmailAccountStage::Rewarded);
  TellStateChanged();
}

void Model::OnBindEmailWithServerSuccess() {
  // The server's reply and the code window's own check can both report the same binding. The first
  // raises the stage to Success, so the second stops here and the completion event is not sent
  // twice.
  if (Stage() > EmEmailAccountStage::WaitInputCode) return;
  SetStage(EmEmailAccountStage::Success);
  const auto [tab, level] = GetBiInfo();
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventMailLoginComplete, tab, std::to_string(level));
  DebugUtil::Log(" EmailAccount Bind Success BI");
  TellStateChanged();
  SendLoginEvent();
}

std::pair<std::string, int> Model::GetBiInfo() const {
  const EmGameTab tab = CurrentGameTab();
  return {std::string(TabName(tab)), CurrentLevel(tab)};
}

void Model::SendLoginEvent() { ReportSocialLogin(); }

void Model::C2SSendEmail(const std::string& address, RequestCallback callback) {
  AccountManager::Instance().EmailAccountC2SSendAddress(
      address, [this, address, callback](bool success, ErrorCode code) {
        if (success) {
          DebugUtil::Log(" 发送邮箱 返回消息 成功");
          // The address is kept only once the server has accepted it, so the code window and the
          // bind request use one to which a code was sent.
          SetEmailAddress(address);
          SetStage(EmEmailAccountStage::WaitInputCode);
          return callback(true, Result::Success);
        }
        // The two known errors become results that the window can explain to the player; other
        // codes are logged and reported as Failed.
        if (code == ErrorCode::EmailFormatError) return callback(false, Result::BadInput);
        if (code == ErrorCode::EmailCountError) return callback(false, Result::Refused);
        DebugUtil::LogError(" 发送邮箱地址 失败消息 未明确含义的 errorCode: {0}", EnumName(code));
        callback(false, Result::Failed);
      });
}

void Model::C2SBindEmail(const std::string& code, RequestCallback callback) {
  SetEmailVerifyCode(code);
  AccountManager::Instance().EmailAccountBindEmailVerify(
      EmailAddress(), code, [this, callback](bool success, ErrorCode error) {
        if (success) {
          // The stage is already Success when the callback runs, so a rewards window opened from
          // there finds the binding complete.
          OnBindEmailWithServerSuccess();
          return callback(true, Result::Success);
        }
        if (error == ErrorCode::EmailVerifyError) return callback(false, Result::BadInput);
        if (error == ErrorCode::EmailAlreadyBindedError) {
          DebugUtil::LogError(" 校验邮箱验证码失败 邮箱已绑定其他设备 更新存档失败 errorCode: {0}", EnumName(error));
          return callback(false, Result::Refused);
        }
        DebugUtil::LogError(" 校验邮箱验证码失败 未明确含义的 errorCode: {0}", EnumName(error));
        callback(false, Result::Failed);
      });
}

void Model::C2SUnBindEmail(Action<bool> callback) { AccountManager::Instance().LogoutWithEmailAccount(callback); }

Ref<Node> Model::CreateEntrance(Node* parent, EmGameTab tab) {
  const auto layout =
      ResourcesManager::Instance().LoadResource<Layout>(fmt::format("{0}_{1}", EntranceResPath, TabName(tab)));
  if (!layout) {
    DebugUtil::LogError("找不到资源 Public/System/EmailAccount/Prefabs/Entrance_EmailAccount");
    return nullptr;
  }
  return layout->Instantiate(parent);
}

void Model::OnClickEntrance(EmGameTab tab) {
  PlayButtonSound();
  // Before a code has been sent the tap starts at the main window, and while one is awaited it
  // goes straight to the code entry. From Success on, nothing opens.
  if (Stage() < EmEmailAccountStage::WaitInputCode) {
    UIManager::Instance().OpenHomeWindow(UINameConst::UIEmailAccountMain, OpenedBy(0));
  } else if (Stage() == EmEmailAccountStage::WaitInputCode) {
    UIManager::Instance().OpenHomeWindow(UINameConst::UIEmailVerifyCode);
    const auto [name, level] = GetBiInfo();
    // The main window reports its own opening, but the code window does not, so this branch sends
    // the event itself.
    GameBIManager::Instance().SendGameEvent(GameEventType::GameEventMailLoginOpen, "clickopen", name,
                                            std::to_string(level));
  }
}

bool Model::CheckAutoPop() {
  const EmGameTab tab = CurrentGameTab();
  return !GuideSubSystem::Instance().IsShowingGuide() && CheckLevelCondition(tab) && !CheckAccountCondition() &&
         CheckPopLimitCondition(tab) && CheckTimeCondition();
}

bool Model::CheckPopLimitCondition(EmGameTab tab) {
  const auto index = static_cast<int>(tab);
  const auto& counts = Storage().UiPoppedCount();
  // With a limit of 3, counts 0, 1 and 2 pass and 3 is refused. A tab without a counter is refused
  // too.
  return index < counts.Count() && counts[index] < GetTabInfo(tab).PopupLimitCount;
}

bool Model::CheckTimeCondition() const {
  const uint64_t now = ServerSeconds();
  const uint64_t last = Storage().LastPopTime();
  // What counts is the calendar day of the server's clock, not the time elapsed: with 86400
  // seconds to a day, a popup at 86399 allows another at 86400, while one at 86400 blocks the rest
  // of that day. A stored time ahead of the clock also refuses.
  return last < now && last / kSecondsPerDay != now / kSecondsPerDay;
}

bool Model::CheckConditionCanPopClaimRewards() const {
  // This holds for a binding that succeeded but was never paid, for instance when the game closed
  // before the rewards window opened.
  return CheckAccountCondition() && Stage() == EmEmailAccountStage::Success;
}

void Model::RecordPopup(EmGameTab tab) {
  Storage().SetLastPopTime(ServerSeconds());
  auto& counts = Storage().UiPoppedCount();
  const auto index = static_cast<int>(tab);
  if (index < counts.Count()) counts.Set(index, counts[index] + 1);
}

bool Model::PopUp(EmGameTab fromTab, bool asPopup) {
  UIManager& windows = UIManager::Instance();
  // Unpaid rewards come before a new offer and are neither counted nor held back by the daily
  // limit.
  if (CheckConditionCanPopClaimRewards()) {
    asPopup ? windows.OpenWindow(UINameConst::UIEmailAccountGetRewards, /*isPop=*/true, {})
            : windows.OpenHomeWindow(UINameConst::UIEmailAccountGetRewards);
    return true;
  }
  if (!CheckAutoPop()) return false;
  const Ref<UIWindow> window = asPopup ? windows.OpenWindow(UINameConst::UIEmailAccountMain, true, OpenedBy(1))
                                       : windows.OpenHomeWindow(UINameConst::UIEmailAccountMain, OpenedBy(1));
  // Only an offer that really opened is recorded, so a failed opening does not use up the day.
  if (!window.As<UIEmailAccountMainController>()) return false;
  RecordPopup(fromTab);
  return true;
}

bool Model::PopUpUIForQuorra(EmGameTab fromTab) { return PopUp(fromTab, /*asPopup=*/true); }

bool Model::PopUpUI(EmGameTab fromTab) { return PopUp(fromTab, /*asPopup=*/false); }

bool Model::CanPopUIForScrew() {
  if (!CheckAutoPop() || UIManager::Instance().GetOpenedWindowByPath(UINameConst::UIEmailAccountMain)) return false;
  // The offer is recorded here, before the caller opens the window, so this is no plain query: a
  // second call on the same day returns false.
  RecordPopup(EmGameTab::Screw);
  return true;
}

Args Model::GetOpenParamsForScrew() const { return OpenedBy(1); }

bool Model::CanPopClaimRewardsForScrew() const {
  return !GuideSubSystem::Instance().IsShowingGuide() && CheckConditionCanPopClaimRewards();
}

}  // namespace velmora::EmailAccount
