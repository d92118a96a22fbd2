/*
 * Gathers small steps that the lobby's screens repeat: finding a text or button by its path,
 * formatting a rate, showing the blurred room and opening the shop or the settings. It holds no
 * state and works through the nodes and managers it is given or looks up.
 */
#include "home/lobby/lobby_helpers.h"

#include <fmt/format.h>

#include "app/guide/guide_sub_system.h"
#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "engine/data/format.h"
#include "framework/services/scene_blur_manager.h"
#include "home/lobby/ports.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_manager.h"

namespace velmora::Lobby {

void SetText(const Node& root, std::string_view path, std::string_view text) {
  root.Child<LocalizeTextMeshProUGUI>(path)->SetText(text);
}

Ref<Button> OnClick(const Node& root, std::string_view path, const Action<>& action) {
  const auto button = root.Child<Button>(path);
  // Adds to the handlers already there, so wiring the same button twice runs both actions.
  button->onClick += action;
  return button;
}

std::string Percent(float rate) { return FormatPercent(static_cast<int>(rate * 100)); }

void ShowBlurredRoom(Image& background) {
  const SpritePtr picture = SceneBlurManager::Instance().GetBlurSprite();
  background.SetActive(picture != nullptr);
  if (picture) background.SetSprite(picture);
}

void OpenShop(bool withBackground, std::string_view source) { lobbyShop->OpenShop(withBackground, source); }

void OpenSettings() {
  // Checked before the sound, so that an ignored tap stays silent.
  if (GuideSubSystem::Instance().IsShowingGuide()) return;
  PlayButtonSound();
  UIManager::Instance().OpenWindow(UINameConst::UIPopupSet, {false});
}

}  // namespace velmora::Lobby
