#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora::AssetUtils {

// In lower-case hexadecimal. None for a file that is missing or cannot be read.
std::optional<std::string> BuildFileMd5(const std::string& filePath);
std::string FormatMD5(std::string_view digest);
// The 16 bytes of the digest.
std::string CreateMD5(std::string_view bytes);

// Whether the file closes as a bundle's archive does: its last bytes are the archive's end record, and the directory
// that the record names ends where the record begins. A file cut short, or grown, fails it. It reads a few bytes near
// either end and none between, so that a start can ask it of every bundle.
bool EndsAsAnArchive(const std::string& filePath);

// Deletes all that is in the folder and keeps the folder.
void Empty(const std::string& folder);

}  // namespace velmora::AssetUtils
