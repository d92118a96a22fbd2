/*
 * Builds resource amounts from table ids and texts, and gives the text and icon that show them.
 * GetNumStr decides whether the count reads as a time, a room node's text, an id or a grouped
 * amount; GetTimesStr and the two GetResNumShow methods only choose whether an "x" goes before it.
 * Tiles, jigsaw pieces and room nodes are looked up through the ports.
 */
#include "economy/wallet/res_data.h"

#include "assets/resources_manager.h"
#include "economy/core/atlases.h"
#include "economy/wallet/ports.h"
#include "economy/wallet/user_data.h"
#include "engine/core/strings.h"
#include "engine/data/format.h"
#include "framework/core/debug_util.h"
#include "framework/utils/string_utils.h"
#include "framework/utils/time_utils.h"
#include "ui/localization/duration_texts.h"

namespace velmora {

// When the reward id maps to a different resource, extra keeps the original id, else it is 0. This
// reads id, which must stay declared before extra.
ResData::ResData(int rewardId, int amount)
    : id(UserData::GetResourceId(rewardId)), count(amount), extra(ToInt(id) == rewardId ? 0 : rewardId) {}

const ResData& ResData::DefaultValue() {
  static const ResData kEmpty;
  return kEmpty;
}

ResData ResData::Parse(std::string_view text) {
  // Both of these mean no reward, and so are not logged.
  if (text.empty() || text == "0") return DefaultValue();
  const auto fields = Strings::Split(text, ',');
  if (fields.size() < 2) {
    DebugUtil::LogError("cfg:{0}", text);
    return DefaultValue();
  }
  // Naming ResourceId picks the constructor that takes the id as it is, without the mapping of
  // reward ids. Fields after the second are ignored.
  return {ResourceId{StringUtils::StringToInt(fields[0])}, StringUtils::StringToInt(fields[1])};
}

ResList ResData::ParseList(std::string_view text) {
  ResList list;
  if (text.empty()) return list;
  // An entry that is "0" or malformed still adds an empty amount, so positions match the text.
  for (const std::string& entry : Strings::Split(text, ';')) list.push_back(Parse(entry));
  return list;
}

ResList ResData::FromColumns(const std::vector<int>& rewardIds, const std::vector<int>& counts) {
  ResList list;
  // Two ints pick the constructor that maps reward ids, unlike Parse.
  for (size_t i = 0; i < std::min(rewardIds.size(), counts.size()); ++i) list.emplace_back(rewardIds[i], counts[i]);
  return list;
}

std::string ResData::GetValueTextFormat(const ResData& data) { return FormatValue(data.count, "N0"); }

bool ResData::CountIsAnId() const {
  return id == ResourceId::Tile || id == ResourceId::BackGround || id == ResourceId::Jigsaw ||
         id == ResourceId::RoomNode;
}

bool ResData::IsUnlimitedLives() const {
  return id == ResourceId::Infinity_Energy || id == ResourceId::SMInfinity_Energy;
}

std::string ResData::GetNumStr() const {
  if (IsUnlimitedLives()) return TimeUtils::GetTimeString(count, /*shortStr=*/true);
  // Must come before the check below, which holds for room nodes too and would show the bare id.
  if (id == ResourceId::RoomNode) return roomRewards->NodeText(count);
  // An id is no amount, and groups nothing.
  if (CountIsAnId()) return std::to_string(count);
  return GetValueTextFormat(*this);
}

std::string ResData::GetTimesStr() const { return (IsUnlimitedLives() ? "" : "x") + GetNumStr(); }

std::string ResData::GetResNumShow() const {
  const bool bare =
      id == ResourceId::Coin || id == ResourceId::Key || id == ResourceId::Energy || id == ResourceId::Infinity_Energy;
  return (bare ? "" : "x") + GetNumStr();
}

std::string ResData::GetResNumShowNew() const {
  const bool bare = id == ResourceId::SMCoin || id == ResourceId::SMKey || id == ResourceId::SMEnergy ||
                    id == ResourceId::SMInfinity_Energy;
  return (bare ? "" : "x") + GetNumStr();
}

SpritePtr ResData::GetIconSprite() const {
  if (id == ResourceId::Tile) return tileRewards->TileSprite(count);
  if (id == ResourceId::Jigsaw) {
    // Without a piece the general icon below is used, whereas a tile's null sprite is returned as
    // it is.
    if (SpritePtr piece = jigsawPieces->GetNodeIcon(count)) return piece;
  }
  if (id == ResourceId::RoomNode)
    return ResourcesManager::Instance().GetSpriteVariant(Atlases::kCommon, fmt::format("UI_icon_{}", count));
  return UserData::GetResourceIcon(id, extra, ResourceSubType::Big);
}

}  // namespace velmora
