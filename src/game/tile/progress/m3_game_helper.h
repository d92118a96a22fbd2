#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/callback.h"
#include "engine/render/sprite.h"
#include "framework/settings/reward_records.h"

namespace velmora {

class Animator;
class UIWindow;
struct ItemChangeReasonArgs;
struct TableBoost;

// What the game's windows do around a level of the tile game.
namespace M3GameHelper {

// How many tiles the tray takes now.
int M3_BANNER_CACHE_ITEM_COUNT();
bool CanBackM3Item();
bool CanSuperBackM3Item();
bool CanAddSeatM3Item();
bool CanAutoMatch();
// Whether the extra seat is on offer in this level.
bool ShowAddSeat();

// Spends the prop and carries it out, offers it for sale when the player has none, or does nothing while it cannot be
// used. One given by a revive is neither checked nor paid for.
void UseGameProp(int propId, Action<> successCallback = {}, bool isFree = false, bool reviveGive = false);
void BuyGameProps(const TableBoost& boostCfg, Action<> onSuccess, Action<> onFailed, const ItemChangeReasonArgs& args);

// Whether a level may start now. When not, it opens the window that says why.
bool IsPlayCheck();
void GotoPlay();
// Starts a level from a popup, which closes first if it has an animator.
void CheckLevelOrEnergyPlay(UIWindow* window = nullptr, Animator* animator = nullptr);
// Calls back at once, with whether an interstitial has begun.
void GoHomeCheckInterstital(std::string_view placementId, Action<bool> callBack);

std::vector<Proceeds> RandomProceeds(const RewardGiftPack& rewardPack);

}  // namespace M3GameHelper

// Backgrounds decoded from picture files, each at most once.
namespace M3BGCache {
// Null when there is none.
SpritePtr GetBGSprite(std::string_view name);
}  // namespace M3BGCache

}  // namespace velmora
