/*
 * Turns bytes or whole files into MD5 digests, as 16 raw bytes or 32 hexadecimal characters, and
 * empties folders. A file is read into memory in full before it is hashed; a read error is logged
 * and yields no digest.
 */
#include "assets/asset_utils.h"

#include <openssl/evp.h>
#include <openssl/md5.h>

#include <filesystem>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "framework/crypto/encoding.h"

namespace velmora::AssetUtils {

std::optional<std::string> BuildFileMd5(const std::string& filePath) {
  try {
    if (std::filesystem::is_regular_file(filePath)) return FormatMD5(CreateMD5(Files::Read(filePath)));
  } catch (const std::runtime_error& error) {
    Log::Error(error.what());
  }
  return std::nullopt;
}

std::string FormatMD5(std::string_view digest) { return ToHex(digest); }

std::string CreateMD5(std::string_view bytes) {
  std::string digest(MD5_DIGEST_LENGTH, '\0');
  EVP_Digest(bytes.data(), bytes.size(), reinterpret_cast<unsigned char*>(digest.data()), nullptr, EVP_md5(), nullptr);
  return digest;
}

void Empty(const std::string& folder) {
  // The iterator throws if the folder does not exist.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry);
}

}  // namespace velmora::AssetUtils
