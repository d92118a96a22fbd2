#include "platform/desktop/system_screens.h"

#include <utility>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/input/input.h"
#include "engine/input/modal_cover.h"
#include "engine/input/touch_hold.h"
#include "engine/layout/layout.h"
#include "engine/scene/engine.h"

namespace velmora {
namespace {

Routine WaitAndAnswer(Action<> answer, float seconds) {
  co_await RealSeconds(seconds);
  answer();
}

bool CanShow() { return !SystemScreens::canShow || SystemScreens::canShow(); }

// The phone's back key on a sheet of the system gives the answer that its cancel button gives, or the only answer of a
// sheet that has just one; a sheet that asks for a choice waits for it.
class BackKeyAnswer : public Component {
 public:
  Ref<Button> answer;

 protected:
  void Update() override {
    if (answer && Input::KeyWentDown(Key::Escape)) std::exchange(answer, nullptr)->Click();
  }
};

Ref<Button> BackAnswerOf(const std::vector<Ref<Button>>& answers) {
  for (const Ref<Button>& button : answers) {
    if (button->OwnNode().Name() == "ButtonCancel") return button;
  }
  return answers.size() == 1 ? answers.front() : nullptr;
}

Routine RunDialog(std::string name, Action<const std::string&> onAnswer, Action<Node&> prepare) {
  co_await NextFrame();
  co_await Until(&CanShow);
  const Ref<Node> dialog = SystemScreens::Open(name);
  if (!dialog) co_return;
  dialog->Add<ModalCover>();
  prepare(*dialog);
  const auto answers = dialog->Child("Root/Answers")->GetAllInChildren<Button>();
  for (const auto& button : answers) {
    button->onClick += [dialog, onAnswer, answer = button->OwnNode().Name()] {
      SystemScreens::Dismiss(dialog);
      onAnswer(answer);
    };
  }
  dialog->Add<BackKeyAnswer>()->answer = BackAnswerOf(answers);
}

// A screen takes no tap until it has appeared: the second tap of a quick double tap on the button that opened it would
// otherwise land on what the player has not yet seen, an ad's link to its store or a sheet's "Pay".
class AppearHold : public Component {
 protected:
  void Awake() override {
    // Should the fade never end, the hold lapses by itself.
    constexpr float kLongestAppear = 1.5f;
    _hold = OwnNode().Add<TouchHold>();
    _hold->HoldFor(kLongestAppear);
  }

  void Update() override {
    const auto animator = Get<Animator>();
    if (animator && animator->IsInState("appear") && animator->CurrentPhase() < 1 && _hold->Holding()) return;
    velmora::Destroy(_hold);
    velmora::Destroy(this);
  }

 private:
  Ref<TouchHold> _hold;
};

}  // namespace

Ref<Node> SystemScreens::Open(std::string_view name) {
  const LayoutPtr layout = CanShow() ? Assets::Find<Layout>("Prefabs/Simulated/" + std::string(name)) : nullptr;
  if (!layout) return {};
  const Ref<Node> screen = layout->Instantiate();
  screen->KeepAcrossScenes();
  for (const auto& animator : screen->GetAllInChildren<Animator>(/*includeInactive=*/true)) animator->SetUnscaled(true);
  screen->Add<AppearHold>();
  return screen;
}

void SystemScreens::Dismiss(Node* screen) {
  constexpr float kFadeSeconds = 0.2f;
  if (!screen || Engine::Instance().IsQuitting()) return;
  for (const auto& button : screen->GetAllInChildren<Button>(/*includeInactive=*/true)) button->onClick.Clear();
  screen->Require<Animator>()->Play("disappear");
  AnswerLater([fading = Ref<Node>(screen)] { Destroy(fading); }, kFadeSeconds);
}

void SystemScreens::Ask(std::string name, Action<const std::string&> onAnswer, Action<Node&> prepare) {
  StartGlobalRoutine(RunDialog(std::move(name), std::move(onAnswer), std::move(prepare)));
}

void AnswerLater(Action<> answer, float seconds) { StartGlobalRoutine(WaitAndAnswer(std::move(answer), seconds)); }

void SendToReceiver(std::string_view receiverName, std::string_view method, const std::string& message) {
  for (Node* root : Engine::Instance().Roots()) {
    if (root->Name() != receiverName) continue;
    root->CallMethod(method, {message});
    return;
  }
}

}  // namespace velmora
