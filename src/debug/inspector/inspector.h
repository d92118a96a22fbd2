#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "debug/inspector/type_info.h"
#include "engine/immediate/immediate_gui.h"

// Draws any value as an indented tree of labelled, foldable rows in an immediate-mode GUI pass, and edits it in place.
namespace velmora::ValueBrowser {

class Inspector;

// A fault of a value or of the inspector's set-up; the host logs it and draws again in the next pass.
class InspectorError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Receives the value after a change: the same address, or a new one when the change replaced it.
using ValueChanged = std::function<void(void* value)>;

// Knows how to draw and edit one kind of value. Every one is stateless; one instance serves every value of its kind.
class VisualizerBase {
 public:
  virtual ~VisualizerBase() = default;

  virtual bool HasCustomCreator(const TypeInfo* /*type*/, const TypeInfo* /*mark*/) const { return false; }
  virtual std::optional<std::string> GetLabelPostfix(Inspector& /*inspector*/, void* /*value*/,
                                                     const TypeInfo* /*type*/) const {
    return std::nullopt;
  }
  // The value's own row; true when it changed.
  virtual bool InspectSelf(Inspector& inspector, std::string_view name, void* value, const TypeInfo* type) const;
  virtual bool HasChildren() const { return false; }
  virtual bool AlwaysShowChildren() const { return false; }
  virtual bool InspectChildren(Inspector& /*inspector*/, std::string_view /*path*/, void* /*value*/,
                               const TypeInfo* /*type*/) const {
    return false;
  }
  virtual Boxed CustomCreateInstance(const TypeInfo* type, const TypeInfo* mark) const;

  // Stores `income` and says whether it differs from what was there.
  template <class T>
  static bool ApplyValueIfNotEqual(T& value, const T& income) {
    if (value == income) return false;
    value = income;
    return true;
  }
};

class Inspector {
 public:
  struct Options {
    int labelWidth = 250;
    int indentOffset = 15;
    int listBucketSize = 30;
    int showSearchAtSize = 10;
    bool showNonPublicFields = false;
    bool showStaticFields = false;
    bool showProperties = false;
    bool sortFields = false;

    FIELDS(Options, labelWidth, indentOffset, listBucketSize, showSearchAtSize, showNonPublicFields, showStaticFields,
           showProperties, sortFields);
  };

  enum class SpecialVisualizer { PrimitiveAndNull = 0, Enum = 1, Composite = 2 };

  // Registration hooks that every new inspector runs after its default visualizers.
  static std::map<std::string, std::function<void(Inspector&)>>& OnRegisterDefaultVisualizers();

  Inspector();
  ~Inspector();
  Inspector(const Inspector&) = delete;
  Inspector& operator=(const Inspector&) = delete;

  // Draws one value of the declared type (a holder such as a shared_ptr may be empty; a null value without a type
  // reads "null") and everything below it. True when anything changed in this pass.
  bool Inspect(std::string_view name, std::string_view path, void* value, const TypeInfo* type,
               const TypeInfo* mark = nullptr, const ValueChanged& onValueChanged = {});

  // For exactly that type. Throws when there is none.
  VisualizerBase& GetVisualizer(const TypeInfo* type) const;
  // A mark type goes with the marks, any other with the types.
  void SetVisualizer(const TypeInfo* type, std::shared_ptr<VisualizerBase> income);
  // The visualizer of a family of types: every list, every dictionary and so on.
  void SetVisualizer(TypeKind family, std::shared_ptr<VisualizerBase> income);
  void RemoveVisualizer(const TypeInfo* type);
  void RemoveAllVisualizers();
  VisualizerBase& GetSpecialVisualizer(SpecialVisualizer kind) const;
  void SetSpecialVisualizer(SpecialVisualizer kind, std::shared_ptr<VisualizerBase> income);

  Options options;
  // Open or closed, by the value's path.
  std::unordered_map<std::string, bool> isFoldout;

  bool IsFoldout(const std::string& path) const;
  const VisualizerBase* ChooseVisualizer(const TypeInfo* type, const TypeInfo* mark);

 private:
  void RegisterDefaultVisualizers();
  void AssertValidSetupState() const;
  bool InspectInternal(std::string_view name, std::string_view path, void* value, const TypeInfo* type,
                       const TypeInfo* mark, const ValueChanged& onValueChanged);
  bool InspectRoot(std::string_view label, const TypeInfo* declared, void*& value, const TypeInfo* type,
                   const VisualizerBase& visualizer, const TypeInfo* mark);
  void* CreateClassInstance(const TypeInfo* declared, void* holder, const VisualizerBase& visualizer,
                            const TypeInfo* mark);
  const VisualizerBase* FindVisualizer(const TypeInfo* type) const;

