/*
 * Takes the start-up from the title screen to LOADING_FINISH as a chain of coroutines. Each step
 * waits for its own work and then raises _toProgress, while Update eases the shown bar towards
 * that target once a frame and watches for a wait that lasts too long. The chain can be held by a
 * dialog or by the privacy terms, and stopped by a failure. A retry then runs it again from its
 * first step, and a cancel jumps to the privacy gate in offline mode.
 */
#include "app/loading/loading_controller.h"

#include <array>
#include <future>

#include "account/consent/privacy.h"
#include "app/hubs.h"
#include "app/my_game.h"
#include "app/scene_port.h"
#include "assets/downloads/download_manager.h"
#include "assets/version/version_manager.h"
#include "engine/assets/assets.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/core/log.h"
#include "engine/layout/layout.h"
#include "engine/register.h"
#include "engine/render/sprite.h"
#include "engine/timing/time.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/events/sdk_events.h"
#include "framework/settings/configuration_controller.h"
#include "framework/utils/common_utils.h"
#include "network/analytics/game_bi_manager.h"
#include "network/api_manager.h"
#include "network/remote/changeable_config.h"
#include "platform/device.h"
#include "services/deep_link_model.h"
#include "services/new_event_model.h"
#include "services/screens/global.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/notice.h"
#include "ui/localization/locale_config_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

// Where each step leaves the bar, in per cent.
constexpr float kAfterFirstRunCheck = 5;
constexpr float kAfterAppVersionCheck = 20;
constexpr float kAfterResources = 80;
constexpr float kAfterConfig = 85;

constexpr int kDialogOrder = 200;

// Emptied when the view is destroyed, which lets ShowLoading build a new one later.
Ref<LoadingController> loadingController;

// The backdrop decoded ahead, kept until the loading view holds it.
struct TitleAhead {
  SpritePtr backdrop;
  // A future from std::async blocks when it is reset or destroyed, so even clearing titleAhead
  // would wait for the decoding.
  std::future<void> decoded;
};
TitleAhead titleAhead;

// True when the player has yet to accept the terms.
bool AskForConsent() {
  // The answer is read after the terms have been asked for, and tells the caller whether to hold
  // the loading.
  PrivacyModel::Instance().TryToShowPrivacy();
  return PrivacyModel::Instance().ShouldShowPrivacy();
}

}  // namespace

void LoadingController::DecodeTitleAhead() {
  // This comes before the game is wired; registering the engine's kinds again later changes nothing.
  RegisterAssetKinds();
  SpritePtr backdrop = Assets::LoadBuiltin<Sprite>("Loading/backdrop");
  // Without a backdrop titleAhead stays empty, and its invalid future makes ShowLoading skip the
  // wait.
  if (!backdrop || !backdrop->texture) return;
  // The launch policy is given because the default one may put the work off until somebody waits
  // for it, which would decode on the waiting thread.
  titleAhead.decoded = std::async(std::launch::async, [texture = backdrop->texture] { texture->DecodeFile(); });
  titleAhead.backdrop = std::move(backdrop);
}

LoadingController& LoadingController::ShowLoading() {
  if (!loadingController) {
    // Nothing else touches the texture until the decoding is over.
    if (titleAhead.decoded.valid()) titleAhead.decoded.wait();
    const auto layout = Assets::LoadBuiltin<Layout>("Loading/UILoading");
    loadingController = layout->Instantiate(UIRoot::Instance().mRootCanvas->GetNode())->Add<LoadingController>();
    titleAhead = {};
  }
  return *loadingController;
}

void LoadingController::HideLoading() {
  // The reference is cleared before the node is destroyed, so a second call finds nothing to do.
  if (const auto view = std::exchange(loadingController, nullptr)) Destroy(view->GetNode());
}

