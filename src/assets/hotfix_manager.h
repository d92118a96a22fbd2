#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/text_asset.h"

// Hands the downloaded code patches to the platform's PatchRuntime. A patch is its 64-byte Ed25519 signature, made with
// the publisher's key, followed by the signed bytes; the public key is the asset setting PatchSigningKey.
namespace velmora::HotfixManager {

inline constexpr std::string_view ASSET_PATH = "Patches";
inline constexpr std::string_view PATCH_LIST = "patchlist";

// Replaces the loaded patches with those of the list, passing over any that is not signed. Throws at a name that is
// missing or listed twice, or that the runtime refuses; those before it stay loaded.
void Init();
void Clear();
std::shared_ptr<TextAsset> LoadAsset(std::string_view name);

}  // namespace velmora::HotfixManager
