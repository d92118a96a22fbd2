#pragma once

#include "economy/wallet/user_data.h"
#include "engine/scene/component.h"

namespace velmora {

class LocalizeTextMeshProUGUI;
class RewardItem;

// What happens when the player arrives in the lobby: winnings fly to their bars, a guide may start, and the features
// show their popups one after another.
namespace BackHomeControl {

// The chains after a tile level and after a screw level. The first two start them on the shared routine host.
void BackHomeLogic();
void BackHomeLogicForSM();
Routine BackHome();
Routine BackHomeForSM();

// Shows at most five of backHomePopups.
Routine PopUIViewLogicNew(bool isEnterHome);
// Gives the oldest coupon claimed and not yet given, and waits until its window has been closed: for the homes of the
// other games, whose popups are not the tile home's.
Routine GiveClaimedCoupon();
// Both stop the popups at the next check. The first also forgets the open ones and any flight.
void BreakTaskList();
void BreakPopQueue();
inline void FinishCurrentPop() {}
// The popups wait while a reward flies.
void SetFlyRewardState(bool flying);
// At a start of the game: nothing of an earlier one's walk or flight is under way, though it ended in the middle.
void Restart();

Routine GuideLogic();
// Starts the next guide of the main tutorial if one is due. False once that tutorial has nothing more to say.
bool CheckMainGuide();
// The guide to the decorate button, once the tile home shows; true when it starts.
bool CheckDecorationGuide();
// Leaves input switched off.
Routine BuildAccountReward();
Routine NewEventLogic();
// Celebrates a room that is complete. The routine does not wait for that, but `animEnd` does.
Routine RoomDecorationBoxLogic(Action<> animEnd = {}, bool isDec = false);
// Asks whether to quit the game.
void BackButtonQuickApp();

// Flights. The amounts are in the wallet already: a bar counts up to what is held.

// For the reward windows. Input is off until it calls back.
void StartResUpdateAnim(ResList rewards, Action<> endCall = {});
Routine ResUpdateAnimRoutine(ResList rewards, Action<> endCall = {});
// Adds up equal resources, but not those whose count is an id or whose kind differs.
ResList MergeRewards(const ResList& rewards);
// Currencies first, then the features' collections, then the rest. The currencies flown are taken out of `won`, which
// must outlive the routine. An empty list does not call back.
Routine AnimShowLogic(ResList& won, Action<> endCall = {});
Routine InternalAnimShowLogic(ResData res);

Routine HomeMoneyAnimLogic(int count, bool showLabel, bool showTrail, Action<> endCall = {});
Routine HomeSMMoneyAnimLogic(int count, bool showLabel, bool showTrail, Action<> endCall = {});
Routine ShopMoneyAnimLogic(int count, bool showLabel, bool showTrail, Action<> endCall = {});
void StartHomeMoneyAnimLogic(int count, bool showLabel, bool showTrail, Action<> endCall = {});
void StartShopMoneyAnimLogic(int count, bool showLabel, bool showTrail, Action<> endCall = {});
Routine HomeKeyAnimLogic(ResourceId id, int count, bool showLabel, bool showTrail, Action<> endCall = {},
                         int extra = 0);
Routine HomeSMKeyAnimLogic(ResourceId id, int count, bool showLabel, bool showTrail, Action<> endCall = {},
                           int extra = 0);
Routine HomeSMWeeklyCollectAnimLogic(ResourceId id, int count, bool showLabel, bool showTrail, Action<> endCall = {});
Routine HomeGoldAnimLogic(int count, bool showLabel, Action<> endCall = {});
// When the golden tiles have reached their goal, waits for the player to collect the reward.
Routine CheckHomeGoldLogic(Action<> endCall = {});

struct IconFlight {
  ResData res;
  Ref<Node> icon;
  Ref<Node> parent;
  Ref<LocalizeTextMeshProUGUI> text = {};
  // The icon itself, if empty.
  Ref<Node> target = {};
  bool showLabel = true;
  bool showTrail = false;
};
// Up to ten copies of the icon.
Routine AnimCommonFlyLogic(IconFlight flight, Action<> endCall = {});
// One large copy.
Routine AnimKeyFlyLogic(IconFlight flight, Action<> endCall = {});
// One item with its count, to a point of the world.
Routine GameItemAnimLogic(ResData res, Ref<Node> parent, Vec3 endPos, Action<> endCall = {});
// The item is one of the reward-item pool, to which it returns.
void StartMagicWandAnimLogic(Ref<RewardItem> item, Ref<Node> parent, Ref<Node> end, Action<> endCall = {});
Routine MagicWandAnimLogic(Ref<RewardItem> item, Ref<Node> parent, Ref<Node> end, Action<> endCall = {});

// Where flights start, in their parent's space.
Vec3 FlyPos();
Vec3 RandomFlyPos();
Vec3 RandomPos();

}  // namespace BackHomeControl
}  // namespace velmora
