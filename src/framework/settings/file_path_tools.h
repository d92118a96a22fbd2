#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class SearchOption { TopDirectoryOnly, AllDirectories };

// Where bundles are kept and fetched from, and work on paths and folders. Paths use "/".
namespace FilePathTools {

inline constexpr std::string_view kTargetName = "android";

std::string DownLoadPath();
// The download folder: every bundle and the saved version file live here.
std::string PersistentDataPathPlatform();
std::string PersistentDataPathPlatformForWWWLoad();
// The initial package.
std::string StreamingAssetsPathPlatform();
std::string StreamingAssetsPathPlatformForWWWLoad();
// This platform's folder on the resource server.
std::string AssetBundleDownloadPath();
std::string AssetBundleLoadPath();

// Whether a name, which may come from a server, stays inside the folder that it is joined to.
bool IsSafeRelativePath(std::string_view name);
// Throws std::invalid_argument for a name that is not safe.
std::string GetBundleLoadPath(std::string_view relativePath);
// In the download folder.
bool IsFileExists(std::string_view relativePath);

// An activity's file is published as its bundle's path with "_" for "/", then a tag that changes with its contents
// and its digest: "ui/fair.ab" as "ui_fair_TAG_MD5.ab". Empty when the path holds a "_", which the name cannot carry.
std::string ActivityFileName(std::string_view bundleName, std::string_view tag, std::string_view md5);
// The parts of such a name. `anyExtension` lets any dot and two characters end it; the bundle still ends in ".ab". All
// are empty for a name of another form, or one whose bundle or marker would lie outside the folder that it is joined
// to.
struct ActivityFileParts {
  std::string bundle;
  std::string tag;
  std::string md5;
};
ActivityFileParts SplitActivityFileName(std::string_view fileName, bool anyExtension = false);
// The bundle that such a file holds; empty for a name of another form.
std::string ActivityFileBundle(std::string_view fileName);
// The empty file that lies beside the bundle once that file is downloaded, "ui/fair.ab.TAG"; empty as above. The 3D
// mode marks its files "ui/fair.dy.TAG", with `markerExtension` ".dy".
std::string ActivityFileMarker(std::string_view fileName, std::string_view markerExtension = ".ab",
                               bool anyExtension = false);

std::string NormalizePath(std::string_view path);
std::string NormalizeDirectory(std::string_view path);
std::string GetDirectoryName(std::string_view path);
// With the closing slash.
std::string GetDirectoryPath(std::string_view path);
std::string GetFileName(std::string_view path);
// With the dot.
std::string GetFileExtension(std::string_view name);
// These two throw std::invalid_argument when there is nothing to replace.
std::string ReplaceFirst(std::string_view text, std::string_view old, std::string_view replacement);
std::string GetRelativePath(std::string_view fullPath);
std::string GetAssetEditorPath(std::string_view path);

void CreateFolder(const std::string& folder);
void CreateFolderByFilePath(const std::string& filePath);
void CreateDirectory(const std::string& filePath);
// A reader finds the old file or the new one, never a part, and so does a power cut unless `flush` is false: the caller
// then flushes the copy and its folder. Throws with the system's reason.
void CopyFile(const std::string& from, const std::string& to, bool flush = true);
// The same for a file that is only ever replaced whole or removed, never written in place, as the bundles are: where
// Files::CopiesShared() and both lie on one file system, the copy is a second name for the source's bytes.
void CopyOrShareFile(const std::string& from, const std::string& to, bool flush = true);
void CopyDirectory(const std::string& source, const std::string& target);
bool DeleteDirectory(const std::string& folder, bool recursive);

// Every file below the folder, those of sub-folders first, less any ".meta" files.
std::vector<std::string> GetFiles(const std::string& folder);
// Patterns are regular expressions that ignore case, sought in an entry's name or, with Ex, in its whole path. A
// listing that fails is logged and empty.
std::vector<std::string> GetFiles(const std::string& folder, const std::string& pattern, SearchOption option);
std::vector<std::string> GetDirectories(const std::string& folder, const std::string& pattern, SearchOption option);
std::vector<std::string> GetDirectoriesEx(const std::string& folder, const std::string& pattern, SearchOption option);
std::vector<std::string> SelectEntries(const std::vector<std::string>& entries, const std::string& pattern);
std::vector<std::string> SelectEntriesEx(const std::vector<std::string>& entries, const std::string& pattern);

}  // namespace FilePathTools
}  // namespace velmora
