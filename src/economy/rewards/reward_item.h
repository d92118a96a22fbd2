#pragma once

#include <string>
#include <string_view>

#include "economy/wallet/res_data.h"
#include "engine/scene/component.h"

namespace velmora {

class Image;
class LocalizeTextMeshProUGUI;
struct TableThemeConf;

// A cell of the common reward window: an icon over its amount.
class RewardItem : public Component {
 public:
  static constexpr auto kLayout = "Prefabs/Home/CommonRewardItem";

  void SetData(const ResData& resData);
  void HideOrShow(bool hideOrShow) { SetActive(hideOrShow); }
  Ref<Image> Icon() const;
};

// A slot of a chest window. It shows a tile, a theme or an amount.
class UIBoxRewardItem : public Component {
 public:
  void SetData(const ResData& data);
};

// A reward's amount as its cell shows it: the time that a timed item adds, else the amount's own text.
std::string RewardAmountText(const ResData& reward);
// From the common atlas or, if that has none, from the theme's own.
SpritePtr ThemeIcon(const TableThemeConf& theme);
// Shows the text of a key, or else the text itself.
void ShowKeyOrText(LocalizeTextMeshProUGUI& label, std::string_view keyOrText);

}  // namespace velmora
