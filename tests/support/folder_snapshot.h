#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velmora {

// What a folder holds, each file with its bytes and time of change, in order.
std::vector<std::string> Snapshot(const std::filesystem::path& folder);

}  // namespace velmora
