/*
 * Checks the ciphers, the digests and the locally saved values against published test vectors and
 * against each other. FromHex and ToHex translate between binary strings and readable hex, so
 * inputs and expected outputs can be written as text. The later cases go round trip, since a
 * random vector or a stored form cannot be compared with a constant.
 */
#include <gtest/gtest.h>

#include "engine/data/preferences.h"
#include "framework/crypto/aes_utils.h"
#include "framework/crypto/encoding.h"
#include "framework/crypto/hashes.h"
#include "framework/crypto/rc4.h"
#include "framework/crypto/rijndael_manager.h"
#include "framework/utils/utils.h"

namespace velmora {
namespace {

// Reads two digits at a time in base 16, so "6b00" becomes the bytes 0x6b and 0x00. A last digit
// without a partner becomes a byte of its own, and text that is not hex makes std::stoi throw.
std::string FromHex(std::string_view hex) {
  std::string bytes;
  for (size_t i = 0; i < hex.size(); i += 2)
    bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return bytes;
}

TEST(Ciphers, RC4MatchesThePublishedKeyStream) {
  // RFC 6229, the 40-bit key, at offsets 0 and 4096.
  const std::string stream = RC4::Encrypt(FromHex("0102030405"), std::string(4112, '\0'));
  EXPECT_EQ(ToHex(stream.substr(0, 16)), "b2396305f03dc027ccc3524a0a1118a8");
  // Enciphering zeros yields the key stream itself, and 4112 zeros leave exactly 16 bytes from
  // offset 4096 on.
  EXPECT_EQ(ToHex(stream.substr(4096)), "ff25b58995996707e51fbdf08b34d875");
  EXPECT_THROW(RC4::Encrypt("", "data"), std::invalid_argument);
}

TEST(Ciphers, RC4TextFormsWorkOnUtf16) {
  // Key and text are both enciphered as little-endian UTF-16: "k" is 6b 00, "a" is 61 00, and the
  // emoji is the surrogate pair D83D DE00, stored as 3d d8 00 de.
  EXPECT_EQ(RC4::EncryptText("k", "a😀"), Base64::Encode(RC4::Encrypt(FromHex("6b00"), FromHex("61003dd800de"))));
  EXPECT_EQ(RC4::DecryptText("ключ", RC4::EncryptText("ключ", "né 😀")), "né 😀");
}

TEST(Ciphers, AesMatchesThePublishedVectors) {
  // NIST SP 800-38A, F.2.5 and F.3.13.
  const std::string iv = FromHex("000102030405060708090a0b0c0d0e0f");
  const std::string block = FromHex("6bc1bee22e409f96e93d7e117393172a");
  RijndaelManager cipher;
  cipher.SetRijndaelKey(FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4"));
  cipher.SetRijndaelIV(iv);

  const std::string enciphered = cipher.EncryptBytesToBytes(block);
  // A text that already fills its block gets a whole block of padding, hence 32 bytes for 16.
  EXPECT_EQ(enciphered.size(), 32u);
  EXPECT_EQ(ToHex(enciphered.substr(0, 16)), "f58c4c04d6e5f1ba779eabfb5f7bfbd6");
  EXPECT_EQ(cipher.DecryptBytesFromBytes(enciphered), block);
  // Cut to its first block, the text ends in 0x2a, which is no possible padding length for a block
  // of 16.
  EXPECT_THROW(cipher.DecryptStringFromBytes(enciphered.substr(0, 16)), CryptographicError);
  EXPECT_THROW(cipher.EncryptStringToBytes(""), std::invalid_argument);
  EXPECT_EQ(ToHex(Aes::EncryptCfb(FromHex("2b7e151628aed2a6abf7158809cf4f3c"), iv, block)),
            "3b3fd92eb72dad20333449f8e83cfb4a");
}

TEST(Ciphers, AesUtilsCarriesARandomVectorInItsFirstBlock) {
  const std::string cipher = AESUtils::AESEncrypt("hello").value();
  EXPECT_NE(cipher, AESUtils::AESEncrypt("hello"));
  // The raw form keeps the padding: "hello" is 5 bytes, so 11 bytes of value 0x0b fill the block.
  // AESDecrypt strips them.
  EXPECT_EQ(AESUtils::AESDecryptBytes(cipher), "hello" + std::string(11, '\x0b'));
  EXPECT_EQ(AESUtils::AESDecrypt(cipher), "hello");
  EXPECT_EQ(AESUtils::AESDecrypt("short"), std::nullopt);
}

TEST(Hashes, MatchThePublishedVectors) {
  EXPECT_EQ(Sha1::HashEx("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(Sha1::Hash("abc"), "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");
  EXPECT_EQ(Md5::HashEx(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(CommonUtils::GetMD5Hash("abc"), "900150983CD24FB0D6963F7D28E17F72");
}

TEST(LocalValues, ADamagedOneReadsAsTheDefault) {
  CommonUtils::SaveToLocal("key", "secret");
  EXPECT_EQ(CommonUtils::ReadFromLocal("key", "default"), "secret");

  const std::string stored = Preferences::GetString("key");
  // The last case is cut from a value that was really stored, so only its length is wrong.
  for (const std::string& damaged :
       {std::string("not base64!"), std::string("="), std::string(), stored.substr(0, 12)}) {
    Preferences::SetString("key", damaged);
    EXPECT_EQ(CommonUtils::ReadFromLocal("key", "default"), "default") << damaged;
  }
}

}  // namespace
}  // namespace velmora
