#include "assets/hotfix_manager.h"

#include <openssl/evp.h>

#include "assets/resources_manager.h"
#include "engine/core/log.h"
#include "engine/core/ordered_map.h"
#include "engine/core/strings.h"
#include "framework/crypto/encoding.h"
#include "framework/settings/asset_config_controller.h"
#include "platform/patch_runtime.h"

namespace velmora::HotfixManager {
namespace {

constexpr size_t kSignatureBytes = 64;

// The runtime reads from a patch for as long as it is loaded.
OrderedMap<std::string, std::shared_ptr<TextAsset>> streams;

const unsigned char* BytesOf(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

bool IsSigned(std::string_view patch) {
  const auto publicKey = Base64::Decode(AssetConfigController::Instance().PatchSigningKey);
  if (!publicKey || patch.size() < kSignatureBytes) return false;

  const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, BytesOf(*publicKey), publicKey->size()), EVP_PKEY_free);
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  const std::string_view body = patch.substr(kSignatureBytes);
  return key && context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
         EVP_DigestVerify(context.get(), BytesOf(patch), kSignatureBytes, BytesOf(body), body.size()) == 1;
}

std::string ModuleOf(std::string_view patchName) { return Strings::Replace(patchName, ".patch", ""); }

}  // namespace

std::shared_ptr<TextAsset> LoadAsset(std::string_view name) {
  return ResourcesManager::Instance().LoadResource<TextAsset>(fmt::format("{}/{}", ASSET_PATH, name));
}

void Init() {
  Clear();
  const auto list = LoadAsset(PATCH_LIST);
  if (!list) return;

  for (const std::string& name : Strings::SplitNonEmpty(list->text, '\n')) {
    if (streams.contains(name)) throw std::runtime_error(fmt::format("The patch {} is listed twice", name));
    const auto patch = LoadAsset(name);
    if (!patch) throw std::runtime_error(fmt::format("The patch {} is missing", name));
    if (!IsSigned(patch->text)) {
      Log::Error("The patch {} is not signed by the publisher", name);
      continue;
    }
    PatchRuntime::Current().Load(ModuleOf(name), std::string_view(patch->text).substr(kSignatureBytes));
    streams.emplace(name, patch);
    Log::Info("The patch {} is loaded", name);
  }
}

void Clear() {
  for (const auto& [name, patch] : streams) PatchRuntime::Current().Unload(ModuleOf(name));
  streams.clear();
}

}  // namespace velmora::HotfixManager
