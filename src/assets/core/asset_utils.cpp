/*
 * Hashes files and bytes with MD5, tells from a few bytes whether an archive is complete, and
 * empties folders. The digest needs the whole file in memory, while the archive test reads only
 * its end record and the start of its directory. Neither reports a bad file by throwing a read
 * error: the first logs it and gives no digest, the second answers false.
 */
#include "assets/core/asset_utils.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/md5.h>
#include <unistd.h>

#include <array>
#include <cstdint>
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

namespace {

uint32_t LittleEndian(const unsigned char* bytes) {
  // The bytes 50 4b 05 06 give 0x06054b50. The top byte is widened before its shift, as a value of
  // 0x80 or more would not fit a signed int.
  return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

}  // namespace

bool EndsAsAnArchive(const std::string& filePath) {
  // The end record without a comment, which the packer never writes, and the signatures of what it points to.
  constexpr size_t kEndRecord = 22;
  constexpr uint32_t kEndSignature = 0x06054b50;
  constexpr uint32_t kDirectorySignature = 0x02014b50;
  // Past what the record can say: the archive's larger form, whose real numbers are elsewhere.
  constexpr uint32_t kBeyond = 0xffffffff;

  const int file = open(filePath.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return false;
  std::array<unsigned char, kEndRecord> end{};
  std::array<unsigned char, 4> directory{};
  // A failed seek gives -1, which the size test below rejects along with files shorter than the
  // record.
  const off_t size = lseek(file, 0, SEEK_END);
  bool whole = size >= static_cast<off_t>(kEndRecord) &&
               pread(file, end.data(), end.size(), size - static_cast<off_t>(kEndRecord)) == std::ssize(end) &&
               LittleEndian(end.data()) == kEndSignature;
  if (whole) {
    // The record holds the directory's size at byte 12 and its start at byte 16.
    const uint32_t directorySize = LittleEndian(end.data() + 12);
    const uint32_t directoryStart = LittleEndian(end.data() + 16);
    // If either number is at the limit, the end signature alone decides.
    if (directorySize != kBeyond && directoryStart != kBeyond) {
      // A directory of 100 bytes that starts at 900 needs a file of exactly 1022 bytes. An empty
      // directory has no signature to look at, so the sum is enough.
      whole = static_cast<off_t>(directoryStart) + directorySize + static_cast<off_t>(kEndRecord) == size &&
              (directorySize == 0 ||
               (pread(file, directory.data(), directory.size(), directoryStart) == std::ssize(directory) &&
                LittleEndian(directory.data()) == kDirectorySignature));
    }
  }
  close(file);
  return whole;
}

void Empty(const std::string& folder) {
  // A missing folder makes the iterator throw, so callers check for it first or handle the
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry);
}

}  // namespace velmora::AssetUtils
