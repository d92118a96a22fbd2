/*
 * Turns compiler type names into the dotted names the inspector shows, and keeps two lookup
 * tables: field types by their JSON traits, and named types with their statics. TypeOf fills the
 * first table as it describes a type and hand-written field lists read it, so a type has to be
 * described before such a list can find it.
 */
#include "debug/inspector/type_info.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>

namespace velmora::ValueBrowser {
namespace detail {
namespace {

std::unordered_map<const FieldType*, const TypeInfo*>& FieldTypes() {
  static auto* types = new std::unordered_map<const FieldType*, const TypeInfo*>;
  return *types;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes behind the inserted text, so a replacement that contains the searched text
  // cannot loop.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

std::string CleanTypeName(std::string_view pretty) {
  // "... FullTypeName() [T = velmora::UIManager]"
  constexpr std::string_view kMarker = "T = ";
  const size_t start = pretty.find(kMarker);
  if (start == std::string_view::npos) return std::string(pretty);
  std::string name(pretty.substr(start + kMarker.size()));
  if (!name.empty() && name.back() == ']') name.pop_back();
  // The prefix goes before the colons turn into dots: velmora::Framework::Main becomes
  // Framework::Main, then Framework.Main.
  ReplaceAll(name, "velmora::", "");
  ReplaceAll(name, "std::__cxx11::", "std::");
  ReplaceAll(name, "std::basic_string<char>", "std::string");
  ReplaceAll(name, "::", ".");
  return name;
}

std::string DemangledName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter; on failure the
  // raw name is used.
  const std::unique_ptr<char, decltype(&std::free)> plain(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                          &std::free);
  std::string name = status == 0 && plain ? plain.get() : type.name();
  ReplaceAll(name, "velmora::", "");
  ReplaceAll(name, "std::__cxx11::", "std::");
  ReplaceAll(name, "::", ".");
  return name;
}

std::string ShortName(std::string_view fullName) {
  // The last segment that is outside any template argument list.
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < fullName.size(); ++i) {
    if (fullName[i] == '<') ++depth;
    if (fullName[i] == '>') --depth;
    // For std.vector<Framework.Main> the dot at index 3 sets start to 4, the dot inside the
    // brackets is passed over at depth 1, and vector<Framework.Main> remains.
    if (fullName[i] == '.' && depth == 0) start = i + 1;
  }
  return std::string(fullName.substr(start));
}

const TypeInfo* TypeOfFieldType(const FieldType* type) {
  const auto found = FieldTypes().find(type);
  return found == FieldTypes().end() ? nullptr : found->second;
}

void RememberFieldType(const FieldType* fieldType, const TypeInfo& info) { FieldTypes().emplace(fieldType, &info); }

}  // namespace detail

Boxed MemberInfo::Read(void* owner) const {
  // The getter is tested first because a static property has isStatic set but no address.
  if (get) return get(owner);
  if (isStatic) return {nullptr, address, type};
  return {nullptr, static_cast<char*>(owner) + offset, type};
}

std::string TypeInfo::Text(const void* value) const {
  if (!value) return "null";
  return text ? text(value) : name;
}

TypeRegistry& TypeRegistry::Instance() {
  static auto* registry = [] {
    // The field types that hand-written lists use most, so that their fields are found.
    TypeOf<bool>(), TypeOf<int>(), TypeOf<unsigned>(), TypeOf<int64_t>(), TypeOf<float>(), TypeOf<double>();
    TypeOf<std::string>(), TypeOf<Vec2>(), TypeOf<Vec3>(), TypeOf<Vec4>(), TypeOf<Color>(), TypeOf<Rect>();
    return new TypeRegistry;
  }();
  return *registry;
}

NamedType& TypeRegistry::Add(std::string fullName) {
  for (auto& type : _types) {
    if (type->fullName == fullName) {
      // The object is reused, so pointers that Find gave out earlier stay valid.
      type->statics.clear();
      return *type;
    }
  }
  _types.push_back(std::make_unique<NamedType>(NamedType{.fullName = std::move(fullName)}));
  return *_types.back();
}

const NamedType* TypeRegistry::Find(std::string_view fullName) const {
  for (const auto& type : _types) {
    if (type->fullName == fullName) return type.get();
  }
  return nullptr;
}

}  // namespace velmora::ValueBrowser
