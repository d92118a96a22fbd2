#pragma once

#include <string>
#include <string_view>

#include "engine/scene/component.h"

namespace velmora {

class Text;

// Shows the text of a key, its term, and shows it afresh when it is enabled in another language.
class AbstractLocalize : public Component {
 public:
  static void DescribeFields(FieldBuilder<AbstractLocalize> fields) { fields.Add("Term", &AbstractLocalize::_term); }

  const std::string& GetTerm() const { return _term; }
  void SetTerm(std::string_view term);
  // Sets the term without showing it.
  void SetKey(std::string_view term);
  bool NeedChangeLocalize() const;
  virtual void Localize() = 0;

 protected:
  void OnEnable() override;
  void Start() override;

  std::string _term;
  // The locale last applied.
  std::string _currLocalize;
  bool _termShown = false;
};

// The localized text of a layout. Its `preset` names a look of content/ui/builtin/Export/Fonts/fonts.table; "Material"
// takes only the locale's font and spacing, and without one the lettering stays as the layout has it.
class LocalizeTextMeshProUGUI : public AbstractLocalize {
 public:
  DERIVED_FIELDS(LocalizeTextMeshProUGUI, AbstractLocalize, _preset);

  void Localize() override;
  // With `clearTerm` the text stays through later refreshes.
  void SetText(std::string_view text, bool clearTerm = true);
  std::string GetText() const;
  // The Text on the same node.
  Ref<Text> GetTmpText() const;
  // Applies the locale's font, preset and spacing.
  void SetFont();

  Color GetColor() const;
  void SetColor(Color color);
  void HideAlpha() { SetColor(GetColor().WithAlpha(0)); }
  void ShowAlpha() { SetColor(GetColor().WithAlpha(1)); }
  // Takes thirty frames for each second of `duration`, starting from clear or, towards zero, from opaque.
  void DoFade(float end, float duration, Action<> callback = {});

  // "Title" for "LocaleFont_En SDF Title (Instance)".
  static std::string GetMaterialSuffix2(std::string_view materialName);

 private:
  Ref<Text> TextOrComplain(std::string_view subject) const;
  Routine Fade(float end, float duration, Action<> callback);

  std::string _preset;
};

}  // namespace velmora
