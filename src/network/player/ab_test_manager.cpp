/*
 * Sends one request for the player's tests and stores what comes back, so that a payload can later
 * be read without asking the server again. Init leads to OnReply, to OnError or to its own catch
 * block, and all three end in Finish, which triggers the event that tells how it went. GetConfig
 * undoes what OnReply wrote: Base64 first, then the cipher.
 */
#include "network/player/ab_test_manager.h"

#include <map>

#include "engine/data/preferences.h"
#include "framework/core/debug_util.h"
#include "framework/crypto/encoding.h"
#include "framework/crypto/rijndael_manager.h"
#include "framework/events/sdk_events.h"
#include "network/api_manager.h"
#include "proto/abtest_api.pb.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"

namespace velmora::ABTest {
namespace {

void Finish(bool success) { EventManager::Instance().Trigger<ABTestRequestFinishEvent>().Data(success).Trigger(); }

// The cipher refuses the empty text.
std::string Encipher(const std::string& payload) {
  return payload.empty() ? "" : Base64::Encode(RijndaelManager::Instance().EncryptStringToBytes(payload));
}

void OnReply(const proto::SGetABTestConfig& reply) {
  DebugUtil::Log("### GetABTestConfigRequest response Success ###");
  // Sorted: a message's map has no order that repeats from run to run.
  for (const auto& [key, test] : std::map(reply.abtest_config().begin(), reply.abtest_config().end())) {
    // Without a profile the group is dropped, but the payload is still stored.
    if (auto* common = StorageManager::FindStorage<StorageCommon>()) common->Abtests().Set(key, test.group());
    Preferences::SetString(ABTestManager::ABTEST_CONFIG_PREFIX + key, Encipher(test.payload()));
    DebugUtil::Log("### GetABTestConfigRequest response Success ### " + key + " : " + test.group());
  }
  Finish(true);
}

void OnError(ErrorCode, const std::string& text, const proto::SGetABTestConfig*) {
  DebugUtil::LogError("### GetABTestConfigRequest response Error ###" + text);
  Finish(false);
}

}  // namespace

void ABTestManager::Init() {
  try {
    APIManager::Instance().Send<proto::SGetABTestConfig>(proto::CGetABTestConfig(), OnReply, OnError);
  } catch (const std::exception& error) {
    DebugUtil::LogError("### GetABTestConfigRequest response Exception ###{0}", error);
    // Listeners get their event even when sending throws.
    Finish(false);
  }
}

std::string ABTestManager::GetConfig(const std::string& key) const {
  if (key.empty()) return {};
  const auto bytes = Base64::Decode(Preferences::GetString(ABTEST_CONFIG_PREFIX + key));
  // Text that is not Base64, or that holds no bytes, ends here before the cipher is asked.
  if (!bytes || bytes->empty()) return {};
  // Only the cipher's own error becomes an empty result; another exception reaches the caller.
  try {
    return RijndaelManager::Instance().DecryptStringFromBytes(*bytes);
  } catch (const CryptographicError&) {
    return {};
  }
}

}  // namespace velmora::ABTest
