#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "economy/core/resource_id.h"
#include "engine/render/sprite.h"

namespace velmora {

// An amount of one resource.
struct ResData {
  ResourceId id = ResourceId::Unkown;
  // For a tile, theme, jigsaw piece or room node this is its id; for unlimited lives, seconds.
  int count = 0;
  // The kind of a collect key.
  int extra = 0;

  ResData() = default;
  ResData(ResourceId resource, int amount, int kind = 0) : id(resource), count(amount), extra(kind) {}
  // From a reward id, as tables give them: one that stands for a kind of collect key becomes such a key.
  ResData(int rewardId, int amount);

  static const ResData& DefaultValue();
  // "101,50". Anything else is logged and gives the empty amount.
  static ResData Parse(std::string_view text);
  // "101,50;201,1". An empty text gives an empty list.
  static std::vector<ResData> ParseList(std::string_view text);
  // Pairs up a table's columns of reward ids and counts, as far as both reach.
  static std::vector<ResData> FromColumns(const std::vector<int>& rewardIds, const std::vector<int>& counts);
  // "1,250"
  static std::string GetValueTextFormat(const ResData& data);

  bool CountIsAnId() const;
  // The tile game's or the screw mode's unlimited lives, whose count is seconds.
  bool IsUnlimitedLives() const;
  // "50", "1,250" with the marks of the player's language, or "2h" for unlimited lives.
  std::string GetNumStr() const;
  // "x3", "x1,250"; unlimited lives as their time alone, "30m".
  std::string GetTimesStr() const;
  // "x3", but the currencies and lives of the tile game, or for the second those of the screw mode, go without the "x".
  std::string GetResNumShow() const;
  std::string GetResNumShowNew() const;
  SpritePtr GetIconSprite() const;

  bool operator==(const ResData&) const = default;
};

using ResList = std::vector<ResData>;

}  // namespace velmora
