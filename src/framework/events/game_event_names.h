/*
 * Defines the texts under which game events and queries are sent and looked up, grouped into
 * namespaces. A publisher and a listener meet only if they use the same text on the same
 * dispatcher, since each EventDispatcher keeps its own map from text to listeners. The lookup
 * compares the whole text, case included, and a mismatch raises no error: the dispatch finds no
 * entry and returns. The constants are inline, so source files share one definition, and they
 * convert to the string_view that the dispatchers take. What travels with an event is not fixed
 * here; publishers send an EventData or a record derived from it.
 */
#pragma once

namespace velmora::Game {

// Published on the UI dispatcher.
namespace UIEvent {
inline constexpr char UI_UNLOCK_SKIN_SCENE[] = "UIUnlockSkinScene";
inline constexpr char UI_UNLOCK_SKIN_THEME[] = "UIUnlockSkinTheme";
inline constexpr char UI_CHANGE_SKIN_SCENE[] = "UIChangeSkinScene";
inline constexpr char UI_CHANGE_SKIN_THEME[] = "UIChangeSkinTheme";
inline constexpr char UI_WATCHED_OFF_INTERSTITIAL_RV[] = "UIWatchedOffInterstitialRV";
inline constexpr char UI_WATCHED_AD_UNLOCK_MAP[] = "UIWatchedAdUnlockMap";
inline constexpr char UI_COLLECTION_SELECT[] = "UICollectionSelect";
inline constexpr char UI_COLLECTION_SHOW[] = "UICollectionShow";
// This text is the beginning of the "UICollectionHideEnd" below, yet a listener of one is not
// called for the other, because keys are matched whole.
inline constexpr char UI_COLLECTION_HIDE[] = "UICollectionHide";
inline constexpr char UI_COLLECTION_HIDE_END[] = "UICollectionHideEnd";
inline constexpr char UI_RANK_REWARD_CHANGED[] = "UIRankRewardChanged";
inline constexpr char UI_DAILY_SELECT_REFRESH[] = "UIDailySelectRefresh";
inline constexpr char UI_LEVEL_RUSH_DATA_CHANGE[] = "UILevelRushDataChange";
// Here and in the next constant the text repeats the constant's own name instead of the camel case
// used above, so a text can't be worked out from a pattern.
inline constexpr char UI_DAILY_SIGN_WATCHED[] = "UI_DAILY_SIGN_WATCHED";
inline constexpr char UI_COMMON_FLY_FINISH[] = "UI_COMMON_FLY_FINISH";
inline constexpr char UI_SHOP_HIDE[] = "UIShopHide";
}  // namespace UIEvent

// Published on the global dispatcher.
namespace GlobalEvent {
inline constexpr char GLOBAL_BAG_CHANGED[] = "global_BagChanged";
inline constexpr char GLOBAL_KEY_ADDEVENT[] = "global_KeyAddEvent";
// The key is lower case throughout. Keys are case-sensitive, so "global_Prop_Buy_Success" would be
// a different event.
inline constexpr char GLOBAL_Prop_Buy_Success[] = "global_prop_buy_success";
inline constexpr char GLOBAL_CLAIM_AD_REWARD[] = "global_ClaimADReward";
inline constexpr char GLOBAL_PRIVACY_ACCEPTED[] = "global_PrivacyAccepted";
inline constexpr char GLOBAL_SHOW_BANNER_AD[] = "global_ShowBannerAD";
inline constexpr char GLOBAL_PAYMENT_SUCCESS[] = "global_PaymentSuccess";
// The spelling "Speical" is part of the key, here and in the next constant. A literal written
// elsewhere has to match it letter for letter, or its listener is silently never called.
inline constexpr char GLOBAL_PURCHASED_SPEICAL[] = "global_PurchasedSpeical";
inline constexpr char GLOBAL_GENERATE_SPEICAL[] = "global_GenerateSpeical";
// The text differs from the constant: a search for "MailUpdated" won't find this event, but
// "global_GotMail" will.
inline constexpr char GLOBAL_MAIL_UPDATED[] = "global_GotMail";
inline constexpr char GLOBAL_PURCHASED_LIFETIME_BUNDLE[] = "global_PurchasedLifetimeBundle";
inline constexpr char GLOBAL_UPDATE_LIFETIME_BUNDLE[] = "global_UpdateLifetimeBundle";
// Neither the name nor the text has the global prefix, so only the dispatcher it is sent on keeps
// it apart from an equal text elsewhere.
inline constexpr char ChangeResource[] = "ChangeResource";
}  // namespace GlobalEvent

// Published on the tile-match dispatcher, except those of the popups, the victory reward and the video shop, which
// travel on the UI dispatcher.
namespace M3GameEvent {
inline constexpr char M3_LEVEL_BOTTOM_SHOW[] = "m3LevelBottomShow";
inline constexpr char M3_LEVEL_BOTTOM_HIDE[] = "m3LevelBottomHide";
inline constexpr char M3_LEVEL_ENTER[] = "m3LevelEnter";
inline constexpr char M3_LEVEL_START[] = "m3LevelStart";
// The names ending in _SM are events of their own. Someone who needs both "m3LevelStart" and
// "m3LevelStartSM" must subscribe twice.
inline constexpr char M3_LEVEL_START_SM[] = "m3LevelStartSM";
// The text says "Faild" and "Resurrect" where the constant says FAILED and REVIVE; the text is
// what the dispatcher compares.
inline constexpr char M3_GAME_FAILED_CAN_REVIVE[] = "m3GameFaildCanResurrect";
inline constexpr char M3_GAME_FAILED[] = "m3GameFaild";
inline constexpr char M3_GAME_VICTORY[] = "m3GameVictory";
inline constexpr char M3_GAME_VICTORY_SM[] = "m3GameVictorySM";
inline constexpr char M3_PLAY_NEXT_LEVEL[] = "m3PlayNextLevel";
// Listeners read the start mode with args.As<EventReplayData>(). The result is an optional, so
// check it before using StartEnum.
inline constexpr char M3_REPLAY_CURR_LEVEL[] = "m3ReplayCurrLevel";
inline constexpr char M3_PLAY_TARGET_LEVEL[] = "m3PlayTargetLevel";
inline constexpr char M3_GAME_PAUSE[] = "m3GamePause";
inline constexpr char M3_Game_AddCombo[] = "m3GameAddCombo";
inline constexpr char M3_Game_ResetCombo[] = "m3GameResetCombo";
// "Nomal" is the spelling of the key, here and in the _SM form below.
inline constexpr char M3_GAME_NORMAL_VICTORY[] = "m3GameNomalVictory";
inline constexpr char M3_GAME_NORMAL_VICTORY_SM[] = "m3GameNomalVictorySM";
inline constexpr char M3_GAME_LASTM3ITEM[] = "M3_GAME_LASTM3ITEM";
// SMM3GameEvent has a constant with the same name and the same text, so on a shared dispatcher the
// two would be one event.
inline constexpr char M3_GAME_BACKHOMED[] = "M3_GAME_BACKHOMED";
inline constexpr char M3_GAME_BACKHOMED_SM[] = "M3_GAME_BACKHOMED_SM";
inline constexpr char M3_PLAY_SECONDS_LEVEL[] = "m3PlaySecondsLevel";
// A popup event, so by the rule above it has to be subscribed to on UIEvtDispatcher(); a listener
// added to M3GameDispatcher() would wait in another map and never be called.
inline constexpr char M3_UIPOPUP_CLOSE[] = "m3UiPopupClose";
inline constexpr char M3_VICTORY_OPENREWARD_BEGIN[] = "m3VictoryOpenRewardBegin";
inline constexpr char M3_VICTORY_OPENREWARD_END[] = "m3VictoryOpenRewardEnd";
inline constexpr char M3_GRID_USED_FIVE[] = "m3GridUsedFive";
inline constexpr char M3_GRID_USED_LESS_FIVE[] = "m3GridUsedLessFive";
inline constexpr char M3_AUTO_PASS_LEVEL[] = "m3AutoPassLevel";
inline constexpr char M3_UI_LEVEL_INFO[] = "m3UILevelInfo";
inline constexpr char M3_UI_IN_PROGRESS[] = "m3UIInProgress";
inline constexpr char M3_UI_OUT_PROGRESS[] = "m3UIOutProgress";
inline constexpr char M3_SOLVE_WAYS[] = "m3SolveWays";
inline constexpr char M3_GOLFVS_LEVEL_WIN[] = "m3GolfVSWin";
inline constexpr char M3_GOLFVS_LEVEL_START_SM[] = "m3GolfVSStartSM";
inline constexpr char M3_GOLFVS_LEVEL_WIN_SM[] = "m3GolfVSWinSM";
inline constexpr char M3_ITEM_DROP_STARTED[] = "m3ItemDropStarted";
inline constexpr char M3_ITEM_CRASH_FD[] = "m3ItemCrashFlowerDungeon";
inline constexpr char M3_ITEM_CRASH[] = "m3ItemCrash";
inline constexpr char M3_ITEM_BACK_FINISHED[] = "m3ItemBackFinished";
inline constexpr char M3_ITEM_SUPER_BACK_FINISHED[] = "m3ItemSuperBackFinished";
inline constexpr char M3_ITEM_UPDATE[] = "m3ItemUpdate";
inline constexpr char M3_ITEM_UPDATE_GOLD[] = "m3ItemUpdateGold";
// The key ends in "Glod", so a literal "m3ItemCollectGold" would name another event.
inline constexpr char M3_ITEM_COLLECT_GOLD[] = "m3ItemCollectGlod";
inline constexpr char M3_ITEM_ACTIVITY_TILE_COLLECT[] = "m3ItemActivityTileCollect";
inline constexpr char M3_ITEM_ACTIVITY_COLLECT[] = "m3ItemActivityCollect";
inline constexpr char M3_ITEM_NORMAL_COLLECT[] = "m3ItemNormalCollect";
inline constexpr char M3_BACK_STEP[] = "m3BackStep";
inline constexpr char M3_SUPER_BACK_STEP[] = "m3SuperBackStep";
inline constexpr char M3_REFRESH_CURR_LEVEL[] = "m3RefreshCurrLevel";
inline constexpr char M3_REVIVE[] = "M3Revive";
inline constexpr char M3_PROPS_AUTOLOCK[] = "M3PropsAutoLock";
inline constexpr char M3_ADD_A_SEAT[] = "m3AddASeat";
// The text contains both "Add" and "Reset", but it is still a different key from "m3AddASeat"
// above.
inline constexpr char M3_Reset_A_SEAT[] = "m3AddResetASeat";
inline constexpr char M3_SHUFFLE_DEAL_BLOCK_START[] = "M3ShuffleDealBlockStart";
inline constexpr char M3_SHUFFLE_DEAL_BLOCK_END[] = "M3ShuffleDealBlockEnd";
inline constexpr char M3_CURTAIN_REVIVE_STEP[] = "m3CurtainReviveStep";
inline constexpr char M3_AddTIME_REVIVE_STEP[] = "m3AddTimeReviveStep";
inline constexpr char M3_ITEM_CLICK_GUIDE[] = "m3ItemClickGuide";
inline constexpr char M3_PROPS_BACK_GUIDE[] = "m3PropsBackGuide";
inline constexpr char M3_PROPS_SHUFFLE_GUIDE[] = "m3PropsShuffleGuide";
inline constexpr char M3_PROPS_SUPER_BACK_GUIDE[] = "m3PropsSuperBackGuide";
inline constexpr char M3_PROPS_ADD_SEAT_GUIDE[] = "m3PropsAddSeatGuide";
inline constexpr char M3_CLAIMED_STAR_CHEST[] = "m3ClaimedStarChest";
inline constexpr char M3_CLAIMED_PIG_BANK[] = "m3ClaimedPigBank";
inline constexpr char M3_AWARD_PIG_BANK[] = "m3AwardPigBank";
inline constexpr char M3_RV_PROP_CHANGED_STATE[] = "m3RVPropChangedState";
inline constexpr char M3_EXTRA_SEAT_CHANGED[] = "m3ExtraSeatChanged";
inline constexpr char M3_COLLECTION_EFFECT_SHOW[] = "m3CollectionEffectShow";
inline constexpr char M3_RV_SHOP_REFRESH[] = "m3RvShopRefresh";
inline constexpr char M3_RV_SHOP_DATA_CHANGE[] = "m3RvShopDataChange";
}  // namespace M3GameEvent

// Published when the screw mode returns home.
namespace SMM3GameEvent {
// The namespace separates only the C++ names. The text equals that of
// M3GameEvent::M3_GAME_BACKHOMED, so the dispatcher alone decides which listeners hear it.
inline constexpr char M3_GAME_BACKHOMED[] = "M3_GAME_BACKHOMED";
}  // namespace SMM3GameEvent

// Questions about the level and its screens, asked on the query bus.
namespace M3GameFilter {
// A query key for EventFilter(), not an event: it is unrelated to "m3UILevelInfo", and AddEvent
// with this text would not answer the query.
inline constexpr char M3_LEVEL_INFO[] = "m3LevelInfoData";
inline constexpr char M3_PIGGY_BANK_AUX[] = "M3PiggyBankAux";
inline constexpr char M3_GAME_VICTORY_UI[] = "m3GameVictoryUI";
inline constexpr char IS_M3_GAME_VICTORY_LOCKED[] = "IsM3GameVictoryLocked";
// The GET_ of the name is missing from the text in these three, while GET_ACTIVITY_RANK_COLLECT
// below has it in both.
inline constexpr char GET_M3_COLLECT_ROOM_OBJECT[] = "m3CollectRoomObject";
inline constexpr char GET_M3_COLLECT_KEY_OBJECT[] = "m3CollectKeyObject";
inline constexpr char GET_M3_COLLECT_COIN_OBJECT[] = "m3CollectCoinObject";
}  // namespace M3GameFilter

// Questions about the other screens.
namespace UIEventFilter {
inline constexpr char GET_ACTIVITY_RANK_COLLECT[] = "GetActivityRankCollect";
}  // namespace UIEventFilter

}  // namespace velmora::Game
