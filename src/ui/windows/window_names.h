/*
 * Holds the layout paths by which windows are opened and closed, in two sets: the main game's, and
 * the screw mode's laid over it. A path also serves as the window's WindowName(), which the window
 * hands back to the manager when it closes itself, so the text here is the window's identity. The
 * constant's own name is only a handle for callers. The namespace that a caller writes in front of
 * a name decides which set answers.
 */
#pragma once

// A window is named by the path of its layout. The last segment, followed by "Controller", names its class.
namespace velmora::UINameConst {

// Each constant is a pointer to a literal. Comparing one with WindowName(), a std::string,
// compares the text, but == between two constants compares addresses; make one a std::string_view
// first.
inline constexpr auto UILogin = "Home/UILogin";
inline constexpr auto LoadingTransition = "Home/LoadingTransition";
// Constant and path differ here, and the class follows the path: UIHomeMainController, not
// UIMainHomeController. Renaming a constant touches its callers alone, while changing the text
// changes which layout and which class are meant.
inline constexpr auto UIMainHome = "Home/UIHomeMain";
inline constexpr auto UIPopupUnlockRoom = "Home/UIUnlockRoom";
inline constexpr auto UIMainGroup = "Home/UIMainGroup";
inline constexpr auto UIPreview = "Home/UIPreview";
inline constexpr auto UIChooseRoomPreview = "Home/UIChooseCollectionPreview";
inline constexpr auto ThemeGroup = "Home/ThemeGroup";
inline constexpr auto UIPopupDaily = "Home/UIPopupDaily";
inline constexpr auto UIPopupFreeCoins = "Home/UIPopupFreeCoins";
// The path counts letter for letter, so the class that belongs to it is
// UIPopupMisteryGiftController, however the constant is spelled.
inline constexpr auto UIPopupMysteryGift = "Home/UIPopupMisteryGift";
inline constexpr auto UIContactUs = "Home/UIPopupContactUs";
inline constexpr auto UIPopupLanguage = "Home/UIPopupLanguage";
inline constexpr auto UIPopupMoreGame = "Home/UIPopupMoreGame";
inline constexpr auto UIPopupRateUs = "Home/UIPopupRateUs";
inline constexpr auto UIPopupLikeUs = "Home/UIPopupLikeUs";
inline constexpr auto UIPopupBox = "Home/UIPopupBox";
inline constexpr auto CloseRoomView = "Home/CloseRoomView";
inline constexpr auto UIPopupNoMoney = "Home/UIPopupNoMoney";
inline constexpr auto UIPopupUnlock = "Home/UIPopupUnlock";
inline constexpr auto UIPopupDownLoad = "Home/UIPopupDownLoad";
inline constexpr auto UIPopupDownLoadFail = "Home/UIPopupDownLoadFail";
inline constexpr auto UIPopupDownLoadFinish = "Home/UIPopupDownLoadFinish";
inline constexpr auto UIPopupNewEvent = "Home/UIPopupNewEvent";
inline constexpr auto UIPopupRVReward = "Home/UIPopupRVReward";
inline constexpr auto UISpin = "Home/UISpin";
inline constexpr auto UIChooseRoom = "Home/UIChooseRoom";
inline constexpr auto UIPopupDailyBonus = "Home/UIPopupDailyBouns";
inline constexpr auto UIPopupDailySign = "Home/UIPopupDailySign";
// A last segment need not begin with UI: this one gives CommonGetRewardController, and the next
// CommonGetRewardBoxController.
inline constexpr auto UIReward = "Home/CommonGetReward";
inline constexpr auto UIRewardBox = "Home/CommonGetRewardBox";
inline constexpr auto UIPopupMail = "Home/UIPopupMail";
inline constexpr auto UICommonFly = "Home/UICommonFly";
inline constexpr auto UIPopupWelcome = "Home/UIPopupWelcome";
inline constexpr auto UIPopupCompensate = "Home/UIPopupCompensate";
inline constexpr auto UIBuyEnergy = "Home/UIBuyEnergy";
inline constexpr auto UICurrentCoins = "Home/UICurrentCoins";
inline constexpr auto UIPopupPurchaseProp = "Home/UIPopupPurchaseProp";
inline constexpr auto UIDecorationMain = "Home/UIDecorationMain";
inline constexpr auto UICollection = "Home/UICollection";
inline constexpr auto UICollectionGolden = "Home/UIPopupGoldenReward";
inline constexpr auto UIPopupNoGolden = "Home/UIPopupNoGloden";
inline constexpr auto UIDailyRV = "Home/UIDailyRV";
inline constexpr auto UIPopupComingSoon = "Home/UIPopupComingSoon";
inline constexpr auto UIPopupDeleteNotice = "Home/UIPopupDeleteNotice";
inline constexpr auto UIPopupDeleteNoticeConfirmation = "Home/UIPopupDeleteNoticeConfirmation";
inline constexpr auto UIMainRewardItem = "Home/UIMainRewardItem";
inline constexpr auto UIPopupNoviceGift = "Home/UIPopupNoviceGift";
inline constexpr auto UISKIPADS = "Home/UISkipAds";

// The folder is no part of the class name: "Common/UIPopupSaveProgress" gives
// UIPopupSaveProgressController. Two main game paths that differed in their folders alone would
// therefore ask for the same class.
inline constexpr auto UISaveProgress = "Common/UIPopupSaveProgress";
inline constexpr auto UINotice = "Common/UIPopupNotice";
inline constexpr auto UIPopupCannotSave = "Common/UIPopupCannotSave";
inline constexpr auto UIMsgBox = "Common/UIPopupMsgBox";
inline constexpr auto UIPopupChooseProgress = "Common/UIPopupChooseProgress";
inline constexpr auto UIPopupConfirmProgress = "Common/UIPopupConfirmProgress";
inline constexpr auto UIGuidePortrait = "Common/UIGuidePortrait";
inline constexpr auto UIWaiting = "Common/Waiting";
inline constexpr auto CommonTips = "Common/CommonTips";
inline constexpr auto CommonHint = "Common/CommonHint";

inline constexpr auto UIPopupPause = "UIGame/UIPopupPause";
inline constexpr auto UIPopupRetry = "UIGame/UIPopupRetry";
inline constexpr auto UIPopupSet = "UIGame/UIPopupSet";
inline constexpr auto UIGameCollectTargetUI = "UIGame/UIGameCollectionTarget";
inline constexpr auto UIGameGetReward = "UIGame/UIGameGetReward";

inline constexpr auto UITransition = "Transition/UITransition";

// SMUINameConst has a UIShop of its own, also ending in UIShopMain, so the namespace in front
// decides which shop is meant.
inline constexpr auto UIShop = "Shop/UIShopMain";

inline constexpr auto UIDailyChallenge = "DailyChallenge/UIDailyChallengeMain";

inline constexpr auto UIASMRFinish = "Asmr/Prefabs/UIASMRFinish";
// The ASMR in this constant and the two after it is missing from their last segments, so the
// classes are UIGameSuccessController, UILevelController and UICreatureController.
inline constexpr auto UIASMRGameSuccess = "Asmr/Prefabs/UIGameSuccess";
inline constexpr auto UIASMRLevel = "Asmr/Prefabs/UILevel";
inline constexpr auto UIASMRUICreature = "Asmr/Prefabs/UICreature";

// In this group constant and last segment agree, so UIEmailAddress, for one, leads straight to
// UIEmailAddressController.
inline constexpr auto UIEmailAccountMain = "Public/System/EmailAccount/Prefabs/UIEmailAccountMain";
inline constexpr auto UIEmailAddress = "Public/System/EmailAccount/Prefabs/UIEmailAddress";
inline constexpr auto UIEmailVerifyCode = "Public/System/EmailAccount/Prefabs/UIEmailVerifyCode";
inline constexpr auto UIEmailAccountGetRewards = "Public/System/EmailAccount/Prefabs/UIEmailAccountGetRewards";
inline constexpr auto UIEmailVerifyWarn = "Public/System/EmailAccount/Prefabs/UIEmailVerifyWarn";
inline constexpr auto UIEmailVerifyExit = "Public/System/EmailAccount/Prefabs/UIEmailVerifyExit";

inline constexpr auto UIPopupNoCollection = "UI/Activities/CollectionRoom/UIPopupNoCollection";
inline constexpr auto UIPopupCollectionComingSoon = "UI/Activities/CollectionRoom/UIPopupCollectionComingSoon";

}  // namespace velmora::UINameConst

