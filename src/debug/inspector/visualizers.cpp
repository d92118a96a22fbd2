/*
 * Draws the editor rows for reflected values: a visualizer's InspectSelf draws the value's own
 * row, and InspectChildren draws the rows under it. Both take an untyped address plus a TypeInfo
 * and return whether an edit should be reported as a change. Composite and engine object rows
 * recurse through Inspector::Inspect with a path extended by the member's name, while lists,
 * dictionaries and statics supply keys and lookups to GUIContainerTools::EditDict. Branch
 * visualizers forward to free overloads picked at compile time by their kind. Component
 * descriptions are the one piece of state shared between calls, and DescribeComponent has to fill
 * them before a component is inspected for the extra rows to appear.
 */
#include "debug/inspector/visualizers.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <typeindex>

#include "engine/scene/component_class.h"
#include "engine/timing/clock.h"
#include "platform/device.h"

namespace velmora::ValueBrowser {
namespace {

using GUIContainerTools::DictKey;

// Unchecked reinterpretation: T has to be the type the address really holds, so callers settle
// that from the TypeInfo or from the visualizer's kind first.
template <class T>
T& As(void* value) {
  return *static_cast<T*>(value);
}

// The rows of one branch visualizer are picked by overloading on its kind.
template <Branch kind>
using On = std::integral_constant<Branch, kind>;

// Fallback for kinds without a postfix of their own. A plain overload taking the exact On<...>
// wins over this template, so DateTime and UnixTime replace it just by existing.
template <Branch kind>
std::optional<std::string> LabelPostfix(On<kind>, Inspector&, void*, const TypeInfo*) {
  return std::nullopt;
}

// Succeeds when the whole text is one number. "12" gives 12, while "12a", an empty text, a leading
// space or plus sign, and a number too large for T all give nothing, so callers can treat a
// half-typed entry as no edit.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  T parsed{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, parsed);
  if (error != std::errc() || stop != end) return std::nullopt;
  return parsed;
}

// A span's standard text, "[-][d.]hh:mm:ss[.fffffff]": the fraction only where there is one.
std::string SpanText(TimeSpan span) {
  // The remainder carries the span's sign, so it is made positive before printing. Padding to
  // seven digits keeps its place value: 50 ticks print as "0000050", which ParseSpan reads back as
  // 50.
  const int64_t fraction = std::abs(span.Ticks() % TimeSpan::kTicksPerSecond);
  return fraction == 0 ? span.ToString() : fmt::format("{}.{:07}", span.ToString(), fraction);
}

// Nothing for a text of another form.
std::optional<TimeSpan> ParseSpan(std::string_view text) {
  // The sign covers the whole span, so it is taken off here and applied once at the end; the
  // pieces in between must all be non-negative.
  const bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  int64_t days = 0;
  // A dot before the first colon ends the day count, while one after the last colon starts the
  // fraction. In "1.02:03:04.5" this step takes 1 as the days and leaves "02:03:04.5".
  if (const size_t dot = text.find('.'); dot != std::string_view::npos && dot < text.find(':')) {
    const auto parsed = ParseNumber<int64_t>(text.substr(0, dot));
    if (!parsed || *parsed < 0) return std::nullopt;
    days = *parsed;
    text.remove_prefix(dot + 1);
  }
  int64_t fraction = 0;
  if (const size_t dot = text.rfind('.'); dot != std::string_view::npos && dot > text.rfind(':')) {
    const std::string_view digits = text.substr(dot + 1);
    const auto parsed = ParseNumber<int64_t>(digits);
    if (digits.empty() || digits.size() > 7 || !parsed || *parsed < 0) return std::nullopt;
    fraction = *parsed;
    // Scales a short fraction to seven places: "5" is multiplied by ten six times and becomes
    // 5000000, whereas "0000005" already has seven digits and stays 5.
    for (size_t place = digits.size(); place < 7; ++place) fraction *= 10;
    text = text.substr(0, dot);
  }
  int parts[3] = {0, 0, 0};
  // Needs exactly three pieces. With fewer, the text runs out and parsing an empty piece fails;
  // with more, some text is left over and the check after the loop rejects it.
  for (int& part : parts) {
    const size_t colon = text.find(':');
    const auto parsed = ParseNumber<int>(text.substr(0, colon));
    if (!parsed || *parsed < 0) return std::nullopt;
    part = *parsed;
    text = colon == std::string_view::npos ? std::string_view{} : text.substr(colon + 1);
  }
  if (!text.empty() || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
  // Leaves one whole day of headroom below the 64-bit limit, so that adding the time of day and
  // the fraction to the multiplied days cannot overflow.
  if (days > std::numeric_limits<int64_t>::max() / TimeSpan::kTicksPerDay - 1) return std::nullopt;
  const TimeSpan parsed = TimeSpan(days * TimeSpan::kTicksPerDay + fraction) + TimeSpan(parts[0], parts[1], parts[2]);
  return negative ? -parsed : parsed;
}

// Cut to the type's width, keeping the low bits.
template <class T>
bool IntRow(std::string_view name, void* value) {
  // The field works on int, so a typed number may not fit T. For uint8_t, typing 300 stores 44,
  // since 300 - 256 = 44.
  const int typed = GUITools::IntField(name, static_cast<int>(As<T>(value)));
  return VisualizerBase::ApplyValueIfNotEqual(As<T>(value), static_cast<T>(typed));
}

// Edits 64-bit numbers as text because an int field would cut them. A missing result becomes an
// empty text, which fails to parse, so it counts as no edit just like a malformed number does.
template <class T>
bool LongTextRow(std::string_view name, void* value) {
  const auto text = GUITools::TextField(name, fmt::format("{}", As<T>(value)));
  const auto parsed = ParseNumber<T>(text.value_or(""));
  return parsed && VisualizerBase::ApplyValueIfNotEqual(As<T>(value), *parsed);
}

// Reads an enum's storage by its width and widens it with its sign, so a one-byte 0xFF comes back
// as -1. Copying the bytes avoids reading the enum through a pointer to an unrelated integer type.
// Sizes other than 1, 2 and 8 are read as four bytes.
int64_t ReadEnum(const void* value, size_t size) {
  switch (size) {
    case 1: {
      int8_t v;
      std::memcpy(&v, value, 1);
      return v;
    }
    case 2: {
      int16_t v;
      std::memcpy(&v, value, 2);
      return v;
    }
    case 8: {
      int64_t v;
      std::memcpy(&v, value, 8);
      return v;
    }
    default: {
      int32_t v;
      std::memcpy(&v, value, 4);
      return v;
    }
  }
}

// Every member of a type and its bases, from the top of the hierarchy down.
std::vector<const MemberInfo*> FieldsOf(const TypeInfo& type, bool wantStatic, bool wantPublic) {
  std::vector<const TypeInfo*> levels;
  for (const TypeInfo* level = &type; level; level = level->base) levels.push_back(level);
  std::vector<const MemberInfo*> fields;
  for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
    for (const MemberInfo& field : wantStatic ? (*level)->statics : (*level)->fields) {
      if (field.IsProperty() || field.isPublic != wantPublic) continue;
      fields.push_back(&field);
    }
  }
  return fields;
}

bool InspectField(Inspector& inspector, std::string_view path, void* owner, const MemberInfo& field) {
  // Held in a local for the whole call because the box may own the storage its address points to.
  const Boxed place = field.Read(owner);
  const std::string childPath = fmt::format("{}.{}", path, field.name);
  bool changed = false;
  ValueChanged onChanged;
  // Changes are reported through this callback rather than the result of Inspect. It captures a
  // local by reference, so it must not be kept after this function returns. A read-only field
  // passes an empty callback and therefore reports no change.
  if (!field.readOnly) onChanged = [&](void*) { changed = true; };
  inspector.Inspect(field.name, childPath, place.address, field.type, MarkOf(field.marks), onChanged);
  return changed;
}

// Shows a property through its getter. The setter is not called and no callback is passed, so the
// result is false on every path and a property row does not mark its owner as changed.
bool InspectProperty(Inspector& inspector, std::string_view path, void* owner, const MemberInfo& property) {
  if (!property.readable) {
    GUITools::LabelField(property.name, "unreadable");
    return false;
  }
  Boxed value;
  try {
    // Getters run arbitrary code and may throw. Catching here costs just this row; otherwise the
    // exception would abandon the remaining rows of the owner.
    value = property.get(owner);
  } catch (const std::exception&) {
    return false;  // A getter that fails has no row.
  }
  inspector.Inspect(property.name, fmt::format("{}.{}", path, property.name), value.address, value.type);
  return false;
}

std::unordered_map<std::type_index, const TypeInfo*>& ComponentDescriptions() {
  // Created on the first call, so a registration that runs during static initialization still
  // finds a constructed map.
  static std::unordered_map<std::type_index, const TypeInfo*> descriptions;
  return descriptions;
}

}  // namespace