void LoadingController::Awake() {
  AudioManager::Instance().StopAllMusic();
  Child("BlackForCG")->SetActive(false);
  _bar.Attach(OwnNode());
  _barNode = Child("Slider");
  // Update shows the bar once the locale tables are ready, since its caption is localized text.
  _barNode->SetActive(false);
  _loadingTips = Child<LocalizeTextMeshProUGUI>("Slider/loadingtips");
  _loadingTips->SetActive(false);
  _failedNode = Child("Failed");
  _failedNode->SetActive(false);
  Child<Button>("Failed/Panel/Retry")->onClick.Add(Bind(this, &LoadingController::OnChooseRetry));
  // Offline mode ends AppVersionCheck after its tables, and makes TryLoadVersionFile judge by the
  // files already on the device.
  if (!thisDevice->IsOnline()) VersionManager::Instance().StartOfflineMode();
  LocaleConfigManager::Instance().LoadBakLocale();
  LocalizationManager::Instance().MatchLanguage();
  UIManager::Instance().CloseWindow(UINameConst::UIMainGroup);
  // A tester's build carries the unseen way into the asset check over the loading screen.
  if (!ConfigurationController::Instance().IsRelease()) {
    Assets::Find<Layout>("/Android/EnterAssetCheck")->Instantiate(&OwnNode());
  }

  auto& events = EventDispatcher::Instance();
  events.AddEventListener(EventEnum::DOWNLOAD_ERROR, Bind(this, &LoadingController::TipNetworkError));
  events.AddEventListener(EventEnum::GDPR_ACCEPTED, Bind(this, &LoadingController::OnPrivacyAccepted));
  // A refusal only asks again. _awaitingConsent is left as it was, so the loading goes on waiting
  // for GDPR_ACCEPTED.
  events.AddEventListener(EventEnum::GDPR_REFUSED, Guard(this, [] { AskForConsent(); }));
  RunSteps(loadingViewSteps);
}

void LoadingController::StartLoading() {
  // A retry comes through here too, so the bar starts again from 0.
  _displayProgress = _toProgress = 0;
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventFteLaunchApp);
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventFteLoading);
  StartRoutine(MainLoading());
}

// _waitingOn is set ahead of a wait because WatchForStall reports it if the wait runs out. Moved
// comes before each step so that the time one step took is not charged to the next.
Routine LoadingController::MainLoading() {
  // The title screen shows before any of the work begins. A frame is shown only after its end-of-frame routines, so
  // the work waits for the frame after the one that draws the title.
  co_await EndOfFrame();
  co_await NextFrame();
  Moved();
  _waitingOn = Failure::Files;
  co_await VersionManager::Instance().RunFirstStartCheck(sceneFlow->ClientInited());
  _toProgress = kAfterFirstRunCheck;

  Moved();
  _waitingOn = Failure::Connection;
  co_await AppVersionCheck();
  _toProgress = kAfterAppVersionCheck;
  // Only a forced update clears this flag. The chain then ends for good with the target at 20, and
  // LOADING_FINISH is not sent.
  if (!_goOnLoading) co_return;

  Moved();
  // Downloads move the target between these two bounds as their bytes arrive.
  co_await CheckNextSceneResourceVersion(kAfterAppVersionCheck, kAfterResources);
  _toProgress = kAfterResources;

  Moved();
  _waitingOn = Failure::Files;
  // This runs to its end without giving up the frame, so the bar stands still meanwhile.
  LoadConfig();
  _toProgress = kAfterConfig;

  co_await EndOfFrame();
  PassPrivacyGate();
}

Routine LoadingController::AppVersionCheck() {
  constexpr float kWaitWhenForced = 5;

  // These run before the offline return, because the resource step still asks offline whether the
  // last room's files are ready.
  RunSteps(earlyTableSteps);
  if (VersionManager::Instance().OfflineMode()) co_return;

  // Shared with the callback, which may answer after this routine has been stopped and its locals
  // are gone. An empty optional means no answer yet.
  const auto result = std::make_shared<std::optional<AppUpdateResult>>();
  VersionManager::Instance().CheckAppVersion([result](AppUpdateResult answer) { *result = answer; }, kWaitWhenForced);
  while (!*result) co_await NextFrame();
  if (**result != AppUpdateResult::Newest) co_await OfferUpdate(**result);
}

