/*
 * Connects the interface to the rest of the program and can bring it up alone. RegisterUi
 * registers the component classes and fills the ports through which lower layers reach the
 * interface. StartInterface builds the running state from the profile up to the windows, but
 * doesn't call RegisterUi, so its caller must have registered the classes first.
 */
#include "ui/interface.h"

#include "assets/ports.h"
#include "configs/global_config_manager.h"
#include "engine/canvas/button.h"
#include "network/remote/changeable_config.h"
#include "storage/storage_manager.h"
#include "storage/storage_sub_system.h"
#include "ui/audio/audio_manager.h"
#include "ui/audio/setting_manager.h"
#include "ui/dialogs/cannot_save.h"
#include "ui/dialogs/download_fail_window.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/notice.h"
#include "ui/dialogs/tips.h"
#include "ui/dialogs/transitions.h"
#include "ui/dialogs/waiting.h"
#include "ui/lists/scroll_parts.h"
#include "ui/localization/locale_config_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/localization/text_shapes.h"
#include "ui/motion/ani_curve_tools.h"
#include "ui/motion/ui_state.h"
#include "ui/render/scene_renderers.h"
#include "ui/tools/effect_tools.h"
#include "ui/tools/figure_tools.h"
#include "ui/tools/small_parts.h"
#include "ui/tools/touch_tools.h"
#include "ui/windows/spending_button.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

// Lets code that knows only AssetsNoticePort open a dialog of the interface.
struct DownloadFailNotice final : AssetsNoticePort {
  void TellDownloadFailed() override { UIPopupDownLoadFailController::Open(); }
};

struct RemoteLocales final : RemoteLocalePort {
  std::string AddChangeableConfig(const std::string& key, const std::string& builtIn) override {
    // Falls back to the built-in text when the remote configuration returns no value, so the
    // caller gets a usable string either way.
    return ChangeableConfig::Instance().AddChangeableConfig(key, builtIn).value_or(builtIn);
  }
};

}  // namespace

void RegisterUi() {
  RegisterComponents<UIRoot, LocalizeTextMeshProUGUI, CircleText, TMTextWrap, CameraTextureVisitor>();
  RegisterComponents<UIPopupNoticeController, UIPopupMsgBoxController, UIPopupComingSoonController, WaitingController,
                     UIPopupCannotSaveController, UIPopupDownLoadFailController>();
  RegisterComponents<CommonTipsController, CommonHintController, UICommonFlyController, UIPublicTextFlyController>();
  RegisterComponents<UITransitionController, LoadingTransitionController, BackKeyButton, SpendingButton>();
  RegisterComponents<ButtonLongPress, CKEmptyButton, CKEmptyRaycast, CKScrollView>();
  RegisterComponents<AnimCurvePlayer, ParticalOrderInLayer, SkeletonGraphicEx, SpineAnimationChange>();
  RegisterComponents<UIState, UIStateGroup, GameUIAnimation, AniCurveTools, NewAniCurveTools>();
  RegisterComponents<ButtonUtils, EmptyGraph, NoDrawingRayCast, NotchAjust, SliderZero>();
  RegisterLists();
  // Set on the Button class, so no single button has to be given the sound.
  Button::SetClickSoundHook(&PlayButtonSoundIfQuiet);
  // From here on the ports have something behind them; code that uses them should run after
  // RegisterUi.
  assetsNotice.Emplace<DownloadFailNotice>();
  remoteLocales.Emplace<RemoteLocales>();
}

void StartInterface(std::string_view locale) {
  // Skipped when the app or an earlier call has already brought storage up, so the profile isn't
  // started twice.
  if (!StorageManager::Instance().Inited()) LaunchSubSystem<StorageSubSystem>();
  GlobalConfigManager::Instance().InitTableConfigs();
  LocaleConfigManager::Instance().LoadBakLocale();
  LocaleConfigManager::Instance().InitConfigs(false);
  LocalizationManager::Instance().MatchLanguage();
  // The caller's locale comes in only here, once the locale tables are loaded and MatchLanguage
  // has run.
  LocalizationManager::Instance().SetCurrentLocale(locale);
  SettingManager::Instance().Init();
  // The root comes before UIManager, and both follow the texts and settings, so windows opened
  // afterwards find these ready.
  UIRoot::Create();
  UIManager::Instance().Init();
}

}  // namespace velmora
