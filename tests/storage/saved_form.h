/*
 * Reads and writes a preference in the form that saves take, encrypted and then Base64 encoded, so
 * that tests can look inside one.
 */
#pragma once

#include "engine/data/preferences.h"
#include "framework/crypto/encoding.h"
#include "framework/crypto/rijndael_manager.h"

namespace velmora {

inline std::string ReadSaved(std::string_view key) {
  return RijndaelManager::Instance().DecryptStringFromBytes(Base64::Decode(Preferences::GetString(key)).value());
}

inline void WriteSaved(std::string_view key, std::string_view text) {
  Preferences::SetString(key, Base64::Encode(RijndaelManager::Instance().EncryptStringToBytes(text)));
}

}  // namespace velmora
