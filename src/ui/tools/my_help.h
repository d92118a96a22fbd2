#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/node.h"

// Odds and ends for nodes and files. A missing node or folder is logged and gives an empty result.
namespace velmora::myHelp {

Ref<Node> CloneAndSetParent(Node* target, Node* parent);
Ref<Node> CloneAndSetParent(Node* target, Node* parent, Vec3 localPosition, Quat rotation, Vec3 localScale);
void ClearChildsImmediate(Node* node);

// At any depth, the folder's own files first, without the files that editors and desktops leave about.
std::vector<std::string> GetAllFile(const std::filesystem::path& folder);
std::vector<std::string> GetAllDirectory(const std::filesystem::path& folder);
// The name is put in lower case, and the text gets a line break.
void CreateFile(const std::filesystem::path& folder, std::string_view fileName, std::string_view text);
std::string FindAndGetFilePath(std::string_view fileName, const std::filesystem::path& folder);
// The path below the content folder.
std::string GetAssetRelativePathFormFullPath(std::string_view fullPath);

}  // namespace velmora::myHelp
