#pragma once

#include "debug/inspector/container_tools.h"
#include "debug/inspector/inspector.h"

// The visualizers that every inspector starts with.
namespace velmora::ValueBrowser {

// Primitives, and null values without a type.
class PrimitiveVisualizer : public VisualizerBase {
 public:
  bool InspectSelf(Inspector& inspector, std::string_view name, void* value, const TypeInfo* type) const override;
};

class StringVisualizer : public VisualizerBase {
 public:
  bool HasCustomCreator(const TypeInfo*, const TypeInfo*) const override { return true; }
  bool InspectSelf(Inspector& inspector, std::string_view name, void* value, const TypeInfo* type) const override;
  Boxed CustomCreateInstance(const TypeInfo* type, const TypeInfo* mark) const override;
};

// Read-only in the game.
class EnumVisualizer : public VisualizerBase {
 public:
  bool InspectSelf(Inspector& inspector, std::string_view name, void* value, const TypeInfo* type) const override;
};

// A collection's own row shows its size; its entries are browsed.
class CollectionVisualizerBase : public VisualizerBase, public GUIContainerTools::IDictParser {
 public:
  bool InspectSelf(Inspector& inspector, std::string_view name, void* value, const TypeInfo* type) const override;
  bool HasChildren() const override { return true; }
  bool InspectChildren(Inspector& inspector, std::string_view path, void* value, const TypeInfo* type) const override;

  size_t Size(void*, const TypeInfo*) const override { return 0; }
  Boxed Get(void*, const TypeInfo*, const GUIContainerTools::DictKey&) const override { return {}; }
  void Set(void*, const TypeInfo*, const GUIContainerTools::DictKey&, const void*) const override {}
  const TypeInfo* ValueType(void*, const TypeInfo*) const override { return nullptr; }
  bool Resizable(void*, const TypeInfo*) const override { return false; }
  void Resize(void*, const TypeInfo*, size_t) const override {}
  virtual bool ShowSize() const { return true; }
};

// Fixed arrays and growable lists, by position.
class ListVisualizer : public CollectionVisualizerBase {
 public:
  size_t Size(void* collection, const TypeInfo* type) const override;
  std::vector<GUIContainerTools::DictKey> Keys(const Inspector::Options& options, void* collection,
                                               const TypeInfo* type) const override;
  Boxed Get(void* collection, const TypeInfo* type, const GUIContainerTools::DictKey& key) const override;
  const TypeInfo* ValueType(void* collection, const TypeInfo* type) const override;
  bool Resizable(void* collection, const TypeInfo* type) const override;
  void Resize(void* collection, const TypeInfo* type, size_t size) const override;
};

class ArrayVisualizer : public ListVisualizer {};

class DictionaryVisualizer : public CollectionVisualizerBase {
 public:
  size_t Size(void* collection, const TypeInfo* type) const override;
  std::vector<GUIContainerTools::DictKey> Keys(const Inspector::Options& options, void* collection,
                                               const TypeInfo* type) const override;
  Boxed Get(void* collection, const TypeInfo* type, const GUIContainerTools::DictKey& key) const override;
  const TypeInfo* ValueType(void* collection, const TypeInfo* type) const override;
};

// The static members of a named type.
class StaticVisualizer : public CollectionVisualizerBase {
 public:
  bool ShowSize() const override { return false; }
  std::vector<GUIContainerTools::DictKey> Keys(const Inspector::Options& options, void* collection,
                                               const TypeInfo* type) const override;
  Boxed Get(void* collection, const TypeInfo* type, const GUIContainerTools::DictKey& key) const override;
  void Set(void* collection, const TypeInfo* type, const GUIContainerTools::DictKey& key,
           const void* value) const override;

 private:
  // The members that the current options show, by name.
  static const MemberInfo* Member(const NamedType& type, std::string_view name);
};

class TimeSpanVisualizer : public VisualizerBase {
 public:
  bool InspectSelf(Inspector& inspector, std::string_view name, void* value, const TypeInfo* type) const override;
};

// The values shown as a row with rows of their own beneath it.
enum class Branch {
  Composite,  // fields, then properties when they are asked for
  HashSet,    // elements by position; membership is never edited
  Delegate,
  DateTime,
  UnixTime,      // an integer field of seconds since 1970, shown as the device's local time
  EngineValue,   // colours, vectors, rectangles and boxes: their components without a foldout
  EngineObject,  // nodes and components: a node's components, then every field and property
};

// One visualizer for each kind of branch. Each kind's rows, and the one instance of each kind, are in
// visualizers.cpp.
template <Branch kind>
class BranchVisualizer : public VisualizerBase {
 public:
  std::optional<std::string> GetLabelPostfix(Inspector& inspector, void* value, const TypeInfo* type) const override;
  bool InspectSelf(Inspector& inspector, std::string_view name, void* value, const TypeInfo* type) const override;
  bool HasChildren() const override { return true; }
  bool AlwaysShowChildren() const override { return kind == Branch::EngineValue; }
  bool InspectChildren(Inspector& inspector, std::string_view path, void* value, const TypeInfo* type) const override;
};

// Extra members of a component class, for the object visualizer; by the class's run-time type.
void DescribeComponent(const std::type_info& type, const TypeInfo& description);

// The date's Unix text: whole seconds since 1970 UTC, or a note for an earlier date.
std::string UnixText(const DateTime& utc);

}  // namespace velmora::ValueBrowser