std::string UnixText(const DateTime& utc) {
  // Earlier dates have negative seconds, which the unsigned cast below would turn into large
  // positive numbers.
  if (utc < DateTime::UnixEpoch()) return "[Bad date: Under 1970 UTC]";
  return std::to_string(static_cast<uint32_t>(utc.ToUnixSeconds()));
}

// Picks the field widget from the type's primitive kind. Integers up to 32 bits signed go through
// IntRow and 64-bit ones through text. A type with no primitive kind leaves the switch and throws
// InspectorError with its name.
bool PrimitiveVisualizer::InspectSelf(Inspector&, std::string_view name, void* value, const TypeInfo* type) const {
  if (!value || !type) {
    GUITools::LabelField(name, "null");
    return false;
  }
  switch (type->primitive) {
    case PrimitiveKind::Bool: return ApplyValueIfNotEqual(As<bool>(value), GUITools::Toggle(name, As<bool>(value)));
    case PrimitiveKind::Int8: return IntRow<int8_t>(name, value);
    case PrimitiveKind::UInt8: return IntRow<uint8_t>(name, value);
    case PrimitiveKind::Int16: return IntRow<int16_t>(name, value);
    case PrimitiveKind::UInt16: return IntRow<uint16_t>(name, value);
    case PrimitiveKind::Int32: return IntRow<int32_t>(name, value);
    case PrimitiveKind::UInt32: {
      // Uses the 64-bit field because values above 2147483647 do not fit the int that IntRow works
      // on.
      const int64_t typed = GUITools::LongField(name, As<uint32_t>(value));
      return ApplyValueIfNotEqual(As<uint32_t>(value), static_cast<uint32_t>(typed));
    }
    case PrimitiveKind::Int64: return LongTextRow<int64_t>(name, value);
    case PrimitiveKind::UInt64: return LongTextRow<uint64_t>(name, value);
    case PrimitiveKind::PointerSized: GUITools::TextField(name, fmt::format("{}", As<intptr_t>(value))); return false;
    case PrimitiveKind::Char: {
      if (type->byteSize == 1) {
        const auto text = GUITools::TextField(name, std::string(1, As<char>(value)));
        // One character is kept from whatever was typed: "xy" stores 'x', and an emptied field
        // leaves the old character in place.
        return text && !text->empty() && ApplyValueIfNotEqual(As<char>(value), text->front());
      }
      const auto text = GUITools::TextField(name, type->Text(value));
      return false && text;
    }
    case PrimitiveKind::Float:
      return ApplyValueIfNotEqual(As<float>(value), GUITools::FloatField(name, As<float>(value)));
    case PrimitiveKind::Double:
      return ApplyValueIfNotEqual(As<double>(value), GUITools::DoubleField(name, As<double>(value)));
    case PrimitiveKind::None: break;
  }
  throw InspectorError(type->name);
}

