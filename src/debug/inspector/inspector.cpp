/*
 * Draws any described value as rows of an immediate GUI and reports whether an edit changed it.
 * Inspect guards the outermost call and passes on to InspectInternal, which looks through a class
 * holder, picks a visualizer by mark or type, draws the value's own row with InspectRoot and then
 * its children, who come back through Inspect. Visualizers are registered first, since the choice
 * for a type is cached at its first drawing and the rules are locked from then on. GUITools wraps
 * the current GUI, with shared indent and label width, and TypeTools holds helpers for described
 * types.
 */
#include "debug/inspector/inspector.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "debug/inspector/visualizers.h"
#include "engine/core/log.h"

namespace velmora::ValueBrowser {

bool VisualizerBase::InspectSelf(Inspector&, std::string_view, void*, const TypeInfo*) const {
  // The empty space fills the rest of the row, so a visualizer that only has children needs no
  // drawing of its own.
  GUITools::FlexibleSpace();
  return false;
}

Boxed VisualizerBase::CustomCreateInstance(const TypeInfo* type, const TypeInfo*) const {
  throw InspectorError(fmt::format("no creator for {}", type ? type->name : "null"));
}

std::map<std::string, std::function<void(Inspector&)>>& Inspector::OnRegisterDefaultVisualizers() {
  // A static inside the function exists from the first call on, so hooks can be added while other
  // globals are still being set up. They are kept by name: assigning to a name again replaces its
  // hook.
  static std::map<std::string, std::function<void(Inspector&)>> hooks;
  return hooks;
}

Inspector::Inspector() { RegisterDefaultVisualizers(); }

Inspector::~Inspector() = default;

void Inspector::RegisterDefaultVisualizers() {
  _primitiveAndNullVisualizer = std::make_shared<PrimitiveVisualizer>();
  _compositeVisualizer = std::make_shared<BranchVisualizer<Branch::Composite>>();
  _enumVisualizer = std::make_shared<EnumVisualizer>();

  SetVisualizer(TypeKind::TypeObject, std::make_shared<StaticVisualizer>());
  SetVisualizer(&TypeOf<std::string>(), std::make_shared<StringVisualizer>());
  SetVisualizer(TypeKind::Delegate, std::make_shared<BranchVisualizer<Branch::Delegate>>());
  SetVisualizer(TypeKind::DateTime, std::make_shared<BranchVisualizer<Branch::DateTime>>());
  SetVisualizer(TypeKind::TimeSpan, std::make_shared<TimeSpanVisualizer>());
  SetVisualizer(TypeKind::Array, std::make_shared<ArrayVisualizer>());
  SetVisualizer(TypeKind::List, std::make_shared<ListVisualizer>());
  SetVisualizer(TypeKind::Dictionary, std::make_shared<DictionaryVisualizer>());
  SetVisualizer(TypeKind::HashSet, std::make_shared<BranchVisualizer<Branch::HashSet>>());
  SetVisualizer(TypeKind::EngineObject, std::make_shared<BranchVisualizer<Branch::EngineObject>>());
  SetVisualizer(TypeKind::EngineValue, std::make_shared<BranchVisualizer<Branch::EngineValue>>());
  SetVisualizer(&TypeOf<UnixTimestampAttribute>(), std::make_shared<BranchVisualizer<Branch::UnixTime>>());

  // The hooks run last, in the order of their names, so they can replace the defaults above.
  // Nothing has been drawn yet, so the setters still accept changes. A hook added later affects
  // only inspectors built after it.
  for (const auto& [name, hook] : OnRegisterDefaultVisualizers()) hook(*this);
}

void Inspector::AssertValidSetupState() const {
  // The cache holds plain pointers to visualizers owned by the rules. Replacing or removing a rule
  // after a choice was cached could leave such a pointer dangling, so any change is refused from
  // then on.
  if (!_cachedVisualizer.empty()) throw InspectorError("Can not setup visualizer after Inspect()");
}

VisualizerBase& Inspector::GetVisualizer(const TypeInfo* type) const {
  if (!type) throw InspectorError("type");
  // Only a rule set for exactly this type or mark is found; base types and families, which
  // FindVisualizer also tries, are not looked at.
  if (const auto found = _rules.find(type); found != _rules.end()) return *found->second;
  if (const auto found = _markRules.find(type); found != _markRules.end()) return *found->second;
  throw InspectorError(fmt::format("no visualizer for {}", type->name));
}

void Inspector::SetVisualizer(const TypeInfo* type, std::shared_ptr<VisualizerBase> income) {
  if (!type) throw InspectorError("type");
  if (!income) throw InspectorError("income");
  AssertValidSetupState();
  (type->isMark ? _markRules : _rules)[type] = std::move(income);
}

void Inspector::SetVisualizer(TypeKind family, std::shared_ptr<VisualizerBase> income) {
  if (!income) throw InspectorError("income");
  AssertValidSetupState();
  _familyRules[family] = std::move(income);
}

void Inspector::RemoveVisualizer(const TypeInfo* type) {
  if (!type) throw InspectorError("type");
  AssertValidSetupState();
  // The family rule of the type's kind stays, so the type may still be drawn by that one.
  _rules.erase(type);
  _markRules.erase(type);
}

void Inspector::RemoveAllVisualizers() {
  AssertValidSetupState();
  _rules.clear();
  _familyRules.clear();
  _markRules.clear();
}

VisualizerBase& Inspector::GetSpecialVisualizer(SpecialVisualizer kind) const {
  switch (kind) {
    case SpecialVisualizer::PrimitiveAndNull: return *_primitiveAndNullVisualizer;
    case SpecialVisualizer::Enum: return *_enumVisualizer;
    case SpecialVisualizer::Composite: return *_compositeVisualizer;
  }
  throw InspectorError(std::to_string(static_cast<int>(kind)));
}

void Inspector::SetSpecialVisualizer(SpecialVisualizer kind, std::shared_ptr<VisualizerBase> income) {
  if (!income) throw InspectorError("income");
  AssertValidSetupState();
  switch (kind) {
    case SpecialVisualizer::PrimitiveAndNull: _primitiveAndNullVisualizer = std::move(income); return;
    case SpecialVisualizer::Enum: _enumVisualizer = std::move(income); return;
    case SpecialVisualizer::Composite: _compositeVisualizer = std::move(income); return;
  }
  throw InspectorError(std::to_string(static_cast<int>(kind)));
}

bool Inspector::IsFoldout(const std::string& path) const {
  const auto found = isFoldout.find(path);
  return found != isFoldout.end() && found->second;
}

const VisualizerBase* Inspector::FindVisualizer(const TypeInfo* type) const {
  // Primitives and enums are settled before the rules, so a rule set for such a type is not
  // consulted. For the others the nearest type up the base chain wins, then the family of the
  // type's own kind, and the composite view takes the rest.
  if (type->kind == TypeKind::Primitive) return _primitiveAndNullVisualizer.get();
  if (type->kind == TypeKind::Enum) return _enumVisualizer.get();
  for (const TypeInfo* level = type; level; level = level->base) {
    if (const auto found = _rules.find(level); found != _rules.end()) return found->second.get();
  }
  if (const auto found = _familyRules.find(type->kind); found != _familyRules.end()) return found->second.get();
  return _compositeVisualizer.get();
}

const VisualizerBase* Inspector::ChooseVisualizer(const TypeInfo* type, const TypeInfo* mark) {
  // A mark overrides the type, and there is no fallback: a mark without a rule throws. Marks are
  // not cached, since the same type may be drawn without one elsewhere.
  if (mark) {
    const auto found = _markRules.find(mark);
    if (found == _markRules.end()) throw InspectorError(mark->name);
    return found->second.get();
  }
  if (!type) return _primitiveAndNullVisualizer.get();
  if (const auto found = _cachedVisualizer.find(type); found != _cachedVisualizer.end()) return found->second;
  const VisualizerBase* chosen = FindVisualizer(type);
  _cachedVisualizer.emplace(type, chosen);
  return chosen;
}

bool Inspector::Inspect(std::string_view name, std::string_view path, void* value, const TypeInfo* type,
                        const TypeInfo* mark, const ValueChanged& onValueChanged) {
  // Children are drawn through this same method. A nested call skips the setup and leaves the flag
  // alone, so only the outermost call clears it, also when a visualizer throws.
  if (_inInspector) return InspectInternal(name, path, value, type, mark, onValueChanged);
  _inInspector = true;
  GUITools::Setup();
  try {
    const bool changed = InspectInternal(name, path, value, type, mark, onValueChanged);
    _inInspector = false;
    return changed;
  } catch (...) {
    _inInspector = false;
    throw;
  }
}

bool Inspector::InspectInternal(std::string_view name, std::string_view path, void* value, const TypeInfo* declared,
                                const TypeInfo* mark, const ValueChanged& onValueChanged) {
  // A holder shows what it holds, and "+" or "-" beside it.
  void* object = value;
  const TypeInfo* type = declared;
  // For a class, the value is the address of the holder, not of the object. The visualizer gets
  // the object and the target type, while callbacks and the "+" and "-" buttons work on the
  // holder.
  if (declared && declared->IsClass()) {
    object = value ? declared->deref(value) : nullptr;
    type = declared->target;
  }
  GUITools::SetLabelWidth(options.labelWidth);
  const VisualizerBase* visualizer = ChooseVisualizer(type, mark);
  if (!visualizer) return false;

  std::string label(name);
  if (const auto postfix = visualizer->GetLabelPostfix(*this, object, type)) label += *postfix;
  const ValueChanged notify = [&](void* changedValue) {
    if (onValueChanged) onValueChanged(changedValue);
  };

  if (!visualizer->HasChildren()) {
    if (!InspectRoot(label, declared, value, type, *visualizer, mark)) return false;
    notify(value);
    return true;
  }

  // Children shown without a fold do not pass this on: directly inside such a value, another one
  // of the kind gets a fold after all. A value inside that fold may again show its children
  // directly.
  const bool alwaysShow =
      (_parentIsAlwaysShow.empty() || !_parentIsAlwaysShow.back()) && visualizer->AlwaysShowChildren();
  bool changed = false;
  const std::string key(path);
  if (alwaysShow) {
    changed = InspectRoot(name, declared, value, type, *visualizer, mark);
  } else {
    const auto row = GUITools::HorizontalScope();
    {
      // The fold gets the label column less the current indent, so that the values beside it stay
      // in line. With a label width of 200, an indent offset of 10 and level 3, it is 170 wide.
      const auto foldout = GUITools::HorizontalScope(
          static_cast<float>(options.labelWidth - options.indentOffset * GUITools::GetIndentLevel()));
      isFoldout[key] = GUITools::Foldout(IsFoldout(key), label);
    }
    changed = InspectRoot(name, declared, value, type, *visualizer, mark);
  }

  // The holder is read again because the row above may have cleared or filled it. After "-" the
  // old object must not be touched, and after "+" the new one can show its children in the same
  // pass.
  object = declared && declared->IsClass() ? (value ? declared->deref(value) : nullptr) : value;
  if (object && (alwaysShow || IsFoldout(key))) {
    _parentIsAlwaysShow.push_back(alwaysShow);
    try {
      const auto indent = GUITools::Indent();
      // The children are drawn before the "or" looks at the earlier result, so a change in the row
      // does not hide them for a pass.
      changed = visualizer->InspectChildren(*this, path, object, type) || changed;
    } catch (...) {
      _parentIsAlwaysShow.pop_back();
      throw;
    }
    _parentIsAlwaysShow.pop_back();
  }
  // One report covers the row and all children. It climbs level by level, so a parent that was
  // read as a copy gets its chance to write the edited copy back to where it came from.
  if (changed) notify(value);
  return changed;
}

bool Inspector::InspectRoot(std::string_view label, const TypeInfo* declared, void*& value, const TypeInfo* type,
                            const VisualizerBase& visualizer, const TypeInfo* mark) {
  const auto row = GUITools::HorizontalScope();
  const bool isClass = declared && declared->IsClass();
  void* object = isClass ? (value ? declared->deref(value) : nullptr) : value;
  bool changed = visualizer.InspectSelf(*this, label, object, type);
  // Without a holder there is nowhere to put a new object or to clear one, so no button is shown.
  if (isClass && value) {
    if (object) {
      if (GUITools::SmallButton("-", 20)) {
        declared->clear(value);
        changed = true;
      }
    } else if (GUITools::SmallButton("+", 20)) {
      CreateClassInstance(declared, value, visualizer, mark);
      changed = true;
    }
  }
  return changed;
}

void* Inspector::CreateClassInstance(const TypeInfo* declared, void* holder, const VisualizerBase& visualizer,
                                     const TypeInfo* mark) {
  const TypeInfo* type = declared->target;
  try {
    // The holder makes its own object first, and a custom instance is then assigned over it. The
    // object thus always belongs to the holder, and the custom one is only a source of values.
    declared->make(holder);
    void* made = declared->deref(holder);
    if (made && visualizer.HasCustomCreator(type, mark)) {
      const Boxed created = visualizer.CustomCreateInstance(type, mark);
      if (created && type->assign) type->assign(made, created.address);
    }
    return made;
  } catch (const std::exception& error) {
    Log::Error(fmt::format("can not make a {}: {}", type ? type->name : "null", error.what()));
    // A failure midway leaves the holder empty again, not with a half prepared object, and the
    // drawing goes on after the log entry.
    declared->clear(holder);
    return nullptr;
  }
}

const TypeInfo* MarkOf(unsigned flags) {
  if (flags & kUnixTimestampMark) return &TypeOf<UnixTimestampAttribute>();
  return nullptr;
}

namespace GUITools {
namespace {

ImmediateGui* current = nullptr;

float IndentWidth() { return static_cast<float>(indentLevel * indentOffset); }

void ShowIndent() {
  // At level 0 nothing is emitted, so a row without indent holds no extra empty label.
  if (indentLevel > 0) Gui().Label("", &Gui().skin.label, IndentWidth());
}

void LayoutIndentedLabel(std::string_view label) {
  ShowIndent();
  // The indent is taken off the label, so fields at different depths begin in the same column:
  // with a width of 150 and an indent of 30 the label gets 120. At least 1 is kept when the indent
  // outgrows the column.
  Gui().Label(label, &Gui().skin.label, std::max(1.f, static_cast<float>(labelWidth) - IndentWidth()));
}

template <class T>
T PrimitiveField(std::string_view label, T value) {
  const auto row = HorizontalScope();
  LayoutIndentedLabel(label);
  const std::string text = Gui().TextField(fmt::format("{}", value));
  T parsed{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, parsed);
  // The whole text must be a number of the type, else the field gives zero: so do an empty text,
  // "12a", and 3000000000 in an int field, which is out of range.
  if (error != std::errc() || stop != end) return T{};
  return parsed;
}

}  // namespace

void SetGui(ImmediateGui* gui) { current = gui; }

ImmediateGui& Gui() {
  // The GUI is only borrowed for the time between two calls of SetGui, and a helper used while
  // none is set throws here instead of following a null pointer.
  if (!current) throw InspectorError("no GUI pass is running");
  return *current;
}

// Both the sign and the label are buttons and switch the fold, so the whole row can be pressed.
// The result is the new state, which the caller has to keep. The sign is 38.4 wide at a font size
// of 32, and never less than 10.
bool Foldout(bool open, std::string_view label) {
  const auto row = HorizontalScope();
  ShowIndent();
  GuiStyle& style = Gui().skin.label;
  // Ten wide holds the sign at a small font, not at the overlay's 32 points: the button grows with its font.
  if (Gui().Button(open ? "-" : "+ ", &style, std::max(10.f, style.fontSize * 1.2f))) open = !open;
  if (Gui().Button(label, &style)) open = !open;
  return open;
}

void LabelField(std::string_view label) {
  const auto row = HorizontalScope();
  LayoutIndentedLabel(label);
}

void LabelField(std::string_view label, std::string_view text) {
  const auto row = HorizontalScope();
  LayoutIndentedLabel(label);
  Gui().Label(text);
}

int IntField(std::string_view label, int value) { return PrimitiveField<int>(label, value); }
int64_t LongField(std::string_view label, int64_t value) { return PrimitiveField<int64_t>(label, value); }
float FloatField(std::string_view label, float value) { return PrimitiveField<float>(label, value); }
double DoubleField(std::string_view label, double value) { return PrimitiveField<double>(label, value); }

int64_t EnumMaskField(std::string_view label, const TypeInfo& type, int64_t value) {
  return EnumPopup(label, type, value);
}

int64_t EnumPopup(std::string_view label, const TypeInfo& type, int64_t value) {
  LabelField(label, type.enumTable ? type.enumTable->NameOf(value) : std::to_string(value));
  return value;
}

std::string TextField(std::string_view text) { return Gui().TextField(text); }

std::optional<std::string> TextField(std::string_view label, const std::optional<std::string>& text) {
  const auto row = HorizontalScope();
  LayoutIndentedLabel(label);
  // A missing text is told apart from an empty one: it is shown as "null", cannot be typed into,
  // and stays missing.
  if (!text) {
    Gui().Label("null");
    return std::nullopt;
  }
  return Gui().TextField(*text);
}

void ObjectField(std::string_view name) { LayoutIndentedLabel(name.empty() ? "-" : name); }

bool Toggle(std::string_view label, bool value) {
  const auto row = HorizontalScope();
  // The toggle draws its label itself, to the right of the box, so the indent is made with a space
  // and not with the label column.
  Gui().Space(static_cast<float>(toggleExtraIndent) + IndentWidth());
  return Gui().Toggle(value, label);
}

void SetLabelWidth(int width) { labelWidth = width; }
int GetIndentLevel() { return indentLevel; }

Scope Indent() {
  // The level falls again when the returned scope is destroyed, so the caller must keep it in a
  // named variable for as long as the indent should last. This also holds when a visualizer
  // throws.
  ++indentLevel;
  return Scope([] { --indentLevel; });
}

Scope HorizontalScope() {
  Gui().BeginHorizontal();
  // The scope remembers the GUI that began the row, so the end goes to the same one even if SetGui
  // names another in between.
  return Scope([gui = &Gui()] { gui->EndHorizontal(); });
}

Scope HorizontalScope(float width) {
  Gui().BeginHorizontal(nullptr, width);
  return Scope([gui = &Gui()] { gui->EndHorizontal(); });
}

Scope HorizontalScope(const GuiStyle& style) {
  Gui().BeginHorizontal(&style);
  return Scope([gui = &Gui()] { gui->EndHorizontal(); });
}

Scope VerticalScope() {
  Gui().BeginVertical();
  return Scope([gui = &Gui()] { gui->EndVertical(); });
}

Scope VerticalScope(float width) {
  Gui().BeginVertical(nullptr, width);
  return Scope([gui = &Gui()] { gui->EndVertical(); });
}

Scope VerticalScope(const GuiStyle& style) {
  Gui().BeginVertical(&style);
  return Scope([gui = &Gui()] { gui->EndVertical(); });
}

Scope Scroll(Vec2& position) {
  Gui().BeginScrollView(position);
  return Scope([gui = &Gui()] { gui->EndScrollView(); });
}

Scope ColorScope(Color color) {
  // The colour is kept by value, so nested scopes each put back the colour they found.
  const Color before = Gui().GetColor();
  Gui().SetColor(color);
  return Scope([gui = &Gui(), before] { gui->SetColor(before); });
}

void FlexibleSpace() { Gui().FlexibleSpace(); }

bool SmallButton(std::string_view text, float width) { return Gui().Button(text, nullptr, width); }

void Setup() {}

}  // namespace GUITools

namespace TypeTools {

Boxed CreateInstance(const TypeInfo* type) {
  if (!type) throw InspectorError("type");
  if (!type->create) throw InspectorError(fmt::format("{} has no default", type->name));
  return type->create();
}

const TypeInfo* FindGenerticAncestor(const TypeInfo* type, TypeKind family) {
  // The search begins with the type itself, so a type that already belongs to the family is its
  // own answer.
  for (const TypeInfo* level = type; level; level = level->base) {
    if (level->kind == family) return level;
  }
  return nullptr;
}

void ResizeArray(void* array, const TypeInfo* type, int count) {
  // The count is tested before it is cast: as a size_t, -1 would become a huge size.
  if (count < 0) throw InspectorError("count");
  if (!array || !type) throw InspectorError("array");
  if (!type->resize) throw InspectorError(fmt::format("{} can not change its size", type->name));
  type->resize(array, static_cast<size_t>(count));
}

void TrySort(std::vector<Boxed>& keys) {
  if (keys.empty()) return;
  const TypeInfo* type = keys.front().type;
  if (!type || !type->less) return;
  // The comparison reads plain addresses without looking at their types, so all keys must be
  // present and of one type. A single odd or null key leaves the whole list in its order.
  for (const Boxed& key : keys) {
    if (key.type != type || !key.address) return;
  }
  std::ranges::stable_sort(keys,
                           [less = type->less](const Boxed& a, const Boxed& b) { return less(a.address, b.address); });
}

const TypeInfo* GetAttribute(const MemberInfo& member, const TypeInfo* mark) {
  // The member's mark is returned only if it is the one asked for; a null request or an unmarked
  // member gives null.
  const TypeInfo* own = MarkOf(member.marks);
  return own && own == mark ? own : nullptr;
}

const TypeInfo* FindGenericParamType(const TypeInfo* type, int index) {
  if (!type) return nullptr;
  // A dictionary has its key type at 0 and its value type at 1. Other types have only their
  // element at 0, and any other index gives null.
  if (type->kind == TypeKind::Dictionary) return index == 0 ? type->key : index == 1 ? type->element : nullptr;
  return index == 0 ? type->element : nullptr;
}

}  // namespace TypeTools

}  // namespace velmora::ValueBrowser
