/*
 * Turns a ResData into what a reward cell shows: its icon, its amount text and the group of nodes
 * that suits its kind. The helpers for amounts, theme icons and labels stand apart from the cells,
 * so that other windows can use them too.
 */
#include "economy/rewards/reward_item.h"

#include "assets/resources_manager.h"
#include "configs/m3_config_manager.h"
#include "economy/core/atlases.h"
#include "economy/items/item_model.h"
#include "economy/utils/time_texts.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/image.h"
#include "framework/utils/time_utils.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"

namespace velmora {

std::string RewardAmountText(const ResData& reward) {
  const auto item = UserData::IsTMRes(reward.id) ? ItemModel::Instance().GetConfigById(ToInt(reward.id)) : nullptr;
  if (!item || item->Kind() != ItemType::AddDuration) return reward.GetNumStr();
  // A timed item of 60 seconds per unit and a count of 5 gives 300,000 ms. The cast comes first so
  // that the whole product is worked out in 64 bits.
  return CommonUtils3::FormatPropItemTime(int64_t{item->AmountPerUnit()} * reward.count * kMillisecondsPerSecond, true);
}

Ref<Image> RewardItem::Icon() const { return Child<Image>("Root/Image"); }

void RewardItem::SetData(const ResData& resData) {
  const auto count = Child<LocalizeTextMeshProUGUI>("Root/TextBackground/Text");
  // For these three ids the number is hidden, though its text is still set below.
  count->SetActive(resData.id != ResourceId::NoAds && resData.id != ResourceId::Tile &&
                   resData.id != ResourceId::Jigsaw);
  count->SetText(RewardAmountText(resData));
  Icon()->SetSprite(resData.GetIconSprite());
}

void UIBoxRewardItem::SetData(const ResData& data) {
  const bool isTile = data.id == ResourceId::Tile;
  const bool isTheme = data.id == ResourceId::BackGround;
  // Each call sets all three groups, so a slot filled before with another kind shows no leftovers.
  Child("Root/StyleGroup")->SetActive(isTile);
  Child("Root/CollectionGroup")->SetActive(isTheme);
  Child("Root/RewardGroup")->SetActive(!isTile && !isTheme);

  if (isTile) {
    Child<Image>("Root/StyleGroup/Icon")->SetSprite(data.GetIconSprite());
  } else if (!isTheme) {
    Child<Image>("Root/RewardGroup/Icon")->SetSprite(data.GetIconSprite());
    Child<LocalizeTextMeshProUGUI>("Root/RewardGroup/RewardText")->SetText(data.GetNumStr());
  } else if (const auto theme = M3ConfigManager::Instance().GetTableThemeConf(data.count)) {
    // For a theme the count is its id in the theme table. If the table lacks it, the group still
    // shows, with the icon it already had.
    Child<Image>("Root/CollectionGroup/Icon")->SetSprite(ThemeIcon(*theme));
  }
}

SpritePtr ThemeIcon(const TableThemeConf& theme) {
  ResourcesManager& resources = ResourcesManager::Instance();
  // A miss here is expected and stays out of the error log, because the theme's own atlas is tried
  // next.
  const SpritePtr icon =
      resources.GetSpriteVariant(Atlases::kCommon, theme.icon, /*forceBundle=*/false, /*ignoreErrorLog=*/true);
  return icon ? icon : resources.GetSpriteVariant(theme.atlas, theme.icon);
}

void ShowKeyOrText(LocalizeTextMeshProUGUI& label, std::string_view keyOrText) {
  // The lookup serves just as a test. The label gets the key itself as its term, not the string
  // that was found.
  LocalizationManager::Instance().TryGetLocalizedString(keyOrText) ? label.SetTerm(keyOrText)
                                                                   : label.SetText(keyOrText);
}

}  // namespace velmora