bool StringVisualizer::InspectSelf(Inspector&, std::string_view name, void* value, const TypeInfo*) const {
  if (!value) {
    GUITools::LabelField(name, "null");
    return false;
  }
  const auto text = GUITools::TextField(name, As<std::string>(value));
  return text && ApplyValueIfNotEqual(As<std::string>(value), *text);
}

// Goes through the TypeInfo of std::string whatever types are passed in, so both arguments are
// ignored.
Boxed StringVisualizer::CustomCreateInstance(const TypeInfo*, const TypeInfo*) const {
  return TypeOf<std::string>().create();
}

bool EnumVisualizer::InspectSelf(Inspector&, std::string_view name, void* value, const TypeInfo* type) const {
  if (!value || !type) return false;
  const int64_t number = ReadEnum(value, type->byteSize);
  if (type->flagsEnum) {
    GUITools::EnumMaskField(name, *type, number);
  } else {
    GUITools::EnumPopup(name, *type, number);
  }
  return false;
}

static bool SelfRow(On<Branch::Composite>, Inspector&, std::string_view, void* value, const TypeInfo* type) {
  const std::string typeName = type ? type->name : "null";
  GUITools::LabelField(value ? typeName : "null [" + typeName + "]");
  GUITools::FlexibleSpace();
  return false;
}