Routine LoadingController::OfferUpdate(AppUpdateResult result) {
  // A forced update skips the wait below and gets a dialog without a close button. With any other
  // result the loading goes on as soon as the notice is gone.
  _goOnLoading = result != AppUpdateResult::Force;
  CommonUtils::OpenCommonConfirmWindow({.DescString = Localized("UI_update_app_desc_text"),
                                        .OKCallback = &Global::OpenAppStore,
                                        .HasCloseButton = _goOnLoading,
                                        .sortingOrder = kDialogOrder});
  while (_goOnLoading && UIManager::Instance().GetOpenedWindowByPath(UINameConst::UINotice)) co_await NextFrame();
}

void LoadingController::LoadConfig() {
  // A later loading with no new remote data keeps the tables it has; the calls below run either
  // way.
  if (!sceneFlow->ClientInited() || ChangeableConfig::Instance().HasNewRemoteData()) RunSteps(loadConfigSteps);
  DeepLinkModel::Instance().TryClaimCoupon();
  NewEventModel::Instance().GetUpdateInfo();
  // The check above has already been made, so what this fetch brings can set off the steps only in
  // a later LoadConfig.
  ChangeableConfig::Instance().FetchDataAsync(/*fetchImmediately=*/false);
}

void LoadingController::SaveTodayFirstLoginTime() {
  StorageHome* home = StorageManager::GetStorage<StorageHome>();
  StoragePushPackData& packs = home->PushPackData();
  // A stored time of 0 means that no day has been recorded. A second login on the same day leaves
  // here and keeps the day's counts; the first on another day stamps the time and clears them.
  if (packs.TodayFirstOnlineTime() != 0 && CommonUtils::IsSameDayWithToday(packs.TodayFirstOnlineTime())) return;
  packs.SetTodayFirstOnlineTime(APIManager::Instance().GetServerTime());
  packs.SetTodayTotalShowTimes(0);
  packs.SetCurShopItemIDShowTimes(0);
  home->SetTodayFinishRedPointTM(false);
  home->SetTodayPopUpRemoveAdsPanel(0);
  home->SetTodayPopUpRemoveAdsPanelForTM(0);
}

void LoadingController::PassPrivacyGate() {
  // Reaching the hand-over also stops the stall watch, because AwaitsPlayer holds from this value
  // on. The bar keeps filling while the terms are open.
  _toProgress = LoadingBar::kHandOver;
  _awaitingConsent = AskForConsent();
  if (!_awaitingConsent) StartRoutine(DoNext());
}

void LoadingController::OnPrivacyAccepted() {
  PrivacyModel::Instance().SetPrivacyAgreed(true);
  // The flag is cleared as it is read, so a repeated acceptance, or one that nobody waited for,
  // does not start a second DoNext.
  if (std::exchange(_awaitingConsent, false)) StartRoutine(DoNext());
}

Routine LoadingController::DoNext() {
  Moved();
  while (_displayProgress < _toProgress) co_await EndOfFrame();
  // Marked only once the steps are done: a first loading that stops earlier still counts as the
  // first, and its retry runs loadConfigSteps whatever the remote data says.
  sceneFlow->MarkClientInited();
  MyGame::InitManager();
  // Sent last, so that listeners find the managers set up.
  EventDispatcher::Instance().DispatchEvent(EventEnum::LOADING_FINISH);
}

void LoadingController::TipNetworkError() {
  // The aborted downloads report ForceAbort, which their callbacks ignore, so this does not open
  // the dialog for each of them.
  DownloadManager::Instance().AbortAllDownloadTask();
  // Several downloads can fail together; the first opens the notice and the others stop here.
  if (UIManager::Instance().GetOpenedWindowByPath(UINameConst::UINotice)) return;
  // Until the dialog shows, the loading waits on it; one that cannot be made leaves the game's files at fault.
  Moved();
  _waitingOn = Failure::Files;
  // The routine is not stopped yet: it idles in its waiting loop until one of the two buttons
  // stops it. There is no close button, so the player has to choose.
  CommonUtils::OpenCommonConfirmWindow({.DescString = Localized("UI_download_resources_error"),
                                        .OKCallback = Bind(this, &LoadingController::OnChooseRetry),
                                        .OKButtonText = Localized("UI_button_retry"),
                                        .HasCancelButton = true,
                                        .CancelCallback = Bind(this, &LoadingController::OnChooseCancel),
                                        .CancelButtonText = Localized("UI_button_ok"),
                                        .HasCloseButton = false,
                                        .NoTweenClose = true,
                                        .IsLockSystemBack = true,
                                        .sortingOrder = kDialogOrder});
}

