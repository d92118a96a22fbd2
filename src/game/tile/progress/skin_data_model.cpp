/*
 * Keeps the chosen and unlocked themes in the saved M3 profile, finds the matching config row and
 * tile sprites, and picks a daily suggestion among locked themes. The profile holds the theme id,
 * with no copy in the model, so each read sees the latest one. Changes are written first and
 * announced second, so a listener that reads the id back gets the new value.
 */
#include "game/tile/progress/skin_data_model.h"

#include "assets/resources_manager.h"
#include "configs/m3_config_manager.h"
#include "framework/events/game_events.h"
#include "framework/utils/common_time.h"
#include "framework/utils/random_picks.h"
#include "framework/utils/time_utils.h"
#include "game/tile/core/m3_const.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

StorageM3Game& Profile() { return *StorageManager::GetStorage<StorageM3Game>(); }

void Announce(std::string_view event) { Game::EventManager::Instance().UIEvtDispatcher().DispatchEvent(event); }

}  // namespace

void SkinDataModel::Init() {
  SkinThemes.clear();
  _skinForYou.clear();
  GetSkinForYou();
}

int SkinDataModel::CurrSkinThemeID() const { return Profile().CurrSkinTheme(); }

void SkinDataModel::SetCurrSkinThemeID(int themeId) {
  Profile().SetCurrSkinTheme(themeId);
  Announce(Game::UIEvent::UI_CHANGE_SKIN_THEME);
}

void SkinDataModel::UnlockSkinTheme(int themeId) {
  // The check keeps the saved list free of duplicates. The event goes out even when the theme was
  // already unlocked.
  if (!Profile().UnlockedSkinTheme().Contains(themeId)) Profile().UnlockedSkinTheme().Add(themeId);
  Announce(Game::UIEvent::UI_UNLOCK_SKIN_THEME);
}

RowPtr<TableThemeConf> SkinDataModel::GetCurrThemeConfig() {
  // This getter can write: when no theme is chosen, it saves the default and sends the theme
  // change event before it looks up the row.
  if (CurrSkinThemeID() == 0) SetCurrSkinThemeID(M3Const::kDefaultThemeId);
  return M3ConfigManager::Instance().GetTableThemeConf(CurrSkinThemeID());
}

SpritePtr SkinDataModel::GetTileSprite(int tileId) const {
  return ResourcesManager::Instance().GetSpriteVariant(TileSkinAtlas(),
                                                       std::to_string(tileId + M3Const::kM3ItemTypeOffset));
}

const std::vector<std::shared_ptr<SkinBaseVO>>& SkinDataModel::GetSkinForYou() {
  StorageSkinForYou& saved = Profile().SkinForYou();
  const int64_t now = TimeUtils::DeviceSeconds();
  // Exactly one day still counts as fresh. A device clock that was set back makes the difference
  // negative, which keeps the list too.
  if (now - saved.GenerateTime() <= kSecondsPerDay) return _skinForYou;

  saved.SetGenerateTime(now);
  saved.SkinSceneList().Clear();
  saved.SkinThemeList().Clear();
  _skinForYou.clear();
  // Filters a copy, so that SkinThemes keeps its unlocked entries.
  auto locked = SkinThemes;
  std::erase_if(locked, [](const auto& theme) { return theme->Unlocked; });
  if (!locked.empty()) _skinForYou.push_back(IListExtensions::RandomPickOne(locked));
  return _skinForYou;
}

}  // namespace velmora