// Gathers the members the options allow, draws them, then adds the properties. Unsorted order is
// static before instance, public before non-public within each, and base before derived within
// each group.
static bool ChildRows(On<Branch::Composite>, Inspector& inspector, std::string_view path, void* value,
                      const TypeInfo* type) {
  if (!value || !type) return false;
  const Inspector::Options& options = inspector.options;
  std::vector<const MemberInfo*> fields;
  const auto add = [&](std::vector<const MemberInfo*> group) {
    fields.insert(fields.end(), group.begin(), group.end());
  };
  if (options.showStaticFields) {
    add(FieldsOf(*type, true, true));
    if (options.showNonPublicFields) add(FieldsOf(*type, true, false));
  }
  add(FieldsOf(*type, false, true));
  if (options.showNonPublicFields) add(FieldsOf(*type, false, false));
  // Sorting runs on the merged list, so it mixes static with instance and public with non-public
  // members. Being stable, it keeps the gathered order for members that share a name.
  if (options.sortFields) {
    std::ranges::stable_sort(fields, [](const MemberInfo* a, const MemberInfo* b) { return a->name < b->name; });
  }
  bool changed = false;
  // InspectField stands on the left of the || so that it runs for each field. The other way round,
  // the first change would short-circuit the rest and their rows would vanish for that pass.
  for (const MemberInfo* field : fields) changed = InspectField(inspector, path, value, *field) || changed;
  if (options.showProperties) {
    // Walks from the derived type up to its bases, the reverse of the field order, and is not
    // affected by sortFields.
    for (const TypeInfo* level = type; level; level = level->base) {
      for (const MemberInfo& property : level->properties) InspectProperty(inspector, path, value, property);
    }
  }
  return changed;
}

bool CollectionVisualizerBase::InspectSelf(Inspector&, std::string_view, void* value, const TypeInfo* type) const {
  if (!value) {
    GUITools::Gui().Label("null");
  } else if (ShowSize()) {
    GUITools::Gui().Label(fmt::format("Count: {}", Size(value, type)));
  }
  GUITools::FlexibleSpace();
  return false;
}

// Draws the size field for resizable collections and hands the entries to EditDict, which receives
// this visualizer for its keys and values.
bool CollectionVisualizerBase::InspectChildren(Inspector& inspector, std::string_view path, void* value,
                                               const TypeInfo* type) const {
  if (!value) return false;
  if (Resizable(value, type)) {
    const int size = static_cast<int>(Size(value, type));
    // Negative input is clamped first: -3 becomes 0, whereas casting it straight to size_t would
    // ask for an enormous collection.
    const int wanted = std::max(0, GUITools::IntField("Size", size));
    if (wanted != size) {
      Resize(value, type, static_cast<size_t>(wanted));
      // Ends the pass after a resize, so the entry rows are not drawn until the next call, which
      // starts from the new size.
      return true;
    }
  }
  return GUIContainerTools::EditDict(inspector, path, value, type, *this);
}

