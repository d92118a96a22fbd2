/*
 * Shows one resource amount in a widget through its icon, name and value text. The constructor
 * finds these parts by key, SetData can fill them repeatedly, and Dispose lets go of them. Each
 * use checks that its part is there, so the name and value keys may be empty.
 */
#include "economy/wallet/ui_item_data.h"

#include "economy/wallet/user_data.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"

namespace velmora {

UIItemData::UIItemData(Node* widget, std::string_view iconKey, std::string_view nameKey, std::string_view valueKey)
    : UIGameObjectWrapper(widget), _icon(GetItem<Image>(iconKey)) {
  if (!nameKey.empty()) _nameText = GetItem<Text>(nameKey);
  if (!valueKey.empty()) _valueText = GetItem<Text>(valueKey);
  // Kept from the layout before SetData can turn the text red.
  if (_valueText) _valueColor = _valueText->GetColor();
}

void UIItemData::SetData(const ResData& data, ValueTextFormat format, bool setPicture, bool redIfLack) {
  ItemData = data;
  if (setPicture && _icon) _icon->SetSprite(UserData::GetResourceIcon(data.id, data.extra, ResourceSubType::Small));
  if (_nameText) _nameText->SetText(UserData::GetResourceName(data.id));
  if (!_valueText) return;

  const char* prefix = format == ValueTextFormat::OnlyNumber ? "" : format == ValueTextFormat::PlusNumber ? "+ " : "x ";
  _valueText->SetText(prefix + ResData::GetValueTextFormat(data));
  // Set on every call, so that a reused item loses the red once it is affordable.
  _valueText->SetColor(redIfLack && !UserData::Instance().CanAford(data) ? Color::Red() : _valueColor);
}

void UIItemData::DirectlySetText(std::string_view text) {
  if (_valueText) _valueText->SetText(std::string(text));
}

Ref<Node> UIItemData::GetImage() const { return _icon ? _icon->GetNode() : nullptr; }

void UIItemData::Dispose() {
  ItemData.reset();
  _icon = nullptr;
  _nameText = _valueText = nullptr;
}

}  // namespace velmora
