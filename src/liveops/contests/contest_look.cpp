#include "liveops/contests/contest_look.h"

#include <fmt/format.h>
#include "app/backhome/back_home_control.h"
#include "assets/resources_manager.h"
#include "economy/wallet/user_data.h"

#include "framework/utils/common_time.h"
#include "network/analytics/game_bi_manager.h"

namespace velmora::Contests {

std::string PlaceSprites::Medal(int place) const { return fmt::format(fmt::runtime(medal), place + medalOffset); }

std::string PlaceSprites::Box(int place) const {
  return place <= 3 ? fmt::format(fmt::runtime(box), place + boxOffset) : std::string(lowerBox);
}

const ChestSprites& ChestFor(const ChestLook& chests, int place) {
  return place >= 1 && place <= 3 ? chests[place - 1] : chests[3];
}

SpritePtr Sprite(std::string_view atlas, std::string_view name) {
  return ResourcesManager::Instance().GetSpriteVariant(atlas, name);
}

bool IsToday(uint64_t milliseconds) { return CommonUtils::IsSameDayWithToday(milliseconds); }

void PayRewards(const ResList& rewards, ItemChangeReason reason) {
  if (rewards.empty()) return;
  UserData::Instance().AddRes(rewards, UserData::Reason(reason));
  BackHomeControl::StartResUpdateAnim(rewards);
}

}  // namespace velmora::Contests