size_t ListVisualizer::Size(void* collection, const TypeInfo* type) const { return type->size(collection); }

// Without an indexed accessor there is no way to reach an element, so the list yields no keys even
// when its size is above zero.
std::vector<DictKey> ListVisualizer::Keys(const Inspector::Options&, void* collection, const TypeInfo* type) const {
  std::vector<DictKey> keys(type->at ? type->size(collection) : 0);
  for (size_t i = 0; i < keys.size(); ++i) keys[i].index = static_cast<int64_t>(i);
  return keys;
}

Boxed ListVisualizer::Get(void* collection, const TypeInfo* type, const DictKey& key) const {
  // The negative check has to come before the cast, which would otherwise turn -1 into the largest
  // size_t. An index that no longer exists gives an empty box.
  if (!type->at || key.index < 0 || static_cast<size_t>(key.index) >= type->size(collection)) return {};
  // The null owner marks a box that owns nothing: the address is the element inside the list, so
  // writes through it reach the list itself, and it is good only until the list moves its
  // elements.
  return {nullptr, type->at(collection, static_cast<size_t>(key.index)), type->element};
}

const TypeInfo* ListVisualizer::ValueType(void*, const TypeInfo* type) const { return type->element; }

bool ListVisualizer::Resizable(void*, const TypeInfo* type) const { return type->resize != nullptr; }

void ListVisualizer::Resize(void* collection, const TypeInfo* type, size_t size) const {
  if (type->resize) type->resize(collection, size);
}

size_t DictionaryVisualizer::Size(void* collection, const TypeInfo* type) const { return type->size(collection); }

std::vector<DictKey> DictionaryVisualizer::Keys(const Inspector::Options&, void* collection,
                                                const TypeInfo* type) const {
  std::vector<DictKey> keys;
  // Keys refer to the key objects inside the container rather than to copies, so they must not be
  // used after their entries are removed.
  for (void* key : type->items(collection)) keys.push_back({.address = key, .type = type->key});
  // Sorted by the key type's own ordering when it has one, which gives unordered containers a
  // steady row order. Otherwise the container's order stands.
  if (type->key && type->key->less) {
    const auto less = type->key->less;
    std::ranges::stable_sort(keys, [less](const DictKey& a, const DictKey& b) { return less(a.address, b.address); });
  }
  return keys;
}

Boxed DictionaryVisualizer::Get(void* collection, const TypeInfo* type, const DictKey& key) const {
  if (!key.address) return {};
  return {nullptr, type->lookup(collection, key.address), type->element};
}

const TypeInfo* DictionaryVisualizer::ValueType(void*, const TypeInfo* type) const { return type->element; }

// Returns the first static with that name, or null. Names are the only identity these keys carry,
// so of two members sharing a name the second cannot be reached.
const MemberInfo* StaticVisualizer::Member(const NamedType& type, std::string_view name) {
  for (const MemberInfo& member : type.statics) {
    if (member.name == name) return &member;
  }
  return nullptr;
}

// Here the collection is the NamedType itself, and its statics play the part of entries. Fields
// come first, then properties if the options show them; non-public members are skipped unless
// asked for.
std::vector<DictKey> StaticVisualizer::Keys(const Inspector::Options& options, void* collection,
                                            const TypeInfo*) const {
  const auto& type = As<NamedType>(collection);
  std::vector<DictKey> keys;
  for (const bool wantProperties : {false, true}) {
    if (wantProperties && !options.showProperties) continue;
    for (const MemberInfo& member : type.statics) {
      if (member.IsProperty() != wantProperties || (!member.isPublic && !options.showNonPublicFields)) continue;
      keys.push_back({.name = member.name});
    }
  }
  return keys;
}

