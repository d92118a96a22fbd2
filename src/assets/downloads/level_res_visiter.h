#pragma once

#include <string>
#include <vector>

#include "engine/core/ordered_map.h"

// Finds the files that a feature must download before it can be shown.
namespace velmora::LevelResVisiter {

struct FileInfo {
  std::string group;
  std::string key;
  std::string md5;
};

// Takes the group of each asset folder.
std::vector<FileInfo> CheckNeedUpdateFile(const OrderedMap<std::string, std::string>& groupsByPath);
std::vector<FileInfo> CheckNeedUpdateFile(const std::string& groupName);

}  // namespace velmora::LevelResVisiter
