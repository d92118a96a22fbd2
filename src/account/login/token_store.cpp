/*
 * Keeps three optional login values between runs in one enciphered file. Save writes a new random
 * IV followed by the AES-CBC form of a JSON object, and Load splits the file at the same point to
 * reverse this. Both derive the key from the Rijndael key and the device id, so a file made under
 * other values cannot be read back.
 */
#include "account/login/token_store.h"

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/data/json.h"
#include "framework/crypto/aes.h"
#include "framework/crypto/hashes.h"
#include "framework/crypto/rijndael_manager.h"
#include "platform/device.h"

namespace velmora {
namespace {

constexpr std::pair<const char*, std::optional<std::string> TokenStore::*> kEntries[] = {
    {"token", &TokenStore::token},
    {"refreshToken", &TokenStore::refreshToken},
    {"tokenExpire", &TokenStore::tokenExpire},
};

std::string Key() {
  constexpr size_t kKeySize = 32;
  return Sha1::HashEx(RijndaelManager::Instance().RijndaelKey() + thisDevice->Info().id).substr(0, kKeySize);
}

}  // namespace

std::filesystem::path TokenStore::File() { return Files::DataFolder() / "tokens"; }

void TokenStore::Load() {
  *this = {};
  const auto bytes = Files::TryRead(File());
  if (!bytes) return;
  try {
    // If the file is shorter than one block, this takes all of it and the cipher text is empty.
    const std::string iv = bytes->substr(0, Aes::kBlockSize);
    const Json entries = Json::Parse(Aes::DecryptCbc(Key(), iv, bytes->substr(iv.size())));
    for (const auto& [key, member] : kEntries) {
      if (entries[key].IsString()) this->*member = entries[key].AsString();
    }
  } catch (const std::runtime_error&) {
    // The reason is left out: a parser quotes what it has read.
    Log::Warning("the kept tokens cannot be read");
  }
}

void TokenStore::Save() const {
  Json entries = Json::EmptyObject();
  for (const auto& [key, member] : kEntries) {
    // An absent value is left out, so it loads as absent and not as an empty text.
    if (this->*member) entries.Set(key, *(this->*member));
  }
  try {
    const std::string iv = Aes::RandomIv();
    Files::Write(File(), iv + Aes::EncryptCbc(Key(), iv, entries.Dump()));
  } catch (const FileError& error) {
    Log::Error("the tokens cannot be kept: {}", error.what());
  }
}

}  // namespace velmora
