#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace velmora {

class AssetOrigin;

// One entry of a bundle, on its way to becoming an asset.
struct AssetData {
  std::string name;  // The last part of the asset's path, as its author spelt it.
  std::string bytes;
  // Reads the bytes again; null for bytes that came from elsewhere.
  std::shared_ptr<const AssetOrigin> origin;
};

// How the assets of one C++ type are stored and read. Several types may read the same entries.
struct AssetKind {
  std::type_index type;
  std::string extension;
  std::function<std::shared_ptr<void>(AssetData)> decode;  // Throws on data that it cannot read.
  // True when decode touches nothing shared, so that a load in the background may decode off the game's thread too.
  bool decodesOnAnyThread = false;
};

namespace AssetKinds {

void Register(AssetKind kind);

template <class T>
void Register(std::string extension, std::shared_ptr<T> (*decode)(AssetData), bool decodesOnAnyThread = false) {
  Register(AssetKind{typeid(T), std::move(extension), decode, decodesOnAnyThread});
}

// Throws for a type that was never registered.
const AssetKind& Of(std::type_index type);

// The first kind stored under the extension, or null.
const AssetKind* WithExtension(std::string_view extension);

}  // namespace AssetKinds

}  // namespace velmora
