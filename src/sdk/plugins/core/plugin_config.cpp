/*
 * Turns the plugin settings from JSON into one typed record per plugin, and back. The table
 * kRecordKinds drives both directions, pairing each plugin name with functions that read and write
 * its record type. PluginsInfoManager loads the encrypted asset when it is constructed, and Find
 * then serves records from memory. If loading fails, the manager still works but starts without
 * loaded records.
 */
#include "sdk/plugins/core/plugin_config.h"

#include <algorithm>

#include "assets/encrypt_decrypt.h"
#include "engine/assets/assets.h"
#include "engine/assets/text_asset.h"
#include "engine/core/files.h"
#include "framework/core/debug_util.h"
#include "sdk/plugins/core/constants.h"

namespace velmora::Nexlet {
namespace {

constexpr char kMapMember[] = "m_Map";

// Plain function pointers let records of different types share one constant table, reached through
// their common base.
struct RecordKind {
  const char* key;
  std::shared_ptr<PluginsInfoBase> (*read)(const Json&);
  Json (*write)(const PluginsInfoBase&);
};

template <class Record>
constexpr RecordKind KindOf(const char* key) {
  return {key,
          [](const Json& json) -> std::shared_ptr<PluginsInfoBase> {
            return std::make_shared<Record>(FromJson<Record>(json, {.skipNulls = true}));
          },
          [](const PluginsInfoBase& record) { return ToJson(dynamic_cast<const Record&>(record)); }};
}

// A new plugin needs a line here: Parse ignores members that are not in the table, and ToJsonText
// leaves such records out.
constexpr RecordKind kRecordKinds[] = {
    KindOf<AdmobConfigInfo>(Constants::Admob),
    KindOf<AdjustConfigInfo>(Constants::Adjust),
    KindOf<AdColonyConfigInfo>(Constants::AdColony),
    KindOf<AudienceConfigInfo>(Constants::Audience),
    KindOf<FirebaseConfigInfo>(Constants::FireBase),
    KindOf<FacebookConfigInfo>(Constants::FaceBook),
    KindOf<ChartboostConfigInfo>(Constants::Chartboost),
    KindOf<IronSourceConfigInfo>(Constants::IronSource),
    KindOf<KestrelAdsConfigInfo>(Constants::KestrelAds),
    KindOf<OneSignalConfigInfo>(Constants::OneSignal),
    KindOf<AppLovinConfigInfo>(Constants::AppLovin),
    KindOf<MAXConfigInfo>(Constants::MAX),
    KindOf<TapjoyConfigInfo>(Constants::Tapjoy),
    KindOf<APTPluginInfo>(Constants::APT),
    KindOf<APSConfigInfo>(Constants::APS),
};

std::string FirstValue(const KVPairs& pairs, std::string_view key) {
  // With duplicate keys the first pair wins. A missing key gives an empty string, the same as a
  // pair whose value is empty.
  const auto found = std::ranges::find(pairs, key, &KVPair::key);
  return found == pairs.end() ? "" : found->value;
}

}  // namespace

std::string AdjustConfigInfo::GetValue(std::string_view key) const { return FirstValue(events, key); }

std::string AdjustConfigInfo::GetTrackerToken(std::string_view name) const { return FirstValue(trackers, name); }

PluginConfigInfo PluginConfigInfo::Parse(std::string_view json) {
  PluginConfigInfo info;
  const Json records = Json::Parse(json)[kMapMember];
  // Without an object under m_Map the result has no records, and this is not treated as an error.
  // Malformed text is left to the caller, and LoadPluginConfig catches what is thrown.
  if (!records.IsObject()) return info;
  for (const RecordKind& kind : kRecordKinds) {
    // Points into `records`, which has to stay alive and unchanged while the member is read.
    const Json* member = records.Find(kind.key);
    if (!member) continue;
    const auto& record = info.map[kind.key] = kind.read(*member);
    // A record that does not name itself takes its key, so one stored under "Admob" without a name
    // gets "Admob".
    if (record->pluginName.empty()) record->pluginName = kind.key;
  }
  DebugUtil::Log("Load PluginConfig.txt from Resources Complete!");
  return info;
}

std::string PluginConfigInfo::ToJsonText() const {
  Json records = Json::EmptyObject();
  for (const RecordKind& kind : kRecordKinds) {
    // Plugins with no record are left out rather than written as null.
    if (const auto record = map.ValueOr(kind.key)) records.Set(kind.key, kind.write(*record));
  }
  return Json(Json::Object{{kMapMember, records}}).Dump();
}

PluginsInfoManager::PluginsInfoManager() {
  // SaveToResourceJson writes encrypted text, so the normal load has to decrypt. Passing false is
  // for an asset kept as plain JSON.
  if (auto loaded = LoadPluginConfig(/*autoDecrypt=*/true)) {
    configInfo = std::move(*loaded);
  } else {
    DebugUtil::LogWarning("Load Plugin Config Failed!!");
  }
}

std::optional<PluginConfigInfo> PluginsInfoManager::LoadPluginConfig(bool autoDecrypt) {
  const auto asset = Assets::LoadBuiltin<TextAsset>(kAssetName);
  if (!asset) {
    DebugUtil::LogError("the PluginConfig.txt file is not exist!!");
    return std::nullopt;
  }
  try {
    // Text that cannot be decrypted goes to the parser as an empty string, and an exception from
    // there ends in the handler below.
    return PluginConfigInfo::Parse(autoDecrypt ? EncryptDecrypt::Decrypt(asset->text).value_or("") : asset->text);
  } catch (const std::exception& error) {
    DebugUtil::LogError("the PluginConfig.txt file is damaged: {0}", error);
    return std::nullopt;
  }
}

void PluginsInfoManager::SaveToResourceJson(const PluginConfigInfo& info) {
  // value() throws if encryption gave no result. It is evaluated before Files::Write is entered,
  // so an existing file is not touched in that case.
  Files::Write(Files::DataFolder() / "Resources" / "PluginsConfig.txt",
               EncryptDecrypt::Encrypt(info.ToJsonText()).value());
}

// Gives null for an unknown plugin after logging it, so callers must check. The result shares
// ownership and is read-only.
std::shared_ptr<const PluginsInfoBase> PluginsInfoManager::Find(const std::string& pluginName) const {
  const auto record = configInfo.map.ValueOr(pluginName);
  if (!record) DebugUtil::LogError("Don't contain the plugin config : " + pluginName);
  return record;
}

}  // namespace velmora::Nexlet
