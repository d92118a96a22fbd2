#pragma once

#include <filesystem>
#include <string_view>

#include "drive/driver.h"

namespace velmora {

// Writes a picture of each exhibit whose name contains `filter`, and contact sheets of them, and prints the blemishes.
// Every exhibit is staged in a child process, so call it before anything has started a thread. False if any failed.
bool PhotographGallery(const std::filesystem::path& folder, std::string_view filter, const DriveOptions& options);

}  // namespace velmora