  std::unordered_map<const TypeInfo*, const VisualizerBase*> _cachedVisualizer;
  std::shared_ptr<VisualizerBase> _primitiveAndNullVisualizer;
  std::shared_ptr<VisualizerBase> _compositeVisualizer;
  std::shared_ptr<VisualizerBase> _enumVisualizer;
  std::unordered_map<const TypeInfo*, std::shared_ptr<VisualizerBase>> _rules;
  std::unordered_map<TypeKind, std::shared_ptr<VisualizerBase>> _familyRules;
  std::unordered_map<const TypeInfo*, std::shared_ptr<VisualizerBase>> _markRules;
  std::vector<bool> _parentIsAlwaysShow;
  bool _inInspector = false;
};

// The mark type of a field's flags, or null.
const TypeInfo* MarkOf(unsigned flags);

// All the drawing of the visualizers, on the immediate-mode GUI of the pass at hand.
namespace GUITools {

inline int indentLevel = 0;
inline int indentOffset = 15;
inline int toggleExtraIndent = 7;
inline int labelWidth = 250;

// The GUI that the current pass draws on; the host sets it before inspecting.
void SetGui(ImmediateGui* gui);
ImmediateGui& Gui();

// Closes what it opened when it goes.
class Scope {
 public:
  explicit Scope(std::function<void()> close) : _close(std::move(close)) {}
  Scope(Scope&& other) noexcept : _close(std::move(other._close)) { other._close = nullptr; }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
  ~Scope() {
    if (_close) _close();
  }

 private:
  std::function<void()> _close;
};

bool Foldout(bool open, std::string_view label);
void LabelField(std::string_view label);
void LabelField(std::string_view label, std::string_view text);
int IntField(std::string_view label, int value);
int64_t LongField(std::string_view label, int64_t value);
// Enumerations are read-only in the game: both show the name and give the value back.
int64_t EnumMaskField(std::string_view label, const TypeInfo& type, int64_t value);
int64_t EnumPopup(std::string_view label, const TypeInfo& type, int64_t value);
std::string TextField(std::string_view text);
// Without a text, the label and "null".
std::optional<std::string> TextField(std::string_view label, const std::optional<std::string>& text);
void ObjectField(std::string_view name);
bool Toggle(std::string_view label, bool value);
float FloatField(std::string_view label, float value);
double DoubleField(std::string_view label, double value);
void SetLabelWidth(int width);
int GetIndentLevel();
[[nodiscard]] Scope Indent();

[[nodiscard]] Scope HorizontalScope();
[[nodiscard]] Scope HorizontalScope(float width);
[[nodiscard]] Scope HorizontalScope(const GuiStyle& style);
[[nodiscard]] Scope VerticalScope();
[[nodiscard]] Scope VerticalScope(float width);
[[nodiscard]] Scope VerticalScope(const GuiStyle& style);
[[nodiscard]] Scope Scroll(Vec2& position);
[[nodiscard]] Scope ColorScope(Color color);
void FlexibleSpace();
bool SmallButton(std::string_view text, float width);

// Once per top-level Inspect; nothing to do in the game.
void Setup();
// The game is never drawn by an editor.
inline bool IsInEditor() { return false; }

}  // namespace GUITools

namespace TypeTools {

// A new value of the type: the empty text for a text, else its default.
Boxed CreateInstance(const TypeInfo* type);
// The type itself or the first of its bases that is of that family, else null.
const TypeInfo* FindGenerticAncestor(const TypeInfo* type, TypeKind family);
// Of a container type: its element (0) or its key (1) type.
const TypeInfo* FindGenericParamType(const TypeInfo* type, int index);
// A list to that many entries: the first ones kept, the new ones made as the element type makes them.
void ResizeArray(void* array, const TypeInfo* type, int count);
// By the values' own order; values that cannot be compared stay as they are.
void TrySort(std::vector<Boxed>& keys);
// The member's mark of that type, or null.
const TypeInfo* GetAttribute(const MemberInfo& member, const TypeInfo* mark);
// The member of that name, if its type is T.
template <class T>
T GetValueEx(void* object, const TypeInfo* type, std::string_view name) {
  if (!object || !type) return T{};
  for (const TypeInfo* level = type; level; level = level->base) {
    for (const auto* members : {&level->fields, &level->properties}) {
      for (const MemberInfo& member : *members) {
        if (member.name != name || member.type != &TypeOf<T>()) continue;
        const Boxed read = member.Read(object);
        return read ? *static_cast<const T*>(read.address) : T{};
      }
    }
  }
  return T{};
}

}  // namespace TypeTools

}  // namespace velmora::ValueBrowser
