/*
 * Keeps one process-wide list of asset kinds, searched from the front by C++ type or by stored
 * extension. Callers get references into the list, which stay valid because entries are added at
 * the end of a deque and none are removed.
 */
#include "engine/assets/asset_kinds.h"

#include <fmt/format.h>

#include <algorithm>
#include <deque>
#include <stdexcept>

#include "engine/assets/text_asset.h"

namespace velmora {
namespace {

std::shared_ptr<TextAsset> DecodeText(AssetData data) {
  return std::make_shared<TextAsset>(std::move(data.name), std::move(data.bytes));
}

// Texts are known from the start, because settings are read before anything is registered.
std::deque<AssetKind>& Kinds() {
  static std::deque<AssetKind> kinds{{typeid(TextAsset), "text", DecodeText}};
  return kinds;
}

}  // namespace

void AssetKinds::Register(AssetKind kind) {
  // The first registration of a type wins and a repeat changes nothing. Different types may share
  // an extension, and WithExtension then gives the earliest.
  if (std::ranges::find(Kinds(), kind.type, &AssetKind::type) == Kinds().end()) Kinds().push_back(std::move(kind));
}

const AssetKind& AssetKinds::Of(std::type_index type) {
  const auto kind = std::ranges::find(Kinds(), type, &AssetKind::type);
  if (kind == Kinds().end()) throw std::logic_error(fmt::format("{} is not a kind of asset", type.name()));
  return *kind;
}

const AssetKind* AssetKinds::WithExtension(std::string_view extension) {
  const auto kind = std::ranges::find(Kinds(), extension, &AssetKind::extension);
  return kind == Kinds().end() ? nullptr : &*kind;
}

}  // namespace velmora