// Statics have no owner, hence the null passed to Read and get. Where a property cannot be read, a
// message is returned as a string value, so its row still appears.
Boxed StaticVisualizer::Get(void* collection, const TypeInfo*, const DictKey& key) const {
  const MemberInfo* member = Member(As<NamedType>(collection), key.name);
  if (!member) return {};
  const auto text = [](std::string value) {
    auto box = std::make_shared<std::string>(std::move(value));
    // Taken before the box is moved into the result: the initializers run left to right, and the
    // moved-from pointer would give null.
    void* address = box.get();
    return Boxed{std::move(box), address, &TypeOf<std::string>()};
  };
  if (!member->IsProperty()) return member->Read(nullptr);
  if (!member->readable) return text("not readable");
  try {
    return member->get(nullptr);
  } catch (const std::exception&) {
    return text("read failed");
  }
}

void StaticVisualizer::Set(void* collection, const TypeInfo*, const DictKey& key, const void* value) const {
  const MemberInfo* member = Member(As<NamedType>(collection), key.name);
  // An unknown name or a member without a setter is ignored silently.
  if (!member || !member->set) return;
  try {
    member->set(nullptr, value);
  } catch (const std::exception&) {
    // A setter that fails leaves the value as it was.
  }
}

static bool SelfRow(On<Branch::HashSet>, Inspector&, std::string_view, void* value, const TypeInfo* type) {
  if (value) GUITools::Gui().Label(fmt::format("Count: {}", type->size(value)));
  GUITools::FlexibleSpace();
  return false;
}

// Labels are positions in the set's iteration order, so a row's label and path may refer to
// another element once the set changes. The type's element must be set, since it is dereferenced
// up front.
static bool ChildRows(On<Branch::HashSet>, Inspector& inspector, std::string_view path, void* value,
                      const TypeInfo* type) {
  bool changed = false;
  int position = 0;
  const TypeInfo& elementType = *type->element;
  for (void* element : type->items(value)) {
    const std::string label = std::to_string(position++);
    // Each element is shown as a copy: the set orders or hashes its elements, so an edit must never reach them.
    Boxed copy = elementType.create && elementType.assign ? elementType.create() : Boxed{};
    // Element types that cannot be both created and assigned have no copy to show, so they fall
    // back to a plain text row.
    if (!copy) {
      GUITools::LabelField(label, elementType.Text(element));
      continue;
    }
    elementType.assign(copy.address, element);
    changed = inspector.Inspect(label, fmt::format("{}.{}", path, label), copy.address, &elementType) || changed;
  }
  return changed;
}

static bool SelfRow(On<Branch::Delegate>, Inspector&, std::string_view, void* value, const TypeInfo*) {
  if (value) GUITools::LabelField("");
  return false;
}

static bool ChildRows(On<Branch::Delegate>, Inspector&, std::string_view, void* value, const TypeInfo* type) {
  GUITools::LabelField("Method", type->Text(value));
  // Types without a target accessor are treated like delegates that have no target: both get the
  // bare "Target" label.
  const auto target = type->delegateTarget ? type->delegateTarget(value) : std::nullopt;
  GUITools::LabelField(target ? fmt::format("Target[{0}]", detail::ShortName(*target)) : "Target");
  return false;
}

static std::optional<std::string> LabelPostfix(On<Branch::DateTime>, Inspector&, void*, const TypeInfo*) {
  return " Unspecified";  // A reading carries no zone.
}

static bool SelfRow(On<Branch::DateTime>, Inspector&, std::string_view, void* value, const TypeInfo*) {
  if (!value) return false;
  auto& date = As<DateTime>(value);
  const std::string before = date.ToString();
  const std::string text = GUITools::TextField(before);
  // An untouched row stops here, so the value never goes through formatting and parsing and cannot
  // lose precision just by being displayed.
  if (text == before) return false;
  const auto parsed = DateTime::TryParse(text);
  return parsed && VisualizerBase::ApplyValueIfNotEqual(date, *parsed);
}