// The screw mode's windows. A name that it does not define is the main game's.
namespace velmora::SMUINameConst {

using namespace UINameConst;

// A name declared here hides the main game's when it is qualified: SMUINameConst::UIShop finds the
// path below and looks no further, while SMUINameConst::UILogin, not declared here, goes through
// the using directive to "Home/UILogin". Removing UIShop from this set would therefore still
// compile, and its callers would get the main game's shop.
inline constexpr auto UIRaycastMask = "ScrewExport/Prefabs/Common/UIRaycastMask";
// This name and the next five, and UIPopupDailySign further down, exist in both sets. Code that
// pulls in this whole namespace with a using directive gets the main set too, and a bare
// UIBuyEnergy is then ambiguous; write SMUINameConst::UIBuyEnergy.
inline constexpr auto UIBuyEnergy = "ScrewExport/Prefabs/Home/UIBuyEnergy";
inline constexpr auto UIContactUs = "ScrewExport/Prefabs/Home/UIPopupContactUs";
// Both modes have a path ending in UIPopupMail. RegisterScrewWindows keeps their classes apart:
// ScrewClassName drops any qualifier and gives "ScrewScripts.UIPopupMailController", which leaves
// the plain name to the main game.
inline constexpr auto UIPopupMail = "ScrewExport/Prefabs/Home/UIPopupMail";
inline constexpr auto UIPopupNoMoney = "ScrewExport/Prefabs/Home/UIPopupNoMoney";
inline constexpr auto UISKIPADS = "ScrewExport/Prefabs/Home/UISkipAds";
inline constexpr auto UIShop = "ScrewExport/Prefabs/Shop/UIShopMain";

inline constexpr auto ArcheryMain = "ScrewExport/ScrewMatch/Activities/BullsEye/Prefabs/ArcheryMain";
inline constexpr auto ArcheryPop = "ScrewExport/ScrewMatch/Activities/BullsEye/Prefabs/ArcheryPop";
inline constexpr auto ArcheryRewards = "ScrewExport/ScrewMatch/Activities/BullsEye/Prefabs/ArcheryRewards";
// Unlike its neighbours, this one hides a main game name, whose path is "Home/UIPopupDailySign".
inline constexpr auto UIPopupDailySign = "ScrewExport/ScrewMatch/Activities/DailySign/Prefabs/UIPopupDailySign";
inline constexpr auto EndlessTreasureMain =
    "ScrewExport/ScrewMatch/Activities/EndlessTreasure/Prefabs/EndlessTreasureMain";
// The class to look for is ScrewScripts.UIIceBreakingPackController, as the last segment has it.
inline constexpr auto UINewcomerGift = "ScrewExport/ScrewMatch/Activities/IceBreakingPack/Prefabs/UIIceBreakingPack";
inline constexpr auto UIMushroomPop = "ScrewExport/ScrewMatch/Activities/Mushroom/Prefabs/UIMushroomPop";
inline constexpr auto UIADWheelRewardMain =
    "ScrewExport/ScrewMatch/Activities/SMADWheelReward/Prefabs/UIADWheelRewardMain";
inline constexpr auto UIBattlePassMain = "ScrewExport/ScrewMatch/Activities/SMBattlePass/Prefabs/UIBattlePassMain";
inline constexpr auto CircusGiftMain = "ScrewExport/ScrewMatch/Activities/SMCircusGift/Prefabs/CircusGiftMain";
// The last segment has no UI in front, so neither has the class:
// ScrewScripts.SMFirstPayPackController.
inline constexpr auto UISMFirstPayPack = "ScrewExport/ScrewMatch/Activities/SMFirstPayPack/Prefabs/SMFirstPayPack";
inline constexpr auto GolfVSMain = "ScrewExport/ScrewMatch/Activities/SMGolfVS/Prefabs/GolfVSMain";
inline constexpr auto SandyTreasureMain = "ScrewExport/ScrewMatch/Activities/SMSandyTreasure/Prefabs/SandyTreasureMain";
inline constexpr auto SandyTreasurePop = "ScrewExport/ScrewMatch/Activities/SMSandyTreasure/Prefabs/SandyTreasurePop";
inline constexpr auto ThreeGiftPackMainPath =
    "ScrewExport/ScrewMatch/Activities/SMThreeGiftPack/Prefabs/SMThreeGiftPackMain";
inline constexpr auto TrophyMain = "ScrewExport/ScrewMatch/Activities/SMTrophyRank/Prefabs/TrophyMain";
inline constexpr auto TrophyPop = "ScrewExport/ScrewMatch/Activities/SMTrophyRank/Prefabs/TrophyPop";
inline constexpr auto TrophyRewards = "ScrewExport/ScrewMatch/Activities/SMTrophyRank/Prefabs/TrophyRewards";
// The constants say Weekly and the paths Week: the classes are UIWeekChallengeController and, for
// the help, UIWeekChallengeHelpController.
inline constexpr auto UIWeeklyChallengePop = "ScrewExport/ScrewMatch/Activities/SevenChallenge/Prefabs/UIWeekChallenge";
inline constexpr auto UIWeeklyChallengeHelp =
    "ScrewExport/ScrewMatch/Activities/SevenChallenge/Prefabs/UIWeekChallengeHelp";
inline constexpr auto StreakBallonMain = "ScrewExport/ScrewMatch/Activities/StreakBallon/Prefabs/StreakBallonMain";
inline constexpr auto StreakBallonPop = "ScrewExport/ScrewMatch/Activities/StreakBallon/Prefabs/StreakBallonPop";
inline constexpr auto ThreeDayGiftPack =
    "ScrewExport/ScrewMatch/Activities/ThreeDayGiftPack/Prefabs/ThreeDayGiftPackMain";
inline constexpr auto UITileWinStreak = "ScrewExport/ScrewMatch/Activities/WinStreak/Prefabs/UITileWinStreak";
inline constexpr auto UITileWinStreakMain = "ScrewExport/ScrewMatch/Activities/WinStreak/Prefabs/UITileWinStreakMain";

// Letter case counts too: DebugUi gives DebugUiController, and UITimedlevels further down gives
// UITimedlevelsController.
inline constexpr auto UITMatchDebugUI = "ScrewExport/ScrewMatch/Prefabs/UI/UIWindow/DebugUi";
// UIWin_ and UIPop_ stand in the constants only. This path ends in UIGame, so the class is
// ScrewScripts.UIGameController.
inline constexpr auto UIWin_Game = "ScrewExport/ScrewMatch/Prefabs/UI/UIWindow/UIGame";
inline constexpr auto UIWin_GameFail = "ScrewExport/ScrewMatch/Prefabs/UI/UIWindow/UIGameFail";
inline constexpr auto UIWin_GameVictory = "ScrewExport/ScrewMatch/Prefabs/UI/UIWindow/UIGameVictory";
// Here the underscore is in the path as well and stays in the class name,
// UIItem_ResourceController.
inline constexpr auto UIItem_Resource = "ScrewExport/ScrewMatch/Prefabs/UI/UIWindow/UIItem_Resource";
inline constexpr auto UIWin_DifficultHint = "ScrewExport/ScrewMatch/Prefabs/UI/UIWindow/UILevelPreparation";
inline constexpr auto UIPop_UnlockItem = "ScrewExport/ScrewMatch/Prefabs/UI/UIWindow/UIPopItemUnlock";
inline constexpr auto UIPop_BuyItem = "ScrewExport/ScrewMatch/Prefabs/UI/UIWindow/UIPopItempurchases";
// The two quit constants look like a pair, but their paths lead to UIQuitGameController and
// UISettlementInterruptController.
inline constexpr auto UIPop_GameQuit = "ScrewExport/ScrewMatch/Prefabs/UI/UIWindow/UIQuitGame";
inline constexpr auto UIPop_GameQuitConfirm = "ScrewExport/ScrewMatch/Prefabs/UI/UIWindow/UISettlementInterrupt";
inline constexpr auto UIWin_TimeLimitLevelHint = "ScrewExport/ScrewMatch/Prefabs/UI/UIWindow/UITimedlevels";
inline constexpr auto UIWin_UnlockAdditionPlay = "ScrewExport/ScrewMatch/Prefabs/UI/UIWindow/UIUnlocked";

}  // namespace velmora::SMUINameConst
