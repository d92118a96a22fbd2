/*
 * Turns the flat field lists of native messages into user and product records, and renders records
 * as text. Decoding goes by position from a start index: a user takes as many fields as there are,
 * while a product needs all of its own. A number that does not parse becomes 0 or is left out, and
 * does not fail the record.
 */
#include "sdk/plugins/core/records.h"

#include <fmt/format.h>

#include "engine/core/numbers.h"
#include "engine/core/strings.h"
#include "sdk/plugins/core/plugin_log.h"

namespace velmora::Nexlet {
namespace {

// Has to match the entries that Encode writes and the indexes that Decode reads; DecodeMany also
// steps by it.
constexpr size_t kProductFieldCount = 5;

int NumberIn(const std::string& field) { return Numbers::TryParseInt(field).value_or(0); }

std::vector<int> DecodePermissions(const std::string& field) {
  std::vector<int> permissions;
  // A bad part is logged and skipped, and the rest still count: "12,x,7" gives 12 and 7.
  for (const auto& part : Strings::Split(field, ',')) {
    if (const auto permission = Numbers::TryParseInt(part)) {
      permissions.push_back(*permission);
    } else {
      PluginLog::Error("UserInfo.Create ----> {0} is not a valid permission number:{1}", part, "not a whole number");
    }
  }
  return permissions;
}

}  // namespace

const std::string& AdsUnitDefine::GetKey() const {
  // "unit1" and "net" give "unit1@net". An empty _key means not built yet, and the "@" ensures
  // that a built key is never empty.
  if (_key.empty()) _key = pluginParam + "@" + pluginName;
  return _key;
}

std::string SDKError::ToString() const {
  return fmt::format("[SDKPluginError err({}), channelErrno({}), errmsg({})]", err, channelErrno, errmsg);
}

std::string PluginDefine::ToString() const {
  return fmt::format("[PluginDefine pluginId({}), pluginType({}), pluginVersion({}))]", pluginParam, pluginName,
                     _pluginVersion);
}

std::optional<UserInfo> UserInfo::Decode(std::span<const std::string> fields, size_t startIndex) {
  // Only an empty list gives none. A startIndex at or past the end gives a user with default
  // values.
  if (fields.empty()) return std::nullopt;
  UserInfo user;
  size_t next = startIndex;
  // The order of these pointers is the order of the fields in the message.
  for (std::string* text : {&user.userId, &user.userName, &user.userToken, &user.email}) {
    if (next < fields.size()) *text = fields[next++];
  }
  if (next < fields.size()) user.status = NumberIn(fields[next++]);
  if (next < fields.size()) user.userPermissions = DecodePermissions(fields[next]);
  return user;
}

std::optional<ProductInfo> ProductInfo::Decode(std::span<const std::string> fields, size_t startIndex) {
  if (fields.size() < startIndex + kProductFieldCount) return std::nullopt;
  const auto own = fields.subspan(startIndex);
  // The message order is id, type, price, description, title, unlike the struct's; Encode must
  // keep to it. The localePrice is not carried and stays empty.
  return ProductInfo{.productId = own[0],
                     .description = own[3],
                     .title = own[4],
                     .productType = NumberIn(own[1]),
                     .price = NumberIn(own[2])};
}

std::vector<ProductInfo> ProductInfo::DecodeMany(std::span<const std::string> fields, size_t startIndex) {
  std::vector<ProductInfo> products;
  // Stops at the first incomplete product: 12 fields from index 0 give the products at 0 and 5,
  // and the last two fields are ignored.
  for (; auto product = Decode(fields, startIndex); startIndex += kProductFieldCount) products.push_back(*product);
  return products;
}

std::vector<std::string> ProductInfo::Encode() const {
  return {productId, std::to_string(productType), std::to_string(price), description, title};
}

std::string ProductInfo::ToString() const {
  return fmt::format("[ProductInfo id:{} title:{} price:{} localePrice:{} type:{} description:{}]", productId, title,
                     price, localePrice, productType, description);
}

}  // namespace velmora::Nexlet