static bool ChildRows(On<Branch::DateTime>, Inspector&, std::string_view, void* value, const TypeInfo*) {
  auto& date = As<DateTime>(value);
  GUITools::LabelField("Unix Time Stamp", UnixText(date));
  const int64_t ticks = GUITools::LongField("Ticks", date.Ticks());
  GUITools::LabelField("Kind", "Unspecified");
  if (ticks == date.Ticks()) return false;
  try {
    // The new date is built before it is assigned, so when the constructor rejects the ticks the
    // old value is still intact and no change is reported.
    date = DateTime(ticks);
    return true;
  } catch (const std::out_of_range&) {
    return false;
  }
}

bool TimeSpanVisualizer::InspectSelf(Inspector&, std::string_view name, void* value, const TypeInfo*) const {
  if (!value) return false;
  auto& span = As<TimeSpan>(value);
  const std::string before = SpanText(span);
  const auto text = GUITools::TextField(name, before);
  // Compared as text first, so merely showing a span does not rewrite it. Text that ParseSpan
  // refuses is dropped, and the row returns to the stored span.
  if (!text || *text == before) return false;
  const auto parsed = ParseSpan(*text);
  return parsed && ApplyValueIfNotEqual(span, *parsed);
}

// The name of the device's zone; its offset where the device names none.
static std::optional<std::string> LabelPostfix(On<Branch::UnixTime>, Inspector&, void*, const TypeInfo*) {
  if (const std::string& zone = thisDevice->Info().timeZone; !zone.empty()) return fmt::format(" [{}]", zone);
  const TimeSpan offset = Clock::UtcOffset();
  const int minutes = static_cast<int>(offset.TotalMinutes());
  // The sign is printed apart and the parts come from the absolute value, since dividing a
  // negative number would put a sign on both. An offset of -210 minutes gives 210 / 60 = 3 and 210
  // % 60 = 30, shown as [UTC-03:30].
  return fmt::format(" [UTC{}{:02}:{:02}]", minutes < 0 ? '-' : '+', std::abs(minutes) / 60, std::abs(minutes) % 60);
}

// The local time alone: the foldout beside it carries the field's name.
static bool SelfRow(On<Branch::UnixTime>, Inspector&, std::string_view, void* value, const TypeInfo*) {
  if (!value) return false;
  const DateTime utc = DateTime::FromUnixSeconds(As<int>(value));
  // Uses the offset in force at the shown moment, which can differ from the current one in the
  // label, for example across a daylight saving change.
  GUITools::LabelField((utc + Clock::UtcOffsetAt(utc)).ToString("MM/dd/yyyy HH:mm:ss"));
  return false;
}

static bool ChildRows(On<Branch::UnixTime>, Inspector&, std::string_view, void* value, const TypeInfo*) {
  return VisualizerBase::ApplyValueIfNotEqual(As<int>(value), GUITools::IntField("Unix Time Stamp", As<int>(value)));
}

static bool SelfRow(On<Branch::EngineValue>, Inspector&, std::string_view name, void* value, const TypeInfo* type) {
  // Types are told apart by the address of their TypeInfo, which works because TypeOf hands back a
  // reference to one object per type. These three have a text summary; others show just the name.
  if (value && (type == &TypeOf<Rect>() || type == &TypeOf<Bounds>() || type == &TypeOf<Curve>())) {
    GUITools::LabelField(name, type->Text(value));
  } else {
    GUITools::LabelField(name);
  }
  return false;
}

// Borrows the Composite visualizer, so the parts of an engine value obey the same display options
// as an ordinary object's fields.
static bool ChildRows(On<Branch::EngineValue>, Inspector& inspector, std::string_view path, void* value,
                      const TypeInfo* type) {
  return inspector.GetSpecialVisualizer(Inspector::SpecialVisualizer::Composite)
      .InspectChildren(inspector, path, value, type);
}

// Keeps a pointer, not a copy, so the description must live as long as components are inspected.
// Registering the same type again replaces the earlier entry.
void DescribeComponent(const std::type_info& type, const TypeInfo& description) {
  ComponentDescriptions()[std::type_index(type)] = &description;
}

