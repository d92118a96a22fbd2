#include "app/scenes/home_states.h"

#include "account/mail/mail_data_model.h"
#include "app/backhome/back_home_control.h"
#include "app/modes.h"
#include "app/ports.h"
#include "engine/data/preferences.h"
#include "engine/timing/date_time.h"
#include "framework/core/coroutine_manager.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/events/sdk_events.h"
#include "framework/services/account_ports.h"
#include "framework/services/scene_blur_manager.h"
#include "framework/utils/common_utils.h"
#include "game/tile/props/dungeon_seats.h"
#include "liveops/core/activities/activity_manager.h"
#include "network/analytics/game_bi_manager.h"
#include "sdk/ad_config/user_group_manager.h"
#include "services/deep_link_model.h"
#include "services/device/back_button.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/notice.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

constexpr int kHomeMusic = 900;

void PlayHomeMusic() { AudioManager::Instance().PlayMusic(kHomeMusic, /*loop=*/true); }

void RequestMailList() { MailDataModel::Instance().RequestMailList(); }

// In the lobby the back key, when no window takes it, asks whether to leave the game. The way to a level takes it off.
void AskToQuitOnBack() {
  Framework::Device& device = Framework::Device::Instance();
  device.RemoveBackButtonCallback(&BackHomeControl::BackButtonQuickApp);
  device.AddBackButtonCallback(&BackHomeControl::BackButtonQuickApp);
}

// The tune is read again on another thread where a care visit let it go.
void ShowLobbyAgain() {
  AskToQuitOnBack();
  lobby->ShowUI(/*isAnim=*/false, /*isImmediately=*/false);
  lobby->InitRvReward();
  AudioManager::Instance().PlayMusicOnceRead(kHomeMusic, /*loop=*/true);
}

// Once, in the first lobby after the local save was lost, before the guides and popups.
Routine TellOfALostSave() {
  using LostSave = StorageManager::LostSave;
  const LostSave lost = StorageManager::LostLocalSave();
  if (lost == LostSave::None) co_return;
  const KeptSave kept{StorageManager::GetStorage<StorageM3Game>()->PlayedLevelCount() + 1,
                      StorageManager::LostSaveTakenFrom()};
  StorageManager::ForgetLostSave();
  // A connected player hears of the online copy as it stands.
  if (lost == LostSave::TookThePrevious) {
    OpenLostSaveNotice(LostSaveNews::PreviousTaken, kept);
  } else if (lost == LostSave::RestoredFromServer) {
    OpenLostSaveNotice(LostSaveNews::RestoredFromServer, kept);
  } else if (networkAccount->Status() != LoginStatus::LOGIN) {
    OpenLostSaveNotice(LostSaveNews::StartedAfresh);
  } else {
    OpenLostSaveNotice(StorageManager::Instance().InConflict() ? LostSaveNews::OnlineCopyOffered
                                                               : LostSaveNews::NoOnlineCopy);
  }
  while (UIManager::Instance().GetOpenedWindowByPath(UINameConst::UINotice)) co_await NextFrame();
}

// The claim of a coupon link is answered while loading, before a notice could be seen.
Routine TellOfARefusedCoupon() {
  const std::string refusal = DeepLinkModel::Instance().TakeRefusal();
  if (refusal.empty()) co_return;
  CommonUtils::OpenCommonConfirmWindow({.DescString = Localized(refusal)});
  while (UIManager::Instance().GetOpenedWindowByPath(UINameConst::UINotice)) co_await NextFrame();
}

// A conflict met while loading, as when a lost save logs in again, has its window cleared with the loading screen's; it
// is offered again here, where the player can answer it.
void OfferAnOpenConflict() {
  StorageManager& storage = StorageManager::Instance();
  if (!storage.InConflict() || !storage.InConflictProfile()) return;
  if (UIManager::Instance().GetOpenedWindowByPath(UINameConst::UIPopupChooseProgress)) return;
  EventManager::Instance().Trigger<ProfileConflictEvent>().Data(storage.InConflictProfile()).Trigger();
}

void LeaveLobby() {
  lobby->HideUI();
  lobby->HideBubbles();
}

// The settings button wears a badge until the player has looked at the other games.
void UpdateSettingsBadge() {
  if (Preferences::GetInt("MoreGameFrist") < 1)
    EventDispatcher::Instance().DispatchEvent(EventEnum::UpdateSetBtnRedPoint);
}

}  // namespace

void LetHomeMusicGo() { AudioManager::Instance().ForgetMusic(kHomeMusic); }

