/*
 * Builds one debug button for each entry of a method table and runs the matching command when it
 * is clicked. Awake finds the template button and the input field, and Start then clones the
 * template through GenerateButtons. A click calls the entry's member pointer on the shared
 * DebugMethods object, which forwards to AsmrCommands. Only EnterAsmrLevel takes an argument, read
 * from the bar that DebugToUI::Instance holds.
 */
#include "debug/method_bar.h"

#include "app/scenes/scene_fsm.h"
#include "debug/asmr_commands.h"
#include "engine/canvas/button.h"
#include "engine/canvas/controls/text_field.h"
#include "engine/canvas/text.h"
#include "engine/core/numbers.h"
#include "framework/core/debug_util.h"

namespace velmora {

DebugMethods DebugMethods::Instance;
Ref<DebugToUI> DebugToUI::Instance;

std::span<const DebugMethods::Method> DebugMethods::Methods() {
  static constexpr Method kMethods[] = {
      {"EnterAsmrLevel", &DebugMethods::EnterAsmrLevel},
      {"FinishAsmrLevel", &DebugMethods::FinishAsmrLevel},
      {"SetAsmrTimeScaleLevel", &DebugMethods::SetAsmrTimeScaleLevel},
      {"ReSetAsmrTimeScaleLevel", &DebugMethods::ReSetAsmrTimeScaleLevel},
      {"CheckAsmrTimeline", &DebugMethods::CheckAsmrTimeline},
      {"CheckAsmrTimelineLoop", &DebugMethods::CheckAsmrTimelineLoop},
      {"ClearnAsmrST", &DebugMethods::ClearnAsmrST},
  };
  return kMethods;
}

void DebugMethods::EnterAsmrLevel() {
  // Falls back to empty text when there is no bar or it has no field.
  const std::string text = DebugToUI::Instance && DebugToUI::Instance->InputField
                               ? DebugToUI::Instance->InputField->GetText()
                               : std::string();
  const auto level = Numbers::TryParseInt(text);
  // Text such as "abc" ends here with a logged error, before any level is entered.
  if (!level) return DebugUtil::LogError("EnterAsmrLevel: \"{0}\" is not a whole number", text);
  AsmrCommands::EnterAsmrLevel(*level);
}

void DebugMethods::FinishAsmrLevel() { AsmrCommands::FinishAsmrLevel(); }
void DebugMethods::SetAsmrTimeScaleLevel() { AsmrCommands::SetAsmrTimeScaleLevel(); }
void DebugMethods::ReSetAsmrTimeScaleLevel() { AsmrCommands::ReSetAsmrTimeScaleLevel(); }
void DebugMethods::CheckAsmrTimeline() { AsmrCommands::CheckAsmrTimeline(); }
void DebugMethods::CheckAsmrTimelineLoop() { AsmrCommands::CheckAsmrTimelineLoop(); }
void DebugMethods::ClearnAsmrST() { AsmrCommands::ClearnAsmrST(/*endEffectToo=*/false); }

void DebugToUI::Awake() {
  Instance = this;
  contentPanel = OwnNode().Child("Buttons");
  buttonPrefab = contentPanel->Child("Button");
  // The template stays in the panel beside its clones, so it is hidden here and each clone is
  // activated by itself.
  buttonPrefab->SetActive(false);
  InputField = Child<TextField>("InputField");
}

void DebugToUI::GenerateButtons() {
  for (const DebugMethods::Method& method : DebugMethods::Methods()) {
    const Ref<Node> button = buttonPrefab->Clone(contentPanel.Get());
    button->SetName(std::string(method.name));
    button->SetActive(true);
    button->Child<Text>("Text")->SetText(std::string(method.name));
    // The member pointer is copied into the handler, which therefore keeps no reference to the
    // loop variable.
    button->Require<Button>()->onClick += [run = method.run] { (DebugMethods::Instance.*run)(); };
  }
}

void DebugToUI::Update() {
  const bool inCare = SceneFsm::Instance().GetCurrSceneType() == StatusType::Asmr;
  // Switches the bar's children, not its own node, and skips those already in the right state.
  for (Node* child : OwnNode().ChildSpan()) {
    if (child->ActiveSelf() != inCare) child->SetActive(inCare);
  }
}

}  // namespace velmora
