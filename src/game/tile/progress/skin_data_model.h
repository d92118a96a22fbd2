#pragma once

#include <memory>
#include <string>
#include <vector>

#include "configs/rows/level_rows.h"
#include "engine/render/sprite.h"
#include "framework/core/singleton.h"

namespace velmora {

struct SkinBaseVO {
  bool Unlocked = false;
};

struct SkinThemeVO : SkinBaseVO {
  void Unlock() { Unlocked = true; }
};

// The look of the board: its theme, and the atlas of the faces.
class SkinDataModel : public Singleton<SkinDataModel> {
 public:
  void Init();

  // 0 until one is chosen. Setting it tells the board.
  int CurrSkinThemeID() const;
  void SetCurrSkinThemeID(int themeId);
  int CurrMapBgID() const { return CurrSkinThemeID(); }
  void SetCurrMapBgID(int themeId) { SetCurrSkinThemeID(themeId); }
  void UseSkinTheme(int themeId) { SetCurrSkinThemeID(themeId); }
  void UnlockSkinTheme(int themeId);
  // Chooses the default theme if none is chosen. Null when the theme has no row.
  RowPtr<TableThemeConf> GetCurrThemeConfig();

  std::string TileSkinAtlas() const { return "CellStyle1Atlas"; }
  SpritePtr GetTileSprite(int tileId) const;

  // A locked theme to suggest, drawn anew once a day.
  const std::vector<std::shared_ptr<SkinBaseVO>>& GetSkinForYou();

  std::vector<std::shared_ptr<SkinThemeVO>> SkinThemes;

 private:
  std::vector<std::shared_ptr<SkinBaseVO>> _skinForYou;
};

}  // namespace velmora