void LoadingController::OnChooseRetry() {
  // The old chain must end first, or two would run side by side and both write _toProgress.
  StopAllRoutines();
  _failedNode->SetActive(false);
  StartLoading();
}

void LoadingController::OnChooseCancel() {
  StopAllRoutines();
  // A chain stopped in its resource step has not reached LoadConfig, so it is called here.
  LoadConfig();
  VersionManager::Instance().StartOfflineMode();
  // Puts the bar where DoNext waits for it to be, so that wait is over at once.
  _displayProgress = LoadingBar::kHandOver;
  PassPrivacyGate();
}

void LoadingController::Update() {
  constexpr float kLeastStepAfterResources = 1;

  RotateTip();
  WatchForStall();
  if (_displayProgress < _toProgress) {
    const float step = LoadingBar::StepFor(_toProgress - _displayProgress);
    // Once the resources are in, the bar moves at least 1 a frame: 13 behind gives 1.3, and 5
    // behind gives 1 instead of 0.5.
    _displayProgress += _loadResEnd ? std::max(step, kLeastStepAfterResources) : step;
    // The cap is the hand-over, not the target, so the bar may run slightly past a lower target.
    // It stops at exactly 93, which ends the loop in DoNext.
    _displayProgress = std::min(_displayProgress, LoadingBar::kHandOver);
  }
  // Progress is still counted before this, so the bar appears with the value reached by then.
  if (!LocaleConfigManager::Instance().IsInit()) return;
  _barNode->SetActive(true);
  _bar.Show(_displayProgress);
}

void LoadingController::WatchForStall() {
  // Time in these states is not counted, and clearing the start gives the next wait its full
  // length.
  if (_failedNode->ActiveSelf() || !_goOnLoading || AwaitsPlayer()) return Moved();
  const float now = Time::UnscaledTime();
  // The count starts on the first frame after Moved: begun at 10 s, it fails on the first frame
  // later than 35 s. Unscaled time keeps a changed time scale from stretching it.
  if (!_lastMove) _lastMove = now;
  if (now - *_lastMove <= kStallSeconds) return;
  Log::Error("the loading has waited {} s at {:.1f}% for what never came", kStallSeconds, _toProgress);
  SayFailed(_waitingOn);
}

// A dialog of the loading, the terms, or the hand-over, which waits on the bar alone.
bool LoadingController::AwaitsPlayer() const {
  return _awaitingConsent || _toProgress >= LoadingBar::kHandOver ||
         UIManager::Instance().GetOpenedWindowByPath(UINameConst::UINotice);
}

void LoadingController::SayFailed(Failure failure) {
  StopAllRoutines();
  DownloadManager::Instance().AbortAllDownloadTask();
  // A full disk outranks the reason passed in.
  if (VersionManager::Instance().ExportMetFullDisk()) failure = Failure::Space;
  // Indexed by the value of Failure, so the order must match the enum: Files is 2 and picks the
  // last term.
  constexpr std::array kReasons = {"UI_loading_failed_connection", "UI_loading_failed_space",
                                   "UI_loading_failed_files"};
  Child<LocalizeTextMeshProUGUI>("Failed/Panel/Reason")->SetTerm(kReasons[static_cast<size_t>(failure)]);
  _failedNode->SetActive(true);
}

void LoadingController::RotateTip() {
  constexpr float kTipSeconds = 5;
  // With no time stored the first tip comes at once, and the next after more than 5 seconds.
  if (_lastTipTime && Time::UnscaledTime() - *_lastTipTime <= kTipSeconds) return;
  _lastTipTime = Time::UnscaledTime();
  _loadingTips->SetText(GameTextUtils::GetRandomTip());
}

}  // namespace velmora