void OpenLostSaveNotice(LostSaveNews news, std::optional<KeptSave> kept) {
  constexpr const char* kTexts[] = {"UI_lost_save_afresh", "UI_lost_save_restored", "UI_lost_save_offered",
                                    "UI_lost_save_none_online", "UI_lost_save_previous"};
  std::string text = Localized(kTexts[static_cast<int>(news)]);
  if (kept && kept->savedAt > 0) {
    const std::string savedAt =
        DateTime::FromUnixMilliseconds(kept->savedAt).ToLocalTime().ToString("yyyy-MM-dd HH:mm");
    text += ' ' + Localized("UI_lost_save_kept", kept->level, savedAt);
  }
  CommonUtils::OpenCommonConfirmWindow({.TitleString = Localized("UI_lost_save_title"), .DescString = text});
}

void SceneFsmHome::Enter(const Args& objs) {
  constexpr float kInputDelay = 0.5f;

  PlayHomeMusic();
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventEnterGame);
  SceneFsm::Instance().ClientLogin = true;
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventFteEnterMain);
  ModeOf(GameMode::Screw).PrepareHome();

  homeRoom->Show();
  AskToQuitOnBack();
  SceneBlurManager::Instance().GetBlurSprite();
  UIRoot::Instance().SetEnableEventSystem(false);
  lobby->ShowUI(/*isAnim=*/false, /*isImmediately=*/false);
  EventDispatcher::Instance().DispatchEvent(EventEnum::EnterHome, objs);
  lobby->UpdateBubbles();
  lobby->InitRvReward();
  UserGroupManager::Instance().UpdateSubUserGroup();
  UserData::Instance().ClearWinResData();
  RequestMailList();

  CoroutineManager::Run(CommonUtils::DelayWork(kInputDelay, [] { UIRoot::Instance().SetEnableEventSystem(true); }));
  lobby->OnSetIsEnterHome(true);
  UIManager::Instance().InitPopUIWindow();
  CoroutineManager::Run(EnterHomeLogic());
  ActivityManager::Instance().TryPullActivityRes();
}

Routine SceneFsmHome::EnterHomeLogic() {
  // The lobby chooses its view in its first frame, and the guides and popups depend on it.
  co_await Frames(2);
  co_await TellOfALostSave();
  co_await TellOfARefusedCoupon();
  OfferAnOpenConflict();
  co_await BackHomeControl::NewEventLogic();
  co_await BackHomeControl::CheckHomeGoldLogic();
  co_await BackHomeControl::RoomDecorationBoxLogic();
  co_await BackHomeControl::GuideLogic();

  const auto lastView = static_cast<LobbyView>(StorageManager::GetStorage<StorageHome>()->Lastuitype());
  // The tile home gives a claimed coupon with its popups.
  if (lastView != LobbyView::Home) co_await BackHomeControl::GiveClaimedCoupon();
  if (lastView == LobbyView::SMHome) co_await UIManager::Instance().ReadPopUIWindows();
  if (lastView == LobbyView::Home) co_await BackHomeControl::PopUIViewLogicNew(/*isEnterHome=*/true);
}

void SceneFsmHome::Exit() { lobby->HideBubbles(); }

bool SceneFsmHome::IsCompensate() {
  constexpr int kCompensatedTask = 7003;
  return StorageManager::GetStorage<StorageHome>()->GameTaskData().ContainsKey(kCompensatedTask);
}

void SceneFsmBackHome::Enter(const Args&) {
  ShowLobbyAgain();
  for (const DungeonDescription& dungeon : kDungeons)
    if ((**dungeon.scene).CanShowUIFormLevel(&ContinueBackHome)) return;
  ContinueBackHome();
  UpdateSettingsBadge();
}

void SceneFsmBackHome::ContinueBackHome() {
  RequestMailList();
  BackHomeControl::BackHomeLogic();
  ActivityManager::Instance().TryPullActivityRes();
}

void SceneFsmBackHome::Exit() {
  LeaveLobby();
  BackHomeControl::BreakTaskList();
}

void SceneFsmBackHomeFromTM::Enter(const Args&) {
  ShowLobbyAgain();
  RequestMailList();
  // The 3D lobby's own chain has no place for it.
  CoroutineManager::Run(BackHomeControl::GiveClaimedCoupon());
  ActivityManager::Instance().TryPullActivityRes();
  UpdateSettingsBadge();
}

void SceneFsmBackHomeFromSM::Enter(const Args&) {
  lobby->OnSetIsEnterHome(true);
  ShowLobbyAgain();
  RequestMailList();
  BackHomeControl::BackHomeLogicForSM();
  ActivityManager::Instance().TryPullActivityRes();
  UpdateSettingsBadge();
}

void SceneFsmBackHomeFromSM::Exit() { LeaveLobby(); }

}  // namespace velmora
