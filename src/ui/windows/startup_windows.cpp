/*
 * Holds the fixed table of windows known before any feature registers its own, and hands it out as
 * a read-only span. UIManager::Init copies the rows into its registry, where OpenWindow looks up a
 * path to learn the layer and type of the window it makes. A path without a row there cannot be
 * opened by OpenWindow, while OpenSaffrelWindow takes the layer and type from its caller and needs
 * no row. Names without a qualifier come from UINameConst and those after Screw:: from
 * SMUINameConst, so UIShop and Screw::UIShop are separate constants.
 */
#include "ui/windows/startup_windows.h"

#include "ui/windows/window_names.h"

namespace velmora {
namespace {

using namespace UINameConst;
namespace Screw = SMUINameConst;
using Layer = UIWindowLayer;
using Type = UIWindowType;

// The fields of a row are path, layer and type, and a row with only a path takes Normal for both
// others. The type is not read from the name: UIPopupSet is registered as Normal, so opening it
// leaves the manager's popup flag alone, while UIPopupPause is a PopupTip and raises it. Init
// ignores a path that is registered already, so of two rows with equal paths the first would
// count, without a warning. The order of rows gives no place on the screen, since within a layer
// the window opened last lies on top.
constexpr StartupWindow kWindows[] = {
    {LoadingTransition, Layer::Loading, Type::Normal},
    {UINotice, Layer::Notice, Type::Normal},
    {UIPopupCannotSave, Layer::Notice, Type::PopupTip},
    {UIWaiting, Layer::Notice, Type::Normal},
    {UIPopupChooseProgress, Layer::Max, Type::PopupTip},
    {UIPopupConfirmProgress, Layer::Max, Type::PopupTip},
    {UIPopupPause, Layer::Notice, Type::PopupTip},
    {CommonTips, Layer::Notice, Type::PopupTip},
    {CommonHint, Layer::Notice, Type::PopupTip},
    {UIPopupUnlockRoom, Layer::Normal, Type::PopupTip},
    {UIPopupFreeCoins, Layer::Normal, Type::PopupTip},
    {UIPopupPurchaseProp, Layer::Normal, Type::PopupTip},
    {UIReward, Layer::Normal, Type::PopupTip},
    {UIRewardBox, Layer::Normal, Type::PopupTip},
    {UIPopupRateUs, Layer::Normal, Type::PopupTip},
    {UIPopupLikeUs, Layer::Normal, Type::PopupTip},
    {UIPopupBox, Layer::Normal, Type::PopupTip},
    {UIPopupNoMoney, Layer::Normal, Type::PopupTip},
    {UIPopupUnlock, Layer::Normal, Type::PopupTip},
    {UIPopupWelcome, Layer::Normal, Type::PopupTip},
    {UIPopupCompensate, Layer::Normal, Type::PopupTip},
    {UIPopupDailySign, Layer::Normal, Type::PopupTip},
    {"UIGame/UISetOut", Layer::Normal, Type::PopupTip},  // No flow opens it, and it has no layout.
    {"UIGame/UIGameGetGift", Layer::Normal, Type::PopupTip},
    {"UIGame/UIPrompt", Layer::Normal, Type::PopupTip},
    {"UIGame/UIGameGetProps", Layer::Normal, Type::PopupTip},
    {"UIGame/UIGameVictory", Layer::Normal, Type::PopupTip},
    {"UIGame/UIRevive", Layer::Normal, Type::PopupTip},
    {"UIGame/UIGameFailed", Layer::Normal, Type::PopupTip},
    {"UIGame/UIGameFailedForDungeon", Layer::Normal, Type::PopupTip},
    {"UIGame/UIGameGoldLevelFailed", Layer::Normal, Type::PopupTip},
    {"UIGame/UINoMuchCoin", Layer::Normal, Type::PopupTip},
    {UIPopupDeleteNotice, Layer::Normal, Type::PopupTip},
    {UIPopupDeleteNoticeConfirmation, Layer::Normal, Type::PopupTip},

    {UILogin},
    {UIPopupSet},
    {UITransition},
    {UIMainHome},
    {UIShop},
    {UIPreview},   // No flow opens it, and it has no layout.
    {ThemeGroup},  // No flow opens it, and it has no layout.
    {UIPopupDaily},
    {UIPopupMysteryGift},
    {UIGameGetReward},
    {UIPopupRetry},  // No flow opens it, and it has no layout.
    {UIContactUs},
    {UIGuidePortrait},
    {UIMsgBox},
    {UISaveProgress},
    {CloseRoomView},
    {UIPopupDownLoad},
    {UIPopupDownLoadFail},
    {UIPopupDownLoadFinish},
    {UIPopupNewEvent},
    {UIPopupRVReward},
    {UIDecorationMain},  // No flow opens it, and it has no layout.
    {UISpin},            // No flow opens it, and it has no layout.
    {UIChooseRoom},
    {UIPopupDailyBonus},
    {UIBuyEnergy},
    {UIPopupMail},
    {"UIGame/UIGameMain"},
    {"Home/UIPopupNoPigCoin"},
    {"UIGame/UIPopupPigBank"},
    {"UIGame/PiggyBankReward"},
    {UICollectionGolden},
    {UIDailyRV},
    {UIDailyChallenge},
    {UISKIPADS},
    {UIMainRewardItem},
    {UIPopupNoGolden},
    {UIPopupLanguage},
    {UIPopupMoreGame},
    {UIPopupComingSoon},
    {UIPopupNoviceGift},
    {"UI/Activities/FirstPayPack/Prefabs/FirstPayPack"},
    {UICommonFly},
    {UIGameCollectTargetUI},
    {UIPopupNoCollection},
    {UIPopupCollectionComingSoon},
    {UIChooseRoomPreview},
    {UICurrentCoins},
    {UIASMRFinish},
    {UIASMRGameSuccess},
    {UIASMRLevel},
    {UIASMRUICreature},
    {Screw::UIWin_Game},
    {Screw::UIWin_GameVictory},
    {Screw::UIWin_GameFail},
    {Screw::UIWin_DifficultHint},
    {Screw::UIWin_TimeLimitLevelHint},
    {Screw::UIPop_UnlockItem},
    {Screw::UIPop_BuyItem},
    {Screw::UIPop_GameQuit},
    {Screw::UIPop_GameQuitConfirm},
    {Screw::UIWin_UnlockAdditionPlay},
    {Screw::UIPopupNoMoney},
    {Screw::UIPopupDailySign},
    {Screw::UIWeeklyChallengePop},
    {Screw::UIWeeklyChallengeHelp},
    {Screw::UINewcomerGift},
    {Screw::UIPopupMail},
    {Screw::UIShop},
    {Screw::UIBuyEnergy},
    {Screw::UIRaycastMask},
    {Screw::UISKIPADS},
    {Screw::UIItem_Resource},
    {Screw::UISMFirstPayPack},
    {Screw::UITMatchDebugUI},
    {UIEmailAccountMain},
    {UIEmailAddress},
    {UIEmailVerifyCode},
    {UIEmailAccountGetRewards},
    {UIEmailVerifyWarn},
    {UIEmailVerifyExit},
};

}  // namespace

// The table is a constant with static storage, so the span and the paths in it stay valid for the
// whole run and a caller may keep them.
std::span<const StartupWindow> StartupWindows() { return kWindows; }

}  // namespace velmora
