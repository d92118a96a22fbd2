/*
 * Builds the options panel from the list that CheatOptions holds and keeps the values on show in
 * step with it. Show() makes the category buttons at the first opening, then the rows of the
 * chosen category, cloned from template nodes. A number, switch or text row carries an OptionRow,
 * which reads its option through get and writes through set. After a write or a button's press,
 * RefreshValues() makes the rows read again. The rows and HideDebugPanel() reach the panel through
 * the file's instance, set by Awake() and cleared by OnDestroy().
 */
#include "debug/debug_panel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "debug/cheat_options.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/controls/text_field.h"
#include "engine/canvas/controls/toggle.h"
#include "engine/canvas/text.h"
#include "engine/core/numbers.h"
#include "engine/input/input.h"
#include "engine/input/modal_cover.h"
#include "engine/scene/rect_transform.h"

namespace velmora {
namespace {

Ref<DebugPanel> instance;

// A row that shows a value and takes it back.
class OptionRow : public Component {
 public:
  // Kept by address, so the option has to outlive the row.
  void Bind(const CheatOption& option) { _option = &option; }

  // One component serves number, switch and text rows: it fills whichever of the three controls
  // the row has. The setters without notification keep a refresh from coming back as an edit. A
  // Toggle needs an option whose value is a bool, as std::get throws on another type.
  void Refresh() {
    if (!_option || !_option->get) return;
    const OptionValue value = _option->get();
    if (const auto field = OwnNode().Find<TextField>("Field")) field->SetTextWithoutNotify(Shown(value));
    if (const auto toggle = OwnNode().Find<Toggle>("Toggle")) toggle->SetIsOnWithoutNotify(std::get<bool>(value));
    if (const auto text = OwnNode().Find<Text>("Value")) text->SetText(Shown(value));
  }

  // Typed, or stepped by the buttons beside the field: kept within the option's range, and within what its value can
  // hold.
  void Apply(double number) {
    if (!_option || !_option->set) return;
    if (_option->min) number = std::max(number, *_option->min);
    if (_option->max) number = std::min(number, *_option->max);
    if (_option->kind == OptionKind::Float) {
      constexpr double kWidest = std::numeric_limits<float>::max();
      _option->set(static_cast<float>(std::clamp(number, -kWidest, kWidest)));
    } else {
      constexpr double kLowest = std::numeric_limits<int>::min(), kHighest = std::numeric_limits<int>::max();
      // Rounded before the cast, which would cut the fraction off: 2.6 gives 3. Clamped too, as
      // casting a double outside the range of int is undefined.
      _option->set(static_cast<int>(std::clamp(std::round(number), kLowest, kHighest)));
    }
    if (const auto panel = DebugPanel::Instance()) panel->RefreshValues();
  }

  // A text that is no number, or none that a value can hold (an infinity or not-a-number), leaves the value as it was.
  void ApplyText(const std::string& text) {
    if (const auto number = Numbers::TryParseDouble(text); number && std::isfinite(*number)) return Apply(*number);
    Refresh();
  }

  // Goes through Apply(), so a step can't leave the range: with a minimum of 0 and a step of 5,
  // Minus on 3 gives -2, which is raised to 0. An option without a step moves by 1.
  void Step(int direction) {
    if (!_option || !_option->get) return;
    const OptionValue value = _option->get();
    const double now = std::holds_alternative<float>(value) ? std::get<float>(value) : std::get<int>(value);
    Apply(now + direction * _option->step.value_or(1));
  }

  void SetOn(bool on) {
    if (_option && _option->set) _option->set(on);
    if (const auto panel = DebugPanel::Instance()) panel->RefreshValues();
  }

 private:
  static std::string Shown(const OptionValue& value) {
    if (const auto* number = std::get_if<int>(&value)) return std::to_string(*number);
    // The shortest digits that read back as the same float: 0.1f shows as 0.1.
    if (const auto* number = std::get_if<float>(&value)) return fmt::format("{}", *number);
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return std::get<bool>(value) ? "True" : "False";
  }

