#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/strings.h"

namespace velmora::pack {

// One file below content/.
struct SourceFile {
  std::filesystem::path path;
  std::string feature;
  std::string folder;     // Of its assets: the path below the feature's folder, or else the feature's name.
  std::string name;       // Without the extension.
  std::string extension;  // With the dot.
  bool builtin = false;   // It lies below "builtin", which is no part of `folder`.
  std::string text;

  std::string AssetPath() const { return AssetPath(name); }
  std::string AssetPath(std::string_view assetName) const { return folder + '/' + std::string(assetName); }
};

struct Where {
  const SourceFile* file = nullptr;
  int line = 1;

  std::string ToString() const;
};

// A fault in the content. Its text is "file:line: message".
class ContentError : public std::runtime_error {
 public:
  ContentError(const Where& where, std::string_view message);
};

struct Line {
  std::string_view text;
  Where where;
};

// Trimmed, and without blank lines and comments.
std::vector<Line> Lines(const SourceFile& file);

using Strings::Trim;
std::vector<std::string_view> Words(std::string_view text);
// Cells, empty ones too, trimmed unless asked not to be. A separator after a backslash belongs to its cell.
std::vector<std::string> Cells(std::string_view text, char separator, bool trimmed = true);
std::vector<float> ParseNumbers(std::string_view text, const Where& where);

std::string ReadFile(const std::filesystem::path& path);
// Makes the folder, and writes by rename.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);
std::string Digest(std::string_view bytes);

}  // namespace velmora::pack
