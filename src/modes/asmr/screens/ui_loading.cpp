#include "modes/asmr/screens/ui_loading.h"

#include "app/scenes/scene_fsm.h"
#include "assets/resources_manager.h"
#include "engine/animation/animator.h"
#include "engine/canvas/text.h"
#include "modes/asmr/model/asmr_model.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/common_animation.h"

namespace velmora::ASMR {
namespace {

constexpr int kFramesToReadTheAtlas = 30;

}  // namespace

void UILoading::Open(LoadingType type, Action<> callback, RowPtr<Level> row) {
  switch (type) {
    case LoadingType::Enter:
      // The level's pictures and music, which its first frame would otherwise read itself. The level comes after the
      // curtain: its atlas is given half a second of frames to be read in, where frames drawn one after another at
      // once gave the 10 MB of it too few and the fourth stood waiting for the thread.
      ResourcesManager::Instance().PreloadSpriteAtlas("asmr", kFramesToReadTheAtlas);
      Model::Instance().PreloadMusic("sfx_ASMR_bg");
      SceneFsm::Instance().ChangeState(StatusType::Transition, {StatusType::Asmr, std::move(row)});
      break;
    case LoadingType::Leave:
      SceneFsm::Instance().ChangeState(StatusType::Transition, {StatusType::BackHome, false});
      break;
    default: return;
  }
  callback();
}

void UILoading::Close(Action<> callback) {
  const auto window = UIManagerForRcOnly::Instance().GetOpenedWindow<UILoading>();
  if (!window || window->_closing) return;
  window->_closing = true;
  StartGlobalRoutine(StartClose(window, std::move(callback)));
}

void UILoading::PrivateAwake() {
  isPlayDefaultOpenAudio = false;
  isPlayDefaultCloseAudio = false;
  SetEffectUIAnimation(false);
  Ref<Node> text;
  if (TryGetItem("DownloadingText", text)) {
    DownloadingText = text->Get<Text>();
    text->SetActive(false);
  }
}

void UILoading::Init(int /*levelId*/, LoadingType /*type*/, Action<> callback) {
  StartGlobalRoutine(OpenAnimation(this, std::move(callback)));
}

Routine UILoading::OpenAnimation(Ref<UILoading> window, Action<> callback) {
  const Ref<Animator> animator = window->Get<Animator>();
  if (animator) animator->Play("appear");
  co_await EndOfFrame();
  co_await Seconds(animator ? CommonUtils::GetAnimTime(animator, "appear") : 0);
  callback();
}

Routine UILoading::StartClose(Ref<UILoading> window, Action<> callback) {
  if (window->DownloadingText) window->DownloadingText->OwnNode().SetActive(false);
  const Ref<Animator> animator = window->Get<Animator>();
  if (animator) animator->Play("disappear");
  co_await EndOfFrame();
  co_await Seconds(animator ? CommonUtils::GetAnimTime(animator, "disappear") : 0);
  if (window) window->CloseWindowWithinUIMgr(true, true);
  callback();
}

}  // namespace velmora::ASMR
