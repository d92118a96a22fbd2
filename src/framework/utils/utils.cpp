/*
 * Gathers helpers for weighted choice, shuffling, enciphered preferences, a blocking download and
 * the advertising id. SaveToLocal and ReadFromLocal are a pair: one enciphers and then encodes as
 * Base64, the other undoes this in reverse, so a change to either must be matched in the other.
 */
#include "framework/utils/utils.h"

#include <cerrno>
#include <cstring>
#include <numeric>

#include "engine/core/random.h"
#include "engine/core/strings.h"
#include "engine/data/preferences.h"
#include "engine/net/http_client.h"
#include "engine/scene/engine.h"
#include "framework/core/debug_util.h"
#include "framework/crypto/encoding.h"
#include "framework/crypto/rijndael_manager.h"
#include "framework/utils/random_picks.h"
#include "platform/device.h"

namespace velmora::CommonUtils {

// The two lists run in parallel, so an index into the shares is also the index of the id. Without
// a covering share the last id is given, and 0 when there are no weights.
int RandomByWeight(const OrderedMap<int, int>& weights) {
  std::vector<int> ids;
  std::vector<int> shares;
  for (const auto& [id, weight] : weights) {
    ids.push_back(id);
    shares.push_back(weight);
  }
  const int index = IndexCovering(shares, Random::Range(0, SumOf(shares)));
  if (index >= 0) return ids[index];
  return ids.empty() ? 0 : ids.back();
}

// An empty list also gives 0, so check for that before using the result as an index.
int RandomByWeight(const std::vector<int>& weights) {
  return std::max(IndexCovering(weights, Random::Range(0, SumOf(weights))), 0);
}

std::vector<int> GetRandomList(int begin, int end) {
  if (end < begin) return {};
  std::vector<int> list(end - begin + 1);
  std::iota(list.begin(), list.end(), begin);
  const int last = end - begin;
  // Range leaves out its upper bound, so no earlier step picks the last slot: from 3 to 6, the
  // numbers 3, 4 and 5 change places and 6 stays.
  for (int i = 0; i <= last; ++i) std::swap(list[i], list[Random::Range(i, last)]);
  return list;
}

void SaveToLocal(std::string_view key, std::string_view data) {
  Preferences::SetString(key, Base64::Encode(RijndaelManager::Instance().EncryptStringToBytes(data)));
}

std::string ReadFromLocal(std::string_view key, std::string_view defaultData) {
  if (!Preferences::HasKey(key)) return std::string(defaultData);
  // Text that is not Base64 becomes empty here and skips deciphering, so it ends in the same
  // warning as a failed decipherment. A missing key, by contrast, gives the default without a
  // warning.
  const std::string cipher = Base64::Decode(Preferences::GetString(key)).value_or("");
  try {
    if (!cipher.empty()) return RijndaelManager::Instance().DecryptStringFromBytes(cipher);
  } catch (const CryptographicError&) {
    // Reported below, like any other damage.
  }
  DebugUtil::LogWarning("The stored value of {0} is damaged", key);
  return std::string(defaultData);
}

// A plain std::exception carries no error code, so the message is searched instead. An exhausted
// quota counts as a full disk.
bool IsDiskFull(const std::exception& error) {
  // File errors of the engine and of the standard library alike end in the system's own words.
  return Strings::Contains(error.what(), std::strerror(ENOSPC)) ||
         Strings::Contains(error.what(), std::strerror(EDQUOT));
}

std::optional<std::string> WWWLoadText(const std::string& address) {
  constexpr double kTimeoutSeconds = 30;
  constexpr double kPollSeconds = 0.05;

  HttpRequest request;
  request.url = address;
  request.timeoutSeconds = kTimeoutSeconds;
  const std::shared_ptr<HttpCall> call = Http::Send(std::move(request));
  // The loop pumps the transfers itself and has no limit of its own; the request's timeout is what
  // ends a wait for a silent server.
  while (!call->IsDone()) {
    Http::WaitUntilIdle(kPollSeconds);
    Http::Pump();
  }
  if (!call->Response().Succeeded()) return std::nullopt;
  return call->Response().body;
}

void GetADIDByPlatformAsync(
    std::function<void(const std::string& adid, bool success, const std::string& error)> callback) {
  if (!callback) return;
  // Posted even though the id is at hand, so the callback does not run inside the caller's own
  // call.
  Engine::Instance().Post([callback = std::move(callback)] {
    const std::string& adid = thisDevice->Info().advertisingId;
    callback(adid, !adid.empty(), adid.empty() ? "The device has no advertising id" : "");
  });
}

}  // namespace velmora::CommonUtils
