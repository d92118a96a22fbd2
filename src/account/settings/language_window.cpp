/*
 * Builds one row for each supported language and lets the player mark one before confirming it. A
 * tap on a row only moves the mark; the locale itself changes when OK is pressed. Choosing a
 * different language leads to the login scene, and every other way out reopens the settings.
 */
#include "account/settings/language_window.h"

#include "app/scenes/scene_fsm.h"
#include "assets/resources_manager.h"
#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/language_model.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_manager.h"

namespace velmora {

// Meant to run once for each row, since every call adds another click listener. The node needs a
// Button of its own and children named BG and Text.
void UIPopupLanguageItem::Init(std::string code, const std::string& displayName, bool selected, ChooseAction onChoose) {
  _code = std::move(code);
  _onChoose = std::move(onChoose);
  _background = OwnNode().Child<Image>("BG");
  OwnNode().Child<Text>("Text")->OwnNode().GetOrAdd<LocalizeTextMeshProUGUI>()->SetText(displayName);
  OwnNode().Require<Button>()->onClick.Add(Guard(this, [this] {
    PlayButtonSound();
    _onChoose(_code, Ref<UIPopupLanguageItem>(this));
  }));
  // Needs _background, which is looked up above.
  SetSelected(selected);
}

void UIPopupLanguageItem::SetSelected(bool selected) {
  _background->SetSprite(ResourcesManager::Instance().GetSpriteVariant(
      "CoomonAtlas", selected ? "ui_language_BG_Check" : "ui_language_BG"));
}

void UIPopupLanguageController::PrivateAwake() {
  OnClick("Root/UI/Middle/ButtonClose", [this] { BackToSettings(); });
  OnClick("Root/UI/Middle/OKButton", Bind(this, &UIPopupLanguageController::OnOkClick));
  // The button in the scene serves as the pattern for the rows. It is hidden so that it does not
  // show as a row itself, and it must be found before FillList clones it.
  _template = Child(std::string(kContent) + "/Button");
  _template->SetActive(false);
  FillList();
}

void UIPopupLanguageController::FillList() {
  // Removes the rows of an earlier fill, so the list can be built again without doubling. The
  // template is not among them and survives.
  for (const Ref<UIPopupLanguageItem>& row : _rows)
    if (row) row->OwnNode().Destroy();
  _rows.clear();

  const auto languages = LanguageModel::Instance().GetCfg();
  const std::string& current = LocalizationManager::Instance().GetCurrentLocale();
  for (const std::string_view supported : LocalizationManager::supportedLocale) {
    const std::string code(supported);
    const Ref<Node> copy = _template->Clone(_template->ParentPointer());
    // The copy comes from a hidden template and has to be switched on.
    copy->SetActive(true);
    const Ref<UIPopupLanguageItem> row = copy->Add<UIPopupLanguageItem>();
    const Language* language = languages.Find(code);
    // A language without an entry in the configuration is listed under its bare code.
    row->Init(code, language ? language->DisStr : code, code == current,
              Bind(this, &UIPopupLanguageController::Choose));
    _rows.push_back(row);
    if (code == current) {
      _chosenCode = code;
      _chosenRow = row;
    }
  }
}

void UIPopupLanguageController::Choose(const std::string& code, Ref<UIPopupLanguageItem> row) {
  // A tap on the marked row changes nothing. Otherwise the old mark is cleared before the new one
  // is set, so one row at most is marked.
  if (code == _chosenCode) return;
  if (_chosenRow) _chosenRow->SetSelected(false);
  _chosenCode = code;
  _chosenRow = row;
  row->SetSelected(true);
}

void UIPopupLanguageController::OnOkClick() {
  // Confirming the language already in use skips the return to login.
  if (_chosenCode != LocalizationManager::Instance().GetCurrentLocale()) {
    LocalizationManager::Instance().SetCurrentLocale(_chosenCode);
    CloseWindowWithinUIMgr();
    SceneFsm::Instance().BackToLogin();
    return;
  }
  BackToSettings();
}

void UIPopupLanguageController::BackToSettings() {
  CloseWindowWithinUIMgr();
  // The settings read this argument as "not opened from a level", so closing them will not touch
  // the level's pause.
  UIManager::Instance().OpenWindow(UINameConst::UIPopupSet, {false});
}

}  // namespace velmora
