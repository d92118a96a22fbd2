/*
 * Runs AES through OpenSSL's EVP interface. The public encrypt and decrypt functions only choose a
 * mode and a direction; Transform picks the cipher, checks the lengths, and returns the bytes that
 * the update and final steps wrote.
 */
#include "framework/crypto/aes.h"

#include <fmt/format.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace velmora::Aes {
namespace {

enum class Direction { Decrypt, Encrypt };

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

std::string Transform(std::string_view mode, Direction direction, std::string_view key, std::string_view iv,
                      std::string_view input) {
  // The key's length in bits selects the variant: 16 bytes in CBC mode ask for "aes-128-cbc". A
  // 20-byte key asks for "aes-160-cbc", which does not exist, and the lookup gives null.
  const EVP_CIPHER* cipher = EVP_get_cipherbyname(fmt::format("aes-{}-{}", key.size() * 8, mode).c_str());
  if (!cipher) throw CryptographicError("An AES key is 16, 24 or 32 bytes long");
  // OpenSSL takes the vector as a bare pointer, so a short one would be read past its end. ECB
  // uses no vector: its length is 0, which matches the empty one its callers pass.
  if (std::ssize(iv) != EVP_CIPHER_get_iv_length(cipher))
    throw CryptographicError("An AES initialisation vector is 16 bytes long");

  const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                EVP_CIPHER_CTX_free);
  // Padding adds at most one block: 16 bytes of plain text become 32 in CBC. CFB keeps the length.
  std::string output(input.size() + kBlockSize, '\0');
  auto* out = reinterpret_cast<unsigned char*>(output.data());
  int body = 0;
  int tail = 0;
  const bool done =
      EVP_CipherInit_ex(context.get(), cipher, nullptr, Bytes(key), Bytes(iv), direction == Direction::Encrypt) &&
      EVP_CipherUpdate(context.get(), out, &body, Bytes(input), static_cast<int>(input.size())) &&
      EVP_CipherFinal_ex(context.get(), out + body, &tail);
  if (!done) throw CryptographicError("The cipher text is damaged or was made with another key");
  output.resize(body + tail);
  return output;
}

}  // namespace

std::string EncryptCbc(std::string_view key, std::string_view iv, std::string_view plain) {
  return Transform("cbc", Direction::Encrypt, key, iv, plain);
}

std::string DecryptCbc(std::string_view key, std::string_view iv, std::string_view cipher) {
  return Transform("cbc", Direction::Decrypt, key, iv, cipher);
}

std::string EncryptEcb(std::string_view key, std::string_view plain) {
  return Transform("ecb", Direction::Encrypt, key, {}, plain);
}

std::string DecryptEcb(std::string_view key, std::string_view cipher) {
  return Transform("ecb", Direction::Decrypt, key, {}, cipher);
}

std::string EncryptCfb(std::string_view key, std::string_view iv, std::string_view plain) {
  return Transform("cfb", Direction::Encrypt, key, iv, plain);
}

std::string DecryptCfb(std::string_view key, std::string_view iv, std::string_view cipher) {
  return Transform("cfb", Direction::Decrypt, key, iv, cipher);
}

std::string RandomIv() {
  unsigned char iv[kBlockSize];
  if (RAND_bytes(iv, sizeof iv) != 1) throw CryptographicError("No random bytes are available");
  return std::string(reinterpret_cast<const char*>(iv), sizeof iv);
}

}  // namespace velmora::Aes
