#pragma once

#include <array>
#include <string_view>

#include "engine/core/callback.h"
#include "engine/core/wiring.h"
#include "engine/routines/routine.h"

namespace velmora {

// Asked in this order on the way home from a tile level. A check opens its own window and answers whether it did; the
// next one waits for that window if it was opened as a popup view.
inline Slots<Callback<bool()>> backHomePopups{"BackHomePopups",
                                              {"CanShowUIFirist",
                                               "CanShowUIVictory",
                                               "CollectRoomCanShowFinishOrReward",
                                               "RankCanShowFinishOrReward",
                                               "LevelRushCanShowFinishOrReward",
                                               "DailySignCanShowUI",
                                               "NoGoldenCanShowUI",
                                               "CollectRoomCanShowUI",
                                               "PopupMailCanShowUI",
                                               "SkipAdsCanShowUI",
                                               "ThreeGiftPackCanShowUI",
                                               "ThreeGiftPackBeeCanShowUI",
                                               "ActivityStreakBallCanShowUI",
                                               "ActivityStreakSeabedCanShowUI",
                                               "ActivityFlowerDungeonCanShowUI",
                                               "ActivityParisDungeonCanShowUI",
                                               "ActivityEndlessCanShowUI",
                                               "ActivityEndlessMusicCanShowUI",
                                               "ActivityEndlessMusicFailPopUI",
                                               "ActivityEndlessSeaCanShowUI",
                                               "ActivityEndlessSeaFailPopUI",
                                               "BattlePassCanShowUI",
                                               "BattleCatPassCanShowUI",
                                               "EmailBindCanShowUI",
                                               "WinStreakCanShowUI",
                                               "BullsEyeCanShowUI",
                                               "ActivityGolfVSCanShowUI",
                                               "ActivityRankCanShowUI",
                                               "TrophyRankCanShowUI",
                                               "AirshipRaceCanShowUI",
                                               "ActivitySandyTreasureCanShowUI",
                                               "ActivityLevelRushCanShowUI",
                                               "ActivityDailyChallengeNewCanShowUI",
                                               "ActivityMushroomCanShowUI",
                                               "FirstPayPackCanShowUI",
                                               "NoviceGiftCanShowUI",
                                               "RateUsCanShowUI",
                                               "LikeUsCanShowUI",
                                               "PopupDailyCanShowUI",
                                               "DailyRVCanShowUI",
                                               "RVRewardCanShowUI",
                                               "PigBankCanShowUI",
                                               "DailyChallengeShowUI"}};

// Those of them that are also asked on the first arrival.
inline constexpr std::array<std::string_view, 3> kGameStartPopups = {"DailySignCanShowUI", "PopupMailCanShowUI",
                                                                     "FirstPayPackCanShowUI"};

// The features' own flights, played after the currencies and before the items.
inline Slots<Callback<Routine()>> backHomeCollections{"BackHomeCollections", {"FlyPigBankCollect", "ActivityCollect"}};

}  // namespace velmora
