#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <typeindex>

// How the engine reaches assets without knowing where the game keeps them.
namespace velmora::Assets {

// Answers a reference with an asset of the type, or with null.
using Source = std::function<std::shared_ptr<void>(std::type_index type, std::string_view reference)>;

// Returns the source that it replaces.
Source SetSource(Source source);

std::shared_ptr<void> TryFind(std::type_index type, std::string_view reference);
std::shared_ptr<void> Find(std::type_index type, std::string_view reference);

// A reference is an asset path, "ATLAS:name" for a sprite of an atlas, or "/path" for a built-in resource. A missing
// asset is null and an engine error.
// Field types read their assets with this: the packer then checks the references in layouts and spells short names out.
template <class T>
std::shared_ptr<T> Find(std::string_view reference) {
  return std::static_pointer_cast<T>(Find(typeid(T), reference));
}

// The same for an asset that may well be absent.
template <class T>
std::shared_ptr<T> TryFind(std::string_view reference) {
  return std::static_pointer_cast<T>(TryFind(typeid(T), reference));
}

// What the packer wrote: "content" beside the program's folder, unless set.
const std::filesystem::path& ContentFolder();
void SetContentFolder(std::filesystem::path folder);

std::shared_ptr<void> LoadBuiltin(std::type_index type, std::string_view path);

// A resource that ships with the program and is read in place. Null when there is none.
template <class T>
std::shared_ptr<T> LoadBuiltin(std::string_view path) {
  return std::static_pointer_cast<T>(LoadBuiltin(typeid(T), path));
}

// Lower case with forward slashes: the form in which asset paths are compared.
std::string Key(std::string_view path);

}  // namespace velmora::Assets
