/*
 * Turns the text of a `states` field into lists of entries, and applies the list of a chosen name
 * to the nodes that its paths lead to. Reading runs from StateListTraits to the AddStatement
 * overload for the kind of state, and switching runs from SetGroup to the SetState of its members
 * and on to Apply. Mistakes in the text throw while it is read, but a path that leads nowhere at
 * switching time is passed over.
 */
#include "ui/motion/ui_state.h"

#include <algorithm>
#include <ranges>

#include "engine/animation/animator.h"
#include "engine/canvas/image.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/scene/rect_transform.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"

namespace velmora {
namespace {

using Words = std::vector<std::string>;

// Relies on FromText for at least two words, since it reads the path from words[1]. Spaces already
// separate the words, so a vector is written with commas: `anchoredPosition=4,8,0` reaches the
// field as "4 8 0".
template <class Entry>
void AddEntry(std::vector<Entry>& entries, const Words& words, FieldContext& context) {
  Entry& entry = entries.emplace_back(Entry{.path = words[1]});
  for (const std::string& setting : words | std::views::drop(2)) {
    const size_t equals = setting.find('=');
    const std::string value = Strings::Replace(setting.substr(equals + 1), ",", " ");
    if (!FieldsOf<Entry>().SetFromText(&entry, setting.substr(0, equals), value, context)) {
      throw EngineError("'{}' is no setting of a state's entry", setting);
    }
  }
}

// Entries are sorted into a list per kind, so their order in the text counts only among entries of
// the same kind.
void AddStatement(UIState::State& state, const Words& words, FieldContext& context) {
  if (words[0] == "enable") return AddEntry(state.stateEnable, words, context);
  if (words[0] == "pos") return AddEntry(state.statePos, words, context);
  if (words[0] == "image") return AddEntry(state.stateImage, words, context);
  if (words[0] == "text") return AddEntry(state.stateTextMesh, words, context);
  if (words[0] == "anim") return AddEntry(state.stateAnim, words, context);
  throw EngineError("a state has no entries of the kind '{}'", words[0]);
}

// The context is unused, and stands here so that FromText can call either overload in the same
// way.
void AddStatement(UIStateGroup::State& group, const Words& words, FieldContext&) {
  group.stateItems.push_back({words[0], words[1]});
}

// "[name] statement; statement [name] ..."
template <class State>
struct StateListTraits {
  // "[won] Chest open; Row/Prize done" is cut at '[' into "won] Chest open; Row/Prize done", whose
  // ']' at index 3 ends the name "won" and leaves two statements.
  static void FromText(std::vector<State>& states, std::string_view text, FieldContext& context) {
    states.clear();
    for (const std::string& section : Strings::SplitNonEmpty(Strings::Trim(text), '[')) {
      const size_t close = section.find(']');
      if (close == section.npos) throw EngineError("a state's name is not closed in '{}'", section);
      State& state = states.emplace_back(State{.stateName = section.substr(0, close)});
      for (const std::string& statement : Strings::Split(section.substr(close + 1), ';')) {
        const Words words = Strings::SplitNonEmpty(statement, ' ');
        // Both AddStatement overloads read words[1], so a lone word must stop here. A blank
        // statement, as after a closing ';', has no words and is skipped.
        if (words.size() == 1) throw EngineError("'{}' is only half an entry", statement);
        if (!words.empty()) AddStatement(state, words, context);
      }
    }
  }
};

// The result points into `states`, and holds only until that vector is changed.
template <class State>
const State* Named(const std::vector<State>& states, const std::string& name) {
  const auto latestFirst = std::views::reverse(states);
  const auto found = std::ranges::find(latestFirst, name, &State::stateName);
  return found == latestFirst.end() ? nullptr : &*found;
}

// Shows the component's node, and gives the component back.
template <class T>
Ref<T> Shown(Ref<T> component) {
  if (component) component->SetActive(true);
  return component;
}

}  // namespace

// These stand ahead of DescribeFields because a specialisation must be declared before the first
// use that would instantiate it.
template <>
struct FieldTraits<std::vector<UIState::State>> : StateListTraits<UIState::State> {};
template <>
struct FieldTraits<std::vector<UIStateGroup::State>> : StateListTraits<UIStateGroup::State> {};

void UIState::DescribeFields(FieldBuilder<UIState> fields) { fields.Add("states", &UIState::states); }

bool UIState::SetState(const std::string& name) {
  const State* state = Named(states, name);
  if (state) Apply(*state);
  return state != nullptr;
}

// A later list can undo an earlier one: a node switched off by `enable` is shown again if the same
// state has a `pos`, `image`, `text` or `anim` entry for it.
void UIState::Apply(const State& state) const {
  for (const StateEnable& entry : state.stateEnable) {
    if (const auto node = Find(entry.path)) node->SetActive(entry.enable);
  }
  // An entry writes all four values, so one that gives only a scale also sets position, size and
  // rotation to zero, their defaults.
  for (const StatePos& entry : state.statePos) {
    const auto rect = Shown(Find<RectTransform>(entry.path));
    if (!rect) continue;
    rect->SetAnchoredPosition3D(entry.anchoredPosition);
    rect->SetSizeDelta(entry.sizeDelta);
    rect->OwnNode().SetLocalEulerAngles(entry.roation);
    rect->OwnNode().SetLocalScale(entry.scale);
  }
  for (const StateImage& entry : state.stateImage) {
    const auto image = Shown(Find<Image>(entry.path));
    if (!image) continue;
    image->SetSprite(entry.sprite);
    image->SetColor(entry.color);
    // Follows SetSprite so that the size is that of the new sprite, and follows the `pos` list, so
    // it wins over a sizeDelta given there.
    if (entry.isNativeSize) image->SetNativeSize();
  }
  for (const StateTextMesh& entry : state.stateTextMesh) {
    const auto text = Shown(Find<LocalizeTextMeshProUGUI>(entry.path));
    if (!text) continue;
    // The colour is written in any case, the words only on request, so a state can recolour a
    // label that other code fills.
    if (entry.isChangeContent) text->SetText(Localized(entry.textKey));
    text->SetColor(entry.color);
  }
  for (const StateAnim& entry : state.stateAnim) {
    const auto node = Shown(Find(entry.path));
    if (!node) continue;
    for (const auto& animator : entry.inclueChild ? node->GetAllInChildren<Animator>() : node->GetAll<Animator>()) {
      animator->SetSpeed(1);
      animator->Rebind();
    }
  }
}

void UIStateGroup::DescribeFields(FieldBuilder<UIStateGroup> fields) { fields.Add("states", &UIStateGroup::states); }

bool UIStateGroup::SetGroup(const std::string& name) {
  const State* group = Named(states, name);
  if (!group) return false;
  // Set only once the name is found, so an unknown name leaves the last group standing. The result
  // speaks for the group alone: a member without the wanted state doesn't turn it false.
  currentGroup = name;
  for (const StateItem& item : group->stateItems) {
    if (const auto member = Find<UIState>(item.path)) member->SetState(item.selectName);
  }
  return true;
}

}  // namespace velmora
