/*
 * Fills the Text on a component's own node with the text of its term, in the current locale's
 * font, spacing and lettering. SetText records the locale it wrote in, and OnEnable and Start
 * localize again when that record no longer matches the manager's locale. Nothing here listens for
 * a language change, so a component that stays enabled needs a call to Localize.
 */
#include "ui/localization/localize_text.h"

#include "engine/canvas/text.h"
#include "engine/core/strings.h"
#include "framework/core/debug_util.h"
#include "ui/localization/locale_fonts.h"
#include "ui/localization/localization_manager.h"

namespace velmora {

void AbstractLocalize::SetTerm(std::string_view term) {
  SetKey(term);
  Localize();
}

void AbstractLocalize::SetKey(std::string_view term) {
  _term = term;
  // Makes Start show the new term even if the locale already matches; OnEnable looks at the locale
  // alone.
  _termShown = false;
}

bool AbstractLocalize::NeedChangeLocalize() const {
  return _currLocalize != LocalizationManager::Instance().GetCurrentLocale();
}

void AbstractLocalize::OnEnable() {
  if (NeedChangeLocalize()) Localize();
}

void AbstractLocalize::Start() {
  // A term without a text leaves _termShown false, so Start looks it up again whatever OnEnable
  // did.
  if (!_termShown || NeedChangeLocalize()) Localize();
}

void LocalizeTextMeshProUGUI::Localize() {
  if (_term.empty()) return SetFont();
  const auto text = LocalizationManager::Instance().TryGetLocalizedString(_term);
  // The term has to survive here, or the next language would find nothing to look up. A missing
  // text shows "UI_button_ok" for "&key.UI_button_ok".
  SetText(text ? *text : LocalizationManager::BareKey(_term), /*clearTerm=*/false);
  _termShown = text.has_value();
}

void LocalizeTextMeshProUGUI::SetText(std::string_view text, bool clearTerm) {
  if (const auto element = TextOrComplain(text)) {
    element->SetText(std::string(text));
    SetFont();
    _currLocalize = LocalizationManager::Instance().GetCurrentLocale();
  }
  if (clearTerm) _term.clear();
}

std::string LocalizeTextMeshProUGUI::GetText() const {
  const auto element = TextOrComplain(OwnNode().Name());
  return element ? element->GetText() : std::string();
}

Ref<Text> LocalizeTextMeshProUGUI::GetTmpText() const { return Get<Text>(); }

Ref<Text> LocalizeTextMeshProUGUI::TextOrComplain(std::string_view subject) const {
  const auto element = GetTmpText();
  if (!element) DebugUtil::LogError("### LocalizeTextMeshProUGUI Component error: {0} ###", subject);
  return element;
}

void LocalizeTextMeshProUGUI::SetFont() {
  const auto element = _preset.empty() ? nullptr : GetTmpText();
  if (!element) return;
  const auto& localization = LocalizationManager::Instance();

  // Starting from the element's own style keeps its size, and its font when the locale has none.
  TextStyle style = element->Style();
  if (const LocaleFont* font = localization.GetLocaleFont()) style.font = font->family;
  const TMPSettingParam spacing = localization.GetLocaleParam(_preset);
  style.characterSpacing = spacing.characterSpacing;
  style.lineSpacing = spacing.lineSpacing;
  style.wordSpacing = spacing.wordSpacing;
  style.paragraphSpacing = spacing.paragraphSpacing;
  element->SetStyle(style);

  if (const TextPreset* preset = localization.GetLocaleMaterial(_preset)) {
    // Both are shares of the font size: at size 40 an outline of 0.1 is 4 wide and a shadow of
    // 0.05 falls 2 down. Zero clears the colour, so nothing stays from an earlier preset.
    element->SetOutlineColor(preset->outline > 0 ? preset->edge : Color::Clear());
    element->SetOutlineWidth(preset->outline * style.size);
    element->SetShadow(preset->shadow > 0 ? preset->edge : Color::Clear(), {0, -preset->shadow * style.size});
  }
}

Color LocalizeTextMeshProUGUI::GetColor() const {
  const auto element = GetTmpText();
  return element ? element->GetColor() : Color::White();
}

void LocalizeTextMeshProUGUI::SetColor(Color color) {
  if (const auto element = TextOrComplain(OwnNode().Name())) element->SetColor(color);
}

void LocalizeTextMeshProUGUI::DoFade(float end, float duration, Action<> callback) {
  StartRoutine(Fade(end, duration, std::move(callback)));
}

Routine LocalizeTextMeshProUGUI::Fade(float end, float duration, Action<> callback) {
  constexpr float kStepsPerSecond = 30;
  // Half a second gives 15 steps. With none, the single pass writes `end` and never reaches the
  // division.
  const int steps = std::max(0, static_cast<int>(duration * kStepsPerSecond));
  const Color color = GetColor();
  const float start = end > 0 ? 0 : 1;
  for (int step = 0; step <= steps; ++step) {
    SetColor(color.WithAlpha(step == steps ? end : start + (end - color.a) / steps * step));
    co_await EndOfFrame();
  }
  callback();
}

std::string LocalizeTextMeshProUGUI::GetMaterialSuffix2(std::string_view materialName) {
  constexpr std::string_view kInstanceMark = "(Instance)";
  constexpr std::string_view kFontMark = "SDF";
  // The mark goes first: "LocaleFont_En SDF Title (Instance)" is cut after the last "SDF" to "
  // Title ", then trimmed to "Title". A name without "SDF" keeps its front.
  if (materialName.ends_with(kInstanceMark)) materialName.remove_suffix(kInstanceMark.size());
  if (const size_t mark = materialName.rfind(kFontMark); mark != std::string_view::npos) {
    materialName.remove_prefix(mark + kFontMark.size());
  }
  if (materialName.ends_with(')')) materialName.remove_suffix(1);
  return std::string(Strings::Trim(materialName));
}

}  // namespace velmora
