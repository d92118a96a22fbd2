/*
 * Computes SHA-1 and MD5 digests in one step through OpenSSL and hands the raw bytes to the Base64
 * or hexadecimal encoder.
 */
#include "framework/crypto/hashes.h"

#include <openssl/evp.h>

#include "framework/crypto/aes.h"
#include "framework/crypto/encoding.h"

namespace velmora {
namespace {

std::string Digest(const EVP_MD* kind, std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!EVP_Digest(bytes.data(), bytes.size(), digest, &length, kind, nullptr)) {
    throw CryptographicError("The digest is not available");
  }
  // The explicit length keeps zero bytes inside the digest, which a conversion from a C string
  // would cut off.
  return std::string(reinterpret_cast<const char*>(digest), length);
}

}  // namespace

std::string Sha1::Hash(std::string_view text) { return Base64::Encode(Digest(EVP_sha1(), text)); }

std::string Sha1::HashEx(std::string_view text) { return ToHex(Digest(EVP_sha1(), text)); }

std::string Md5::HashEx(std::string_view bytes) { return ToHex(Digest(EVP_md5(), bytes)); }

}  // namespace velmora
