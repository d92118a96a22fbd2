/*
 * Turns a place on a board into the names of its sprites, and pays out a contest's rewards. A
 * payment goes to the wallet, then to the disk, and only then into the lobby's animation; an empty
 * list stops before all three, so nothing is saved by that call.
 */
#include "liveops/contests/contest_look.h"

#include <fmt/format.h>
#include "app/backhome/back_home_control.h"
#include "assets/resources_manager.h"
#include "economy/wallet/user_data.h"

#include "framework/utils/common_time.h"
#include "network/analytics/game_bi_manager.h"
#include "network/kept_claims.h"

namespace velmora::Contests {

std::string PlaceSprites::Medal(int place) const { return fmt::format(fmt::runtime(medal), place + medalOffset); }

std::string PlaceSprites::Box(int place) const {
  return place <= 3 ? fmt::format(fmt::runtime(box), place + boxOffset) : std::string(lowerBox);
}

ChestSprites ChestFor(const ChestLook& chests, int place) {
  constexpr int kLowest = 3;
  const int step = place >= 1 && place <= 3 ? place - 1 : kLowest;
  const auto named = [&](int number) { return fmt::format(fmt::runtime(chests.name), number); };
  // Each step down from the first place moves the lid back by one and the base by two. With
  // firstLid 10, the first place gets lid 10, base 17 and shadow 18, the third 8, 13 and 14, and
  // any other 7, 11 and 12.
  const int base = chests.firstLid + 2 * kLowest + 1 - 2 * step;
  return {.lid = named(chests.firstLid - step), .base = named(base), .shadow = named(base + 1)};
}

SpritePtr Sprite(std::string_view atlas, std::string_view name) {
  return ResourcesManager::Instance().GetSpriteVariant(atlas, name);
}

bool IsToday(uint64_t milliseconds) { return CommonUtils::IsSameDayWithToday(milliseconds); }

void PayRewards(const ResList& rewards, ItemChangeReason reason) {
  if (rewards.empty()) return;
  UserData::Instance().AddRes(rewards, UserData::Reason(reason));
  // With the claim that the caller marked, on the disk before the rewards fly.
  KeptClaims::SaveWithProfile();
  BackHomeControl::StartResUpdateAnim(rewards);
}

}  // namespace velmora::Contests
