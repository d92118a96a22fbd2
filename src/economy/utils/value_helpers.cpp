/*
 * Formats item amounts, parses reward strings, draws at random and measures text. An item's config
 * decides how its amount reads, and an item without one falls back to a plain "x" count. The
 * AddReward that takes an id looks up the config and hands over to the other, so an unknown id
 * neither logs nor announces anything.
 */
#include "economy/utils/value_helpers.h"

#include "economy/energy/energy_model.h"
#include "economy/items/item_model.h"
#include "economy/utils/time_texts.h"
#include "economy/wallet/res_change_event.h"
#include "engine/core/numbers.h"
#include "engine/core/strings.h"
#include "engine/core/utf8.h"
#include "engine/data/format.h"
#include "framework/core/debug_util.h"
#include "framework/events/event_dispatcher.h"
#include "framework/settings/asset_config_controller.h"
#include "framework/utils/utils.h"
#include "platform/tracking/analytics_service.h"

namespace velmora::CommonUtils3 {

std::string GetItemText(int itemId, int itemCount) {
  if (const auto config = ItemModel::Instance().GetConfigById(itemId)) {
    // Widened so that a large count can't overflow an int. For a duration the total is in seconds:
    // 1,800 times 2 is 3,600, shown as one hour.
    const int64_t total = int64_t{config->AmountPerUnit()} * itemCount;
    if (config->Kind() == ItemType::AddMaxLimit) return "+" + FormatValue(total, "N0");
    if (config->Kind() == ItemType::AddDuration) return GetLimitTimeNumText(total);
  }
  return "x" + FormatValue(itemCount, "N0");
}

std::string GetItemTextLimitTimeSplitText(int itemId, int itemCount) {
  const auto config = ItemModel::Instance().GetConfigById(itemId);
  // GetItemText looks the config up again, and so also covers an item that has none.
  if (!config || config->Kind() != ItemType::AddDuration) return GetItemText(itemId, itemCount);
  return fmt::format("{}x{}", GetLimitTimeNumText(config->AmountPerUnit()), itemCount);
}

std::string CountOfMost(int count, int most) {
  // A count equal to its most keeps the fraction, as "5/5".
  return count > most ? CommonUtils::FormatNumber(count) : fmt::format("{}/{}", count, most);
}

int64_t GetRewardById(int rewardId) {
  const bool isEnergy = rewardId == ToInt(ResourceId::Energy) && ItemModel::Instance().GetConfigById(rewardId);
  return isEnergy ? EnergyModel::Instance().EnergyNumber() : 0;
}

OrderedMap<ResourceId, int> RewardStringToData(std::string_view rewardString, char splitChar1, char splitChar2) {
  OrderedMap<ResourceId, int> rewards;
  for (const std::string& entry : Strings::Split(rewardString, splitChar1)) {
    const auto fields = Strings::Split(entry, splitChar2);
    const int id = Numbers::ParseInt(fields[0]);
    if (id == 0 || (fields.size() != 2 && fields.size() != 3)) continue;
    // With two fields the last is also the second, so the minimum is that count itself. A later
    // entry for the same id replaces the earlier one: "1,10|1,4" leaves 4.
    rewards.insert_or_assign(ResourceId{id}, std::min(Numbers::ParseInt(fields[1]), Numbers::ParseInt(fields.back())));
  }
  return rewards;
}

void AddReward(int rewardIdTmtm, unsigned value, bool dispatchEvent) {
  if (const auto config = ItemModel::Instance().GetConfigById(rewardIdTmtm)) AddReward(*config, value, dispatchEvent);
}

// The value is ignored, and the event names the resource without an amount.
void AddReward(const ItemConfig& config, unsigned /*value*/, bool dispatchEvent) {
  const ResourceId id{config.Id};
  DebugUtil::LogError("ResourceId = {0}加资源失败", EnumName(id));
  if (dispatchEvent) EventDispatcher::Instance().DispatchEvent(ResChangeEvent(id, ResHostUI::None));
}

int RandomWeightIndex(const std::vector<int>& weights) {
  // An empty list gives -1 without a draw, which RandomOneIndexByWeight turns into 0.
  return weights.empty() ? -1 : IndexCovering(weights, Random::Range(0, SumOf(weights)));
}

// A remainder of 2 goes up and one of 1 goes down: 5 gives 6, 4 gives 3, and -5 gives -3.
int UpToMultipleOf3(int value) { return (value / 3 + (value % 3 == 2 ? 1 : 0)) * 3; }

std::vector<Vec2> GenerateRandomPointsInCircle(float centerX, float centerY, float radius, int numPoints) {
  const auto draw = [radius] { return static_cast<float>(SideRandom().NextDouble()) * 2 * radius - radius; };
  std::vector<Vec2> points;
  // Draws from the square around the circle and throws away what falls outside it, which spreads
  // the points evenly over the area. A radius of 0 gives the centre each time, and a numPoints of
  // 0 or less gives an empty list.
  while (std::ssize(points) < numPoints) {
    const float x = draw();
    const float y = draw();
    if (x * x + y * y <= radius * radius) points.emplace_back(centerX + x, centerY + y);
  }
  return points;
}

Color HexToColor(std::string_view hex) {
  constexpr size_t kRgbDigits = 6, kRgbaDigits = 8;
  std::string padded(hex);
  // The colour digits must be filled before the alpha: "F" becomes "F00000" and then "F00000FF".
  // The second resize also cuts off what goes beyond eight digits.
  if (padded.size() < kRgbDigits) padded.resize(kRgbDigits, '0');
  padded.resize(kRgbaDigits, 'F');
  return StringExtension::HexToColor(padded);
}

int GetSingleCharNum(char32_t singleChar) { return singleChar < 0x80 ? 1 : 2; }

int GetTrannsCharNumber(std::string_view value) {
  int width = 0;
  // A character above 0xFFFF takes two UTF-16 units and so counts 4: an "a" and an emoji together
  // are 5 wide.
  for (const char32_t character : Utf8::Decode(value))
    width += GetSingleCharNum(character) * (character > 0xFFFF ? 2 : 1);
  return width;
}

int GetVersionCode() { return Numbers::ParseInt(AssetConfigController::Instance().VersionCode); }

void CatchErrorLog(const std::string& log) {
  DebugUtil::LogError(log);
  analyticsService->RecordNonFatal("Exception", log);
}

}  // namespace velmora::CommonUtils3
