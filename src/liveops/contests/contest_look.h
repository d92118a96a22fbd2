#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "economy/wallet/res_data.h"
#include "proto/velmora_bi.enums.h"

// What the leaderboard contests share of their look and of their small rules.
namespace velmora::Contests {

// Sprites by place: a medal and a box for the first three, and for a lower place that pays, one box for all.
struct PlaceSprites {
  std::string_view atlas;
  // Each with "{}" for the place plus its offset.
  std::string_view medal;
  int medalOffset = 0;
  std::string_view box;
  int boxOffset = 0;
  std::string_view lowerBox;

  std::string Medal(int place) const;
  std::string Box(int place) const;
};

// The chest of the collect window.
struct ChestSprites {
  std::string lid, base, shadow;
};
// The chests of the first, the second and the third place, and one for any other, numbered in the atlas from the
// first place's lid: the lids count down from it, and after the lowest a base and its shadow for each place, the
// first place's last.
struct ChestLook {
  // With "{}" for the number.
  std::string_view name;
  int firstLid = 0;
};
ChestSprites ChestFor(const ChestLook& chests, int place);

SpritePtr Sprite(std::string_view atlas, std::string_view name);

// Whether the moment, in Unix milliseconds, falls on the device's local date of today.
bool IsToday(uint64_t milliseconds);

// Adds the rewards to the wallet and counts them up on the lobby's bars, once they are on the disk with everything else
// of the frame: the caller marks the contest paid first.
void PayRewards(const ResList& rewards, ItemChangeReason reason);

}  // namespace velmora::Contests
