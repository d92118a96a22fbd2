/*
 * Gives screens short calls onto the window manager, the localization and the device, and keeps no
 * state of its own. Whether the spinner is up is asked of the window manager by window path each
 * time, so hiding it twice, or when it never opened, does nothing. The choice between pad and
 * phone layouts rests on one test of the screen's shape.
 */
#include "services/screens/global.h"

#include "configs/global_config_manager.h"
#include "engine/canvas/text.h"
#include "engine/core/strings.h"
#include "framework/core/debug_util.h"
#include "framework/services/ports.h"
#include "framework/settings/global_config_keys.h"
#include "framework/utils/common_screen.h"
#include "platform/device.h"
#include "ui/dialogs/tips.h"
#include "ui/dialogs/waiting.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora::Global {

void ShowUIWaiting(float timeout, Action<> onTimeout) { WaitingController::Open(timeout, 0, std::move(onTimeout)); }

void HideUIWaiting() {
  if (const auto window = UIManager::Instance().GetOpenedWindowByPath(UINameConst::UIWaiting)) {
    window->CloseWindowWithinUIMgr(true);
  }
}

bool IsUIWaiting() { return UIManager::Instance().GetOpenedWindowByPath(UINameConst::UIWaiting) != nullptr; }

void ShowHint(std::string_view text) { UIPublicTextFlyController::Popup(text); }

void LogError(std::string content, const std::vector<FormatArgument>& args) {
  // The arguments are appended and not put into placeholders: "load" with 3 and 5 is logged as
  // "load, 3, 5".
  for (const FormatArgument& argument : args) content += ", " + argument.ToString();
  DebugUtil::LogError("异常：{0}", content);
}

std::string GetSignResName(std::string_view typeStr) {
  // "prize" gives "ui_public_pic_prize_bg". The check on the name keeps any other type from
  // yielding the name of a sprite.
  return typeStr == "prize" || typeStr == "new" ? fmt::format("ui_public_pic_{}_bg", typeStr) : "";
}

void SetLocal(Node* node) {
  for (const Ref<Text>& text : node->GetAllInChildren<Text>(true)) {
    // A text with the localizing component is left to that component. The others are overwritten
    // by their translation, so a second call would look up the translation as if it were a key.
    if (!text->Get<LocalizeTextMeshProUGUI>()) text->SetText(Localized(Strings::Trim(text->GetText())));
  }
}

bool isPadSize() { return CommonUtils::IsAtMost16By10(); }

Ref<Node> GetParObjByPlatform(Node* node, std::string_view objNamePad, std::string_view objName) {
  // Both children are set on each call, so the result does not depend on which of them the layout
  // had left on.
  node->Child(objNamePad)->SetActive(isPadSize());
  node->Child(objName)->SetActive(!isPadSize());
  return node->Child(isPadSize() ? objNamePad : objName);
}

void OpenAppStore() {
  const std::string url =
      GlobalConfigManager::Instance().GetGlobalConfigNumberValue(GlobalStringConfigKey::gpstore_url);
  if (url.empty()) {
    DebugUtil::Log("google play store url is empty.not config key:{0},value={1}", GlobalStringConfigKey::gpstore_url,
                   url);
  }
  thisDevice->OpenUrl(url);
}

void OpenReview() { storeReview->OpenReview(); }

}  // namespace velmora::Global