  const CheatOption* _option = nullptr;
};

}  // namespace

void HideDebugPanel() {
  if (instance) instance->Hide();
}

void DraggableImg::OnBeginDrag(const PointerEvent& event) { _dragged = true; }

void DraggableImg::OnDrag(const PointerEvent& event) {
  Node* parent = OwnNode().ParentPointer();
  if (!parent) return;
  // The delta is in screen units while the anchored position is in the parent's, so both ends of
  // the movement are converted and then subtracted.
  const Vec2 moved =
      ScreenToLocalPoint(*parent, event.position) - ScreenToLocalPoint(*parent, event.position - event.delta);
  const Ref<RectTransform> rect = GetRect();
  rect->SetAnchoredPosition(rect->AnchoredPosition() + moved);
}

Ref<DebugPanel> DebugPanel::Instance() { return instance; }

void DebugPanel::Awake() {
  instance = this;
  _panel = OwnNode().Child("Panel");
  _trigger = OwnNode().Child("Trigger");
  _categoryList = _panel->Child("Frame/Categories/Viewport/Content");
  _optionList = _panel->Child("Frame/Options/Viewport/Content");
  _templates = _panel->Child("Templates");
  _panel->Add<ModalCover>()->SetEnabled(false);

  _trigger->Add<DraggableImg>();
  _trigger->Require<Button>()->onClick += Guard(this, [this] { Shown() ? Hide() : Show(); });
  _panel->Child<Button>("Frame/ButtonClose")->onClick += Guard(this, [this] { Hide(); });
}

void DebugPanel::OnDestroy() {
  // A panel that woke later has taken the place over and must keep it.
  if (instance.Get() == this) instance = {};
}

bool DebugPanel::Shown() const { return _panel && _panel->ActiveSelf(); }

void DebugPanel::Show() {
  if (!_categoriesBuilt) BuildCategories();
  _panel->SetActive(true);
  _panel->Require<ModalCover>()->SetEnabled(true);
  // The last choice survives hiding. Only a panel without one takes the first category, so there
  // must be at least one.
  if (_category.empty()) _category = CheatOptions::Current().Categories().front();
  BuildOptions();
}

void DebugPanel::Hide() {
  if (!Shown()) return;
  _panel->Require<ModalCover>()->SetEnabled(false);
  _panel->SetActive(false);
}

void DebugPanel::Update() {
  if (Shown() && Input::KeyWentDown(Key::Escape)) Hide();
}

void DebugPanel::SelectCategory(std::string_view category) {
  _category = category;
  // While hidden the choice is only stored, and Show() builds its rows.
  if (Shown()) BuildOptions();
}

void DebugPanel::RefreshValues() {
  for (const auto& row : _optionList->GetAllInChildren<OptionRow>()) row->Refresh();
}

void DebugPanel::BuildCategories() {
  _categoriesBuilt = true;
  const Ref<Node> model = _templates->Child("Category");
  for (const std::string& category : CheatOptions::Current().Categories()) {
    const Ref<Node> button = model->Clone(_categoryList.Get());
    button->SetName(category);
    button->Child<Text>("Text")->SetText(category);
    button->Require<Button>()->onClick += Guard(this, [this, category] { SelectCategory(category); });
  }
}

void DebugPanel::BuildOptions() {
  _optionList->DestroyChildren();
  for (const CheatOption* option : CheatOptions::Current().InCategory(_category)) {
    // A read-only number takes TextRow like a text does; a read-only switch keeps its ToggleRow
    // and is made inert below.
    const bool number = option->kind == OptionKind::Integer || option->kind == OptionKind::Float;
    const char* model = option->kind == OptionKind::Button   ? "ButtonRow"
                        : option->kind == OptionKind::Toggle ? "ToggleRow"
                        : number && !option->ReadOnly()      ? "NumberRow"
                                                             : "TextRow";
    const Ref<Node> row = _templates->Child(model)->Clone(_optionList.Get());
    row->SetName(option->member);
    if (option->kind == OptionKind::Button) {
      row->Child<Text>("Text")->SetText(option->label);
      // Works on a copy of the action and looks the panel up only after the press, which may have
      // taken it down.
      row->Require<Button>()->onClick += [press = option->press] {
        press();
        if (const auto panel = DebugPanel::Instance()) panel->RefreshValues();
      };
      continue;
    }
    row->Child<Text>("Label")->SetText(option->label);
    const Ref<OptionRow> shown = row->Add<OptionRow>();
    shown->Bind(*option);
    if (const auto field = row->Find<TextField>("Field")) {
      const auto apply = Guard(shown.Get(), [row = shown.Get()](const std::string& text) { row->ApplyText(text); });
      // Both events apply the text, so it counts whether it is submitted or the edit just ends.
      field->onSubmit += apply;
      field->onEndEdit += apply;
      row->Child<Button>("Minus")->onClick += Guard(shown.Get(), [row = shown.Get()] { row->Step(-1); });
      row->Child<Button>("Plus")->onClick += Guard(shown.Get(), [row = shown.Get()] { row->Step(1); });
    }
    if (const auto toggle = row->Find<Toggle>("Toggle")) {
      toggle->SetInteractable(!option->ReadOnly());
      toggle->onValueChanged += Guard(shown.Get(), [row = shown.Get()](bool on) { row->SetOn(on); });
    }
    shown->Refresh();
  }
}

}  // namespace velmora
