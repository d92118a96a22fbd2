/*
 * Lets the player settle a conflict between the server's profile and the progress on the device in
 * two steps. The first window shows both copies and passes the pick, with the server profile, to
 * the second, which shows only the picked copy. Confirming there announces the choice and has
 * StorageManager resolve the conflict; closing or going back reopens the first window. Each window
 * needs SetData right after it opens, as its buttons use the stored profile.
 */
#include "account/progress/conflict_windows.h"

#include "engine/core/numbers.h"
#include "engine/data/json.h"
#include "framework/core/debug_util.h"
#include "framework/events/event_dispatcher.h"
#include "framework/utils/time_utils.h"
#include "framework/utils/utils.h"
#include "network/analytics/game_bi_manager.h"
#include "proto/profile.pb.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

const std::string kServerCopy = "ChooseProgress/Progress1";
const std::string kDeviceCopy = "ChooseProgress/Progress2";

void ShowCopy(UIWindow& window, const std::string& path, const ChooseProgressData& copy, std::string_view placeKey) {
  window.SetText(path + "/Diamonds/Textcontent/Text", CommonUtils::FormatNumber(copy.CoinNum));
  // The stored count starts from zero and the label from one: a playedLevelCount of 41 is shown as
  // level 42.
  window.SetText(path + "/Level",
                 fmt::format("{} {}  {}", Localized("UI_common_text_LevelLabel"), copy.Level + 1, Localized(placeKey)));
  window.SetText(path + "/Time", TimeUtils::GetTimeStampDateString(copy.Time, "yyyy-MM-dd HH:mm:ss"));
}

// The device side is read from storage at each call, so the second window shows the progress as it
// stands when that window opens.
void ShowCopies(UIWindow& window, const proto::Profile& serverProfile) {
  ShowCopy(window, kServerCopy, ChooseProgressData(serverProfile.json()), "UI_choose_progress_on_server");
  ShowCopy(window, kDeviceCopy, ChooseProgressData(StorageManager::Instance().ToJson()),
           "UI_choose_progress_on_device");
}

}  // namespace

// The fields are filled in turn, so a JsonError midway is logged and those already read are kept.
ChooseProgressData::ChooseProgressData(std::string_view json) {
  constexpr float kCoinsPerPart = 8;
  try {
    const Json profile = Json::Parse(json);
    Time = profile["StorageCommon"]["updatedAt"].AsInt64();
    Level = profile["StorageM3Game"]["playedLevelCount"].AsInt();
    const Json& coins = profile["StorageHome"]["coins"]["islandId_1"];
    // The amount is stored in two parts: _vc0 of 12 and _vc1 of 5 give 12 * 8 + 5 = 101. Without
    // the entry CoinNum keeps its initial value.
    if (!coins.IsNull())
      CoinNum = Numbers::RoundToInt(coins["_vc0"].AsFloat() * kCoinsPerPart + coins["_vc1"].AsFloat());
  } catch (const JsonError& error) {
    DebugUtil::LogError(error);
  }
}

void UIPopupChooseProgressController::PrivateAwake() {
  isPlayDefaultAudio = false;
  OnClick(kServerCopy + "/Button", [this] { Pick(/*server=*/true); });
  OnClick(kDeviceCopy + "/Button", [this] { Pick(/*server=*/false); });
  IsOpenWindow = true;
}

void UIPopupChooseProgressController::SetData(StorageManager::ServerProfile serverProfile) {
  _serverProfile = std::move(serverProfile);
  ShowCopies(*this, *_serverProfile);
}

void UIPopupChooseProgressController::Pick(bool server) {
  UIManager::Instance()
      .OpenWindow<UIPopupConfirmProgressController>(UINameConst::UIPopupConfirmProgress)
      ->SetData(_serverProfile, server);
  CloseWindowWithinUIMgr();
}

void UIPopupConfirmProgressController::PrivateAwake() {
  OnClick(kServerCopy + "/Button", [this] { Keep(/*server=*/true); });
  OnClick(kDeviceCopy + "/Button", [this] { Keep(/*server=*/false); });
  OnClick("ChooseProgress/BgPopupBoandBig/ButtonClose", Bind(this, &UIPopupConfirmProgressController::BackToChoice));
}

void UIPopupConfirmProgressController::SetData(StorageManager::ServerProfile serverProfile, bool isPickedServerData) {
  _serverProfile = std::move(serverProfile);
  ShowCopies(*this, *_serverProfile);
  // Hiding the other copy hides its button too, so the button left to press confirms the same side
  // that was picked.
  Child(kServerCopy)->SetActive(isPickedServerData);
  Child(kDeviceCopy)->SetActive(!isPickedServerData);
}

bool UIPopupConfirmProgressController::OnBack() {
  BackToChoice();
  return true;
}

void UIPopupConfirmProgressController::Keep(bool server) {
  // At once: whoever waits for the profile must know of the choice before being answered.
  EventDispatcher::Instance().DispatchEventImmediately(EventEnum::UI_CONFIRM_PROGRESS_SELECTED, {server});
  if (server) DebugUtil::Log(" ProfileReplaced -------- OnServerClick StorageMgr ResolveProfileConfict");
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventChooseProfileSelect, server ? "server" : "local");
  // Nothing is settled before this call, which is why the player can go back and forth between the
  // windows until then.
  StorageManager::Instance().ResolveProfileConfict(_serverProfile, server);
  CloseWindowWithinUIMgr();
}

void UIPopupConfirmProgressController::BackToChoice() {
  CloseWindowWithinUIMgr();
  UIManager::Instance()
      .OpenWindow<UIPopupChooseProgressController>(UINameConst::UIPopupChooseProgress)
      ->SetData(_serverProfile);
}

}  // namespace velmora
