#include "ui/windows/ui_window_base.h"

#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/text.h"
#include "engine/core/log.h"
#include "engine/input/touch_hold.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"

namespace velmora {

void UIWindowBase::InitCanvas() {
  if (isCancalCanvas() || canvas) return;
  canvas = OwnNode().GetOrAdd<Canvas>();
  canvas->SetOverrideSorting(true);
}

Ref<Node> UIWindowBase::FindObj(std::string_view path, Node* parent) const {
  return parent ? parent->Find(path) : Find(path);
}

Ref<Button> UIWindowBase::OnClick(std::string_view path, ClickAction action, bool playAudio) {
  const auto button = Child<Button>(path);
  Listen(*button, std::move(action), playAudio);
  return button;
}

Ref<Node> UIWindowBase::BindEvent(std::string_view target, ClickAction action, bool playAudio) {
  return BindEvent(target, nullptr, std::move(action), playAudio);
}

Ref<Node> UIWindowBase::BindEvent(std::string_view target, Node* parent, ClickAction action, bool playAudio) {
  const auto node = FindObj(target, parent);
  if (!node) {
    EngineErrors::Report("未找到　{}/{}", OwnNode().Name(), target);
  } else if (const auto button = node->Get<Button>()) {
    Listen(*button, std::move(action), playAudio);
  }
  return node;
}

void UIWindowBase::Listen(Button& button, ClickAction action, bool playAudio) {
  // A button that is bound to keep quiet does not click by itself either.
  if (!playAudio) button.SetSilent(true);
  button.onClick += Guard(this, [this, node = button.GetNode(), action = std::move(action), playAudio] {
    if (playAudio) PlayClickSound();
    action(node);
  });
}

void UIWindowBase::SetText(std::string_view path, std::string_view text) {
  Child<Text>(path)->OwnNode().GetOrAdd<LocalizeTextMeshProUGUI>()->SetText(text);
}

void UIWindowBase::MarkModalShade() {
  const Ref<Node> dim = OwnNode().FindDescendant("Dim");
  const Ref<Graphic> shade = dim ? dim->Get<Graphic>() : nullptr;
  if (shade && shade->RaycastTarget()) dim->GetOrAdd<ModalShade>();
}

void UIWindowBase::ShowUI() {
  _isOpen = true;
  if (OwnNode().IsDoomed()) return Log::Info("UI已被销毁:{}", _windowName);
  SetActive(true);
}

void UIWindowBase::HideUI() {
  _isOpen = false;
  SetActive(false);
}

void UIWindowBase::DestroyUI() {
  _isOpen = false;
  OwnNode().Destroy();
}

void UIWindowBase::LocalizePlainTexts(Node& root) {
  for (const auto& text : root.GetAllInChildren<Text>(true)) {
    if (text->Get<LocalizeTextMeshProUGUI>()) continue;
    if (const auto localized = LocalizationManager::Instance().TryGetLocalizedString(text->GetText())) {
      text->SetText(*localized);
    }
  }
}

}  // namespace velmora
