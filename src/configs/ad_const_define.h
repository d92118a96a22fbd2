/*
 * Gives each ad placement a constant for the exact text it is known by, and ties some prop ids to
 * those constants. The constants are compile-time character arrays, inline so that the files
 * including them share one copy. Two of them compared with == compare addresses, not text, so one
 * side has to be a std::string or std::string_view. The four maps at the end are built from the
 * constants when the program starts and hold std::string copies of their own.
 */
#pragma once

#include <map>
#include <string>

// Where in the game an ad is offered. The configuration, the saved play records and the analytics all know a placement
// by its text, which does not always say what its name says.
namespace velmora::ADConstDefine {

// Rewarded videos
inline constexpr char RV_MoreChance[] = "MONETIZATION_AD_EVENT_PLACEMENT_R_MORE_CHANCE";
inline constexpr char RV_MoreTime[] = "MONETIZATION_AD_EVENT_PLACEMENT_R_MORE_TIME";
inline constexpr char RV_BoostRefresh[] = "MONETIZATION_AD_EVENT_PLACEMENT_R_INNER_LEVEL_BOOST_REFRESH";
inline constexpr char RV_ForEnergy[] = "MONETIZATION_AD_EVENT_PLACEMENT_R_ASK_FOR_ENERGY";
inline constexpr char RV_Daily[] = "MONETIZATION_AD_EVENT_PLACEMENT_R_DAILY_BONUS";
inline constexpr char RV_FreeCoins[] = "MONETIZATION_AD_EVENT_PLACEMENT_R_FREE_COINS_BONUS";
// One of the screw mode's texts is this one with _SCREW added. Match the whole text: a test by
// prefix would take RV_ReviveBuyCoins_SCREW for this placement.
inline constexpr char RV_ReviveBuyCoins[] = "MONETIZATION_AD_EVENT_PLACEMENT_R_GAMEFAIL_COINS";
inline constexpr char RV_DailySign[] = "MONETIZATION_AD_EVENT_PLACEMENT_R_SIGH_IN";
// The text ends in MOREGEM though the constant speaks of coins, and the gem constant below has the
// bare GAME_WIN. When reading a report or a configuration, GAME_WIN_MOREGEM leads to
// RV_GameWinMoreCoin, not to RV_GameWinMoreGem.
inline constexpr char RV_GameWinMoreCoin[] = "MONETIZATION_AD_EVENT_PLACEMENT_R_GAME_WIN_MOREGEM";
// Both neighbouring texts, GAME_WIN_MOREGEM and GAME_WIN_ITEMDOUBLE, begin with this one, so a
// search by prefix for this placement would also find theirs.
inline constexpr char RV_GameWinMoreGem[] = "MONETIZATION_AD_EVENT_PLACEMENT_R_GAME_WIN";
inline constexpr char RV_GameWinMoreCoinAndGem[] = "MONETIZATION_AD_EVENT_PLACEMENT_R_GAME_WIN_ITEMDOUBLE";
inline constexpr char RV_GameWinMoreCollect[] = "MONETIZATION_AD_EVENT_PLACEMENT_R_REDECO_CHALLENGE";
inline constexpr char RV_GameWinMoreCoinFlowerDungeon[] = "MONETIZATION_AD_EVENT_PLACEMENT_R_GAME_DUNGEONWIN_MOREGEM";
inline constexpr char RV_Market[] = "MONETIZATION_AD_EVENT_PLACEMENT_R_RVMARKET";
inline constexpr char RV_Shop[] = "MONETIZATION_AD_EVENT_PLACEMENT_R_AD_TASK";
inline constexpr char RV_Prop[] = "MONETIZATION_AD_EVENT_PLACEMENT_R_INNER_LEVEL_BOOST_RANDOM";
// The four RV_GetCoins_ placements pair with the four after them, prop by prop: BOOST_COINS_UNDO
// with BOOST_UNDO, and so on. PropsAdCoinsDict and PropsAdDict keep the two halves of a pair under
// one prop id.
inline constexpr char RV_GetCoins_Undo[] = "MONETIZATION_AD_EVENT_PLACEMENT_R_INNER_LEVEL_BOOST_COINS_UNDO";
inline constexpr char RV_GetCoins_Shuffle[] = "MONETIZATION_AD_EVENT_PLACEMENT_R_INNER_LEVEL_BOOST_COINS_SHUFFLE";
inline constexpr char RV_GetCoins_SuperBack[] = "MONETIZATION_AD_EVENT_PLACEMENT_R_INNER_LEVEL_BOOST_COINS_SUPERBACK";
inline constexpr char RV_GetCoins_AddSeat[] = "MONETIZATION_AD_EVENT_PLACEMENT_R_INNER_LEVEL_BOOST_COINS_ADDSEAT";
inline constexpr char RV_Shuffle[] = "MONETIZATION_AD_EVENT_PLACEMENT_R_INNER_LEVEL_BOOST_SHUFFLE";
inline constexpr char RV_Undo[] = "MONETIZATION_AD_EVENT_PLACEMENT_R_INNER_LEVEL_BOOST_UNDO";
inline constexpr char RV_SuperBack[] = "MONETIZATION_AD_EVENT_PLACEMENT_R_INNER_LEVEL_BOOST_SUPERBACK";
inline constexpr char RV_AddSeat[] = "MONETIZATION_AD_EVENT_PLACEMENT_R_INNER_LEVEL_BOOST_ADDSEAT";
// The two calendar texts lack the R_ that the others in this group have after PLACEMENT_, so that
// letter alone does not tell a rewarded video.
inline constexpr char RV_CalendarPlayMissLevel[] = "MONETIZATION_AD_EVENT_PLACEMENT_CALENDAR_PLAY_MISS_LEVEL";
inline constexpr char RV_CalendarGetBoxReward[] = "MONETIZATION_AD_EVENT_PLACEMENT_CALENDAR_GET_BOXREWARD";
inline constexpr char RV_LevelRushReward[] = "MONETIZATION_AD_EVENT_PLACEMENT_R_LEVEL_RUSH";
inline constexpr char RV_Dectoration[] = "MONETIZATION_AD_EVENT_PLACEMENT_R_GET_FURNITURE";
inline constexpr char RV_PiggyBank[] = "MONETIZATION_AD_EVENT_PLACEMENT_R_PIGGY_BANK";
// The text ends in _SCREW although the constant does not, so that ending also occurs outside the
// screw group below.
inline constexpr char RV_WHEELREWARD[] = "MONETIZATION_AD_EVENT_PLACEMENT_R_GET_WHEELREWARD_SCREW";

// Interstitials
inline constexpr char IN_BackMain[] = "MONETIZATION_AD_EVENT_PLACEMENT_I_INNER_BACKTO_MAIN";
inline constexpr char IN_QuitBackMain[] = "MONETIZATION_AD_EVENT_PLACEMENT_I_INNER_QUIT_BACKTO_MAIN";
inline constexpr char IN_FailBackMain[] = "MONETIZATION_AD_EVENT_PLACEMENT_I_INNER_FAIL_BACKTO_MAIN";
inline constexpr char IN_LostChestBackMain[] = "MONETIZATION_AD_EVENT_PLACEMENT_I_INNER_LOSECHEST_BACKTO_MAIN";
inline constexpr char IN_WinBackMain[] = "MONETIZATION_AD_EVENT_PLACEMENT_I_INNER_WIN_BACKTO_MAIN";
inline constexpr char IN_BackGround[] = "MONETIZATION_AD_EVENT_PLACEMENT_I_BACKGROUND_BACK";
inline constexpr char IN_Retry[] = "MONETIZATION_AD_EVENT_PLACEMENT_I_INNER_RETRY_BACKTO_INNER";
inline constexpr char IN_NextLevel[] = "MONETIZATION_AD_EVENT_PLACEMENT_I_INNER_WIN_NEXTLEVEL";

// The triple-match mode and the mini-games
inline constexpr char TM_GAME_GAMEFAIL[] = "MONETIZATION_AD_EVENT_PLACEMENT_TM_GAMEFAIL_COINS";
inline constexpr char TM_GAME_CONTINUE[] = "MONETIZATION_AD_EVENT_PLACEMENT_TM_GAME_CONTINUE";
inline constexpr char TM_GAME_CONTINUE_TIME[] = "MONETIZATION_AD_EVENT_PLACEMENT_TM_GAME_CONTINUE_TIME";
inline constexpr char TM_ITEM_MAGNET[] = "MONETIZATION_AD_EVENT_PLACEMENT_TM_ITEM_MAGNET";
inline constexpr char TM_ITEM_BROOM[] = "MONETIZATION_AD_EVENT_PLACEMENT_TM_ITEM_BROOM";
inline constexpr char TM_ITEM_WIND[] = "MONETIZATION_AD_EVENT_PLACEMENT_TM_ITEM_WIND";
inline constexpr char TM_ITEM_FROZEN[] = "MONETIZATION_AD_EVENT_PLACEMENT_TM_ITEM_FROZEN";
// Each TM_ITEM_ placement has a partner with _COINS at the end. Unlike the undo or shuffle pairs,
// these are not tied together by a map here.
inline constexpr char TM_ITEM_MAGNET_COINS[] = "MONETIZATION_AD_EVENT_PLACEMENT_TM_ITEM_MAGNET_COINS";
inline constexpr char TM_ITEM_BROOM_COINS[] = "MONETIZATION_AD_EVENT_PLACEMENT_TM_ITEM_BROOM_COINS";
inline constexpr char TM_ITEM_WIND_COINS[] = "MONETIZATION_AD_EVENT_PLACEMENT_TM_ITEM_WIND_COINS";
inline constexpr char TM_ITEM_FROZEN_COINS[] = "MONETIZATION_AD_EVENT_PLACEMENT_TM_ITEM_FROZEN_COINS";
inline constexpr char TM_ITEM_THUNDER[] = "MONETIZATION_AD_EVENT_PLACEMENT_TM_ITEM_THUNDER";
inline constexpr char TM_ITEM_TIME[] = "MONETIZATION_AD_EVENT_PLACEMENT_TM_ITEM_TIME";
inline constexpr char TM_ITEM_THUNDER_COINS[] = "MONETIZATION_AD_EVENT_PLACEMENT_TM_ITEM_THUNDER_COINS";
inline constexpr char TM_ITEM_TIME_COINS[] = "MONETIZATION_AD_EVENT_PLACEMENT_TM_ITEM_TIME_COINS";
// The three INNER_ texts carry I_ like the interstitials, while the TM_ texts around them have no
// letter for the kind of ad.
inline constexpr char INNER_TM_WIN_NEXTLEVEL[] = "MONETIZATION_AD_EVENT_PLACEMENT_I_INNER_TM_WIN_NEXTLEVEL";
inline constexpr char INNER_TM_FAIL_BACKTO_MAIN[] = "MONETIZATION_AD_EVENT_PLACEMENT_I_INNER_TM_FAIL_BACKTO_MAIN";
inline constexpr char INNER_ASMR_WIN_NEXTLEVEL[] = "MONETIZATION_AD_EVENT_PLACEMENT_I_INNER_ASMR_WIN_NEXTLEVEL";
inline constexpr char TMRV_ForEnergy[] = "MONETIZATION_AD_EVENT_PLACEMENT_TM_ASK_FOR_ENERGY";

// The screw mode
inline constexpr char RV_ForEnergy_SCREW[] = "MONETIZATION_AD_EVENT_PLACEMENT_R_ASK_FOR_ENERGY_SCREW";
inline constexpr char RV_ReviveBuyCoins_SCREW[] = "MONETIZATION_AD_EVENT_PLACEMENT_R_GAMEFAIL_COINS_SCREW";
inline constexpr char RV_ReviveBuyCoins2_SCREW[] = "MONETIZATION_AD_EVENT_PLACEMENT_R_GAMEFAIL_COINS2_SCREW";
inline constexpr char RV_GameFail_SCREW[] = "MONETIZATION_AD_EVENT_PLACEMENT_R_GAMEFAIL_SCREW";
inline constexpr char RV_GameFail2_SCREW[] = "MONETIZATION_AD_EVENT_PLACEMENT_R_GAMEFAIL2_SCREW";
inline constexpr char RV_ADDEMPTYHOLE_SCREW[] = "MONETIZATION_AD_EVENT_PLACEMENT_R_LEVEL_BOOST_EMPTY_HOLE_SCREW";
inline constexpr char RV_BROKEN_SCREW[] = "MONETIZATION_AD_EVENT_PLACEMENT_R_LEVEL_BOOST_BROKEN_SCREW";
inline constexpr char RV_ADDCANPLACEBOX_SCREW[] = "MONETIZATION_AD_EVENT_PLACEMENT_R_LEVEL_BOOST_PLACE_BOX_SCREW";
// In the three coin placements of this mode the constant ends in SCREW_COINS but the text in
// COINS_SCREW, so one cannot be built from the other.
inline constexpr char RV_ADDEMPTYHOLE_SCREW_COINS[] =
    "MONETIZATION_AD_EVENT_PLACEMENT_R_LEVEL_BOOST_EMPTY_HOLE_COINS_SCREW";
inline constexpr char RV_BROKEN_SCREW_COINS[] = "MONETIZATION_AD_EVENT_PLACEMENT_R_LEVEL_BOOST_BROKEN_COINS_SCREW";
inline constexpr char RV_ADDCANPLACEBOX_SCREW_COINS[] =
    "MONETIZATION_AD_EVENT_PLACEMENT_R_LEVEL_BOOST_PLACE_BOX_COINS_SCREW";

// By the tile game's prop id: the placement that grants the prop, and the one that grants coins for it.
inline const std::map<int, std::string> PropsAdDict = {
    {4, RV_Undo}, {6, RV_Shuffle}, {5, RV_SuperBack}, {10, RV_AddSeat}};
// Has the same keys as PropsAdDict, and has to keep them for a prop to offer both ads: prop 10
// gives RV_AddSeat there and RV_GetCoins_AddSeat here. The maps are const, so operator[] does not
// compile on them; use find, or at, which throws std::out_of_range for an id such as 7.
inline const std::map<int, std::string> PropsAdCoinsDict = {
    {4, RV_GetCoins_Undo}, {6, RV_GetCoins_Shuffle}, {5, RV_GetCoins_SuperBack}, {10, RV_GetCoins_AddSeat}};

// The same by the screw mode's item type.
inline const std::map<int, std::string> PropsAdDict_Screw = {
    {1, RV_ADDEMPTYHOLE_SCREW}, {2, RV_BROKEN_SCREW}, {3, RV_ADDCANPLACEBOX_SCREW}};
// Keyed by another numbering than the tile game's: type 1 is found here but not in
// PropsAdCoinsDict, and prop 4 the other way round.
inline const std::map<int, std::string> PropsAdCoinsDict_Screw = {
    {1, RV_ADDEMPTYHOLE_SCREW_COINS}, {2, RV_BROKEN_SCREW_COINS}, {3, RV_ADDCANPLACEBOX_SCREW_COINS}};

}  // namespace velmora::ADConstDefine
