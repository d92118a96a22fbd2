#pragma once

#include <optional>
#include <string_view>

#include "economy/wallet/res_data.h"
#include "framework/screens/ui_game_object_wrapper.h"

namespace velmora {

class Image;
class Text;

// Shows an amount in a piece of a window: an icon and, if their keys are given, a name and a value.
class UIItemData : public UIGameObjectWrapper {
 public:
  // "5", "+ 5" and "x 5".
  enum class ValueTextFormat { OnlyNumber, PlusNumber, MultiNumber };

  UIItemData(Node* widget, std::string_view iconKey, std::string_view nameKey = {}, std::string_view valueKey = {});

  void SetData(const ResData& data, ValueTextFormat format = ValueTextFormat::OnlyNumber, bool setPicture = true,
               bool redIfLack = false);
  void DirectlySetText(std::string_view text);
  Ref<Node> GetImage() const;
  Ref<Text> GetValueText() const { return _valueText; }
  void Dispose();

  std::optional<ResData> ItemData;

 private:
  Ref<Image> _icon;
  Ref<Text> _nameText;
  Ref<Text> _valueText;
  Color _valueColor;
};

}  // namespace velmora