static bool SelfRow(On<Branch::EngineObject>, Inspector&, std::string_view, void* value, const TypeInfo* type) {
  GUITools::ObjectField(value ? type->Text(value) : "-");
  return false;
}

// Handles two kinds of object. A node lists its components as nested rows and reports no change
// itself; a component shows the fields of its engine class, then those of its registered
// description. Anything else has no child rows.
static bool ChildRows(On<Branch::EngineObject>, Inspector& inspector, std::string_view path, void* value,
                      const TypeInfo* type) {
  bool changed = false;
  if (Node* node = type->node ? type->node(value) : nullptr) {
    for (Component* component : node->ComponentSpan()) {
      // A temporary reference gives Inspect an address of the Ref<Component> type it is told to
      // expect. It lives for this one iteration, so nothing may hold on to that address.
      Ref<Component> ref(component);
      const std::string& name = component->Class().name;
      inspector.Inspect(name, fmt::format("{}.{}", path, name), &ref, &TypeOf<Ref<Component>>());
    }
    return false;
  }
  Component* component = type->component ? type->component(value) : nullptr;
  if (!component) return false;
  // Field offsets below count from this address, not from the Component pointer, which may sit
  // elsewhere inside the object.
  void* whole = component->WholeObject();
  if (const FieldList* fields = component->Class().fields) {
    for (const Field& field : fields->All()) {
      const TypeInfo* fieldType = detail::TypeOfFieldType(field.type);
      const std::string childPath = fmt::format("{}.{}", path, field.name);
      if (!fieldType) {
        GUITools::LabelField(field.name, "unreadable");
        continue;
      }
      if (field.property) {
        // The value is handed to the callback instead of being read at an offset, so it is drawn
        // inside the callback, without marks and without reporting changes.
        field.property(whole, false, [&](void* read) { inspector.Inspect(field.name, childPath, read, fieldType); });
        continue;
      }
      void* place = static_cast<char*>(whole) + field.offset;
      inspector.Inspect(field.name, childPath, place, fieldType, MarkOf(field.flags), [&](void*) { changed = true; });
    }
  }
  // Matches the exact type, so a description registered for a base class is not picked up for a
  // derived component. Its own fields and properties are shown without walking its bases.
  const auto described = ComponentDescriptions().find(std::type_index(typeid(*component)));
  if (described != ComponentDescriptions().end()) {
    for (const MemberInfo& field : described->second->fields) {
      changed = InspectField(inspector, path, whole, field) || changed;
    }
    for (const MemberInfo& property : described->second->properties) InspectProperty(inspector, path, whole, property);
  }
  return changed;
}

// The three members below turn the template argument into an On<kind> tag, and overload resolution
// picks the matching function. SelfRow and ChildRows have no fallback, so a new kind does not
// compile here until it has both.
template <Branch kind>
std::optional<std::string> BranchVisualizer<kind>::GetLabelPostfix(Inspector& inspector, void* value,
                                                                   const TypeInfo* type) const {
  return LabelPostfix(On<kind>{}, inspector, value, type);
}

template <Branch kind>
bool BranchVisualizer<kind>::InspectSelf(Inspector& inspector, std::string_view name, void* value,
                                         const TypeInfo* type) const {
  return SelfRow(On<kind>{}, inspector, name, value, type);
}

template <Branch kind>
bool BranchVisualizer<kind>::InspectChildren(Inspector& inspector, std::string_view path, void* value,
                                             const TypeInfo* type) const {
  return ChildRows(On<kind>{}, inspector, path, value, type);
}

// The member definitions live in this source file, so other units link against these
// instantiations. A new kind has to be added to the list too, or its users fail to link.
template class BranchVisualizer<Branch::Composite>;
template class BranchVisualizer<Branch::HashSet>;
template class BranchVisualizer<Branch::Delegate>;
template class BranchVisualizer<Branch::DateTime>;
template class BranchVisualizer<Branch::UnixTime>;
template class BranchVisualizer<Branch::EngineValue>;
template class BranchVisualizer<Branch::EngineObject>;

}  // namespace velmora::ValueBrowser
