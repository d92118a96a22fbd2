#pragma once

#include <string>
#include <string_view>

#include "engine/data/json.h"
#include "pack/packer.h"

// What the checks of a feature's tables read them with.
namespace velmora::pack {

// A sheet's rows; none when it is missing.
inline const Json::Array& RowsOf(const Json& sheet) {
  static const Json::Array kNone;
  return sheet.IsArray() ? sheet.Items() : kNone;
}

// A list's length; 0 when it is missing.
inline size_t Length(const Json& list) { return list.IsArray() ? list.Size() : 0; }

// Hands the table at `path`, when the content has one, to `check`, with a refusal that names the table's file.
template <class Check>
void WithTable(Packer& packer, std::string_view path, Check check) {
  const Asset* asset = packer.FindAsset(path, "text");
  if (!asset) return;
  const Json table = Json::Parse(packer.Bytes(*asset));
  check(table, [&](const std::string& message) { packer.Error({asset->origin}, message); });
}

}  // namespace velmora::pack
