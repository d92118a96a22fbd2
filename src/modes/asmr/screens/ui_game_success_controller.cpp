/*
 * Shows what a finished level pays and leads the player home; a second, plain window serves as the
 * ending's overlay. Open passes the level as a window argument, and OnOpenWindow turns it into a
 * list of rewards and claims that list at once, so the amounts paid are the amounts listed. The
 * quit button and the back key both end in OnQuitClick, which also closes the level window
 * beneath. The flags isGetReward and _leaving hold a claim and a leave to one per opening.
 */
#include "modes/asmr/screens/ui_game_success_controller.h"

#include "app/scenes/scene_fsm.h"
#include "assets/resources_manager.h"
#include "economy/wallet/res_data.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/scene/node.h"
#include "framework/core/debug_util.h"
#include "framework/utils/common_tweens.h"
#include "framework/utils/utils.h"
#include "modes/asmr/runtime/asmr_level.h"
#include "modes/asmr/screens/ui_loading.h"
#include "network/kept_claims.h"
#include "ui/audio/audio_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora::ASMR {
namespace {

constexpr auto kRewardItem = "Asmr/Prefabs/MaskHead";

}  // namespace

Ref<UIGameSuccessController> UIGameSuccessController::Open(ASMRLevel& level) {
  return UIManager::Instance().OpenWindow<UIGameSuccessController>(UINameConst::UIASMRGameSuccess,
                                                                   {std::make_shared<UILevelData>(level)});
}

Ref<UIGameSuccessController> UIGameSuccessController::GetWindow() {
  return UIManager::Instance().GetOpenedWindowByPath<UIGameSuccessController>(UINameConst::UIASMRGameSuccess);
}

void UIGameSuccessController::PrivateAwake() {
  _rootNode = GetItem("Root");
  _content = GetItem("Root/Frame/RoleGroup/ViewPort/Content");
  _rewardItem_prefab = ResourcesManager::Instance().LoadResource<Layout>(kRewardItem);
  OnClick("Root/Frame/UI_button/BtQuit", Bind(this, &UIGameSuccessController::OnQuitClick));
}

void UIGameSuccessController::OnOpenWindow(const Args& args) {
  if (_rootNode) CommonUtils::TweenOpen(_rootNode);
  // No arguments, an argument of another type and a null pointer all end in an empty UILevelData,
  // whose Level() is null.
  const auto data = !args.Empty() ? args[0].TryGet<std::shared_ptr<UILevelData>>() : std::nullopt;
  _uiLevelData = data && *data ? **data : UILevelData();
  // Reset at each opening, since a flag still set from an earlier one would block the claim or the
  // way out.
  isGetReward = false;
  _leaving = false;
  if (!_uiLevelData.Level()) return;
  BuildContent();
  Claim();
}

bool UIGameSuccessController::OnBack() {
  OnQuitClick();
  return true;
}

void UIGameSuccessController::BuildContent() {
  if (_content) _content->DestroyChildren();
  _rewardList.clear();
  ASMRLevel* level = _uiLevelData.Level();
  Model& model = Model::Instance();
  _row = model.GetLevelConfig(level->LevelContext().LevelConfig().Id);
  _record = _row ? model.GetLevelStorageByLevelId(_row->Id) : nullptr;
  // Kept in a field, like the row and the record, so that Pay does not have to ask the level.
  _completion = level->LevelContext().GetCurrentCompltete();
  if (_row && _record) {
    for (const LevelReward& reward : model.RewardsOfClaim(*_row, _record)) {
      rewardData entry{reward.itemId, reward.itemCount, nullptr};
      if (_rewardItem_prefab && _content) {
        entry.tr = _rewardItem_prefab->Instantiate(_content);
        if (const Ref<Image> icon = entry.tr->Find<Image>("Cell/Icon"))
          icon->SetSprite(ResData(reward.itemId, reward.itemCount).GetIconSprite());
        if (const Ref<Text> count = entry.tr->Find<Text>("Cell/Text"))
          count->SetText(CommonUtils::FormatNumber(reward.itemCount));
      }
      // Added even when no cell could be made for it, because Pay works from this list and not
      // from the nodes.
      _rewardList.push_back(entry);
    }
  }
  // OnOpenWindow claims right after this, so a failing sound is logged here instead of being
  // thrown past the claim.
  try {
    AudioManager::Instance().StopAllMusic();
    model.PlayCommonSound("sfx_win", false);
  } catch (const std::exception& error) {
    DebugUtil::LogError("ASMR win sound: {0}", error.what());
  }
}

void UIGameSuccessController::Pay() {
  if (!_row || !_record) return;
  std::vector<LevelReward> rewards;
  for (const rewardData& entry : _rewardList) rewards.push_back({entry.itemId, entry.itemCount});
  Model::Instance().ClaimRewards(*_row, _record, rewards, _completion);
}

// The reward shown is the player's as it shows, kept on the disk with the level cared for: a game ended while the
// window was open came back with the level done and its reward gone, and the lobby on the next friend.
void UIGameSuccessController::Claim() {
  if (isGetReward) return;
  // Set before paying, so a call that comes in while Pay runs returns above.
  isGetReward = true;
  Pay();
  KeptClaims::SaveWithProfile();
}

void UIGameSuccessController::OnQuitClick() {
  if (_leaving) return;
  // Whatever is claimed, a leave counts once.
  _leaving = true;
  Claim();
  GoHome();
}

void UIGameSuccessController::GoHome() {
  // In the mode's scene, UILoading::Open starts the change to the lobby and then runs the callback
  // straight away. The callback tests the window because it may have gone by then. In another
  // scene there is nothing to change, so both windows just close.
  if (SceneFsm::Instance().GetCurrSceneType() == StatusType::Asmr) {
    const Ref<UIGameSuccessController> self(this);
    UILoading::Open(UILoading::LoadingType::Leave, [self] {
      if (self) self->CloseWindowWithinUIMgr(true);
      UILevelController::Close();
    });
    return;
  }
  CloseWindowWithinUIMgr(true);
  UILevelController::Close();
}

void UIGameSuccessController::QuicklyGetRewardAndClose() {
  // Unlike OnQuitClick, this starts no scene change and leaves the level window as it is.
  Claim();
  CloseWindowWithinUIMgr(true);
}

Ref<UIASMRFinishController> UIASMRFinishController::Open() {
  return UIManager::Instance().OpenWindow<UIASMRFinishController>(UINameConst::UIASMRFinish);
}

void UIASMRFinishController::Close() { UIManager::Instance().CloseWindow(UINameConst::UIASMRFinish, true); }

Ref<UIASMRFinishController> UIASMRFinishController::GetWindow() {
  return UIManager::Instance().GetOpenedWindowByPath<UIASMRFinishController>(UINameConst::UIASMRFinish);
}

}  // namespace velmora::ASMR
