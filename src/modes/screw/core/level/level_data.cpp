/*
 * Reads a level's JSON into plain data and measures the board it describes. LoadLevelData builds
 * the content path, loads the text asset and hands its text to ReadLevelData; the parsed level is
 * not kept here, so a second call parses again. BoardHalfWidth and BoardFoot share one walk over
 * the panels' outlines and need the loaded data alone, with no scene.
 */
#include "modes/screw/core/level/level_data.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "assets/resources_manager.h"
#include "engine/assets/text_asset.h"
#include "engine/data/json.h"
#include "framework/core/debug_util.h"
#include "modes/screw/core/utils/small_tools.h"

namespace velmora::ScrewScripts {

Color ScrewData::GetScrewColor() const {
  if (colorType < 0 || colorType >= static_cast<int>(std::size(kScrewColors))) {
    DebugUtil::LogError("screw {0}: no colour {1}", id, colorType);
    return Color::Clear();
  }
  return ColorUtils::Hex2Color(kScrewColors[colorType]).WithAlpha(1);
}

bool ScrewData::Holds(EAdditionalPlayType kind) const {
  return std::ranges::find(holdAdditionalPlayTypes, kind) != holdAdditionalPlayTypes.end();
}

namespace {

// Calls `take` with each corner of every panel's outline, turned and placed as the panel stands on the board.
template <class Take>
void ForEachOutlineCorner(const LevelDataNew& level, Take&& take) {
  for (const LayerData& layer : level.layerDatas) {
    for (const PanelData& panel : layer.panelDatas) {
      // worldRotZ is in degrees, while std::cos and std::sin take radians. For a panel at (2, 3)
      // turned by 90, its own point (1, 0) lands on (2, 4).
      const float turn = panel.worldRotZ * 3.14159265f / 180;
      const float cos = std::cos(turn), sin = std::sin(turn);
      for (const auto& [index, points] : panel.colliderPoints)
        for (const SimpleVector2& point : points)
          take(
              Vec2(panel.worldPos.x + point.x * cos - point.y * sin, panel.worldPos.y + point.x * sin + point.y * cos));
    }
  }
}

}  // namespace

float BoardHalfWidth(const LevelDataNew& level) {
  // Starting at 0 gives 0 for a board with no outlines. Corners at x = -3 and x = 2 give 3, as the
  // farther side counts.
  float reach = 0;
  ForEachOutlineCorner(level, [&](Vec2 corner) { reach = std::max(reach, std::abs(corner.x)); });
  return reach;
}

float BoardFoot(const LevelDataNew& level) {
  // A screw's head reaches this far around its middle.
  constexpr float kScrewReach = 0.45f;
  float foot = kInfinity;
  ForEachOutlineCorner(level, [&](Vec2 corner) { foot = std::min(foot, corner.y); });
  // Screws standing on panels count here; a layer's emptyScrewDatas are passed over.
  for (const LayerData& layer : level.layerDatas)
    for (const PanelData& panel : layer.panelDatas)
      for (const ScrewData& screw : panel.screwDatas) foot = std::min(foot, screw.worldPos.y - kScrewReach);
  return foot;
}

std::optional<LevelDataNew> ReadLevelData(std::string_view text) {
  const std::optional<Json> json = Json::TryParse(text);
  if (!json || !json->IsObject()) return std::nullopt;
  // An object whose values don't convert throws JsonError, which becomes the same empty result as
  // text that doesn't parse.
  try {
    return FromJson<LevelDataNew>(*json);
  } catch (const JsonError&) {
    return std::nullopt;
  }
}

std::string LevelDataPath(int fileId) {
  return fmt::format("ScrewExport/ScrewMatch/SceneData/LevelDataNew/Level_{}", fileId);
}

std::optional<LevelDataNew> LoadLevelData(int fileId) {
  const auto asset = ResourcesManager::Instance().LoadResource<TextAsset>(LevelDataPath(fileId));
  if (!asset) return std::nullopt;
  return ReadLevelData(asset->text);
}

float FloorRotation(float degrees) {
  const float hundredths = degrees * 100.0f;
  return std::floor(hundredths) / 100.0f;
}

}  // namespace velmora::ScrewScripts
