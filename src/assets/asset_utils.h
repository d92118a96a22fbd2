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

// Deletes all that is in the folder and keeps the folder.
void Empty(const std::string& folder);

}  // namespace velmora::AssetUtils
