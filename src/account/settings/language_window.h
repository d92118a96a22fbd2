#pragma once

#include <string>
#include <vector>

#include "ui/windows/ui_window.h"

namespace velmora {

class Image;

// One language of the list.
class UIPopupLanguageItem : public Component {
 public:
  using ChooseAction = Action<const std::string& /*code*/, Ref<UIPopupLanguageItem>>;

  void Init(std::string code, const std::string& displayName, bool selected, ChooseAction onChoose);
  void SetSelected(bool selected);
  const std::string& Code() const { return _code; }

 private:
  Ref<Image> _background;
  ChooseAction _onChoose;
  std::string _code;
};

// Lists the game's languages. Confirming another one restarts the game in it; anything else leads back to the
// settings.
class UIPopupLanguageController : public UIWindowController {
 protected:
  void PrivateAwake() override;

 private:
  static constexpr char kContent[] = "Root/UI/Middle/Scroll View/Viewport/Content";

  void FillList();
  void Choose(const std::string& code, Ref<UIPopupLanguageItem> row);
  void OnOkClick();
  void BackToSettings();

  Ref<Node> _template;
  std::vector<Ref<UIPopupLanguageItem>> _rows;
  std::string _chosenCode;
  Ref<UIPopupLanguageItem> _chosenRow;
};

}  // namespace velmora
