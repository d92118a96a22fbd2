/*
 * Builds the paths of downloaded and shipped content, translates between bundle names and activity
 * file names, and lists, copies and deletes files. Names meant for the download folder pass
 * IsSafeRelativePath before they become paths. Copies are written to a draft beside the target and
 * then renamed, so a copy that fails midway leaves an earlier target intact. Listings by pattern
 * turn errors into a warning and an empty result, whereas copying and the plain GetFiles throw.
 */
#include "framework/settings/file_path_tools.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <unistd.h>
#include <algorithm>

#include <cerrno>
#include <filesystem>
#include <regex>

#include "engine/assets/assets.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "framework/settings/configuration_controller.h"

namespace velmora::FilePathTools {
namespace fs = std::filesystem;
namespace {

using Paths = std::vector<std::string>;

Paths List(const std::string& folder, fs::file_type type, SearchOption option) {
  Paths paths;
  for (auto entry = fs::recursive_directory_iterator(folder); entry != end(entry); ++entry) {
    // Has to be said anew for each entry, because it only stops the descent into the current one.
    if (option == SearchOption::TopDirectoryOnly) entry.disable_recursion_pending();
    if (entry->status().type() == type) paths.push_back(entry->path());
  }
  // The file system gives entries in no particular order; sorting makes results repeatable.
  std::ranges::sort(paths);
  return paths;
}

// A missing folder and a malformed expression both end here as a warning and an empty list, so
// callers cannot tell them from a search without matches.
Paths ListMatching(const std::string& folder, fs::file_type type, SearchOption option, const std::string& pattern,
                   Paths (*select)(const Paths&, const std::string&)) {
  try {
    return select(List(folder, type, option), pattern);
  } catch (const std::exception& error) {
    const char* what = type == fs::file_type::directory ? "directories" : "files";
    Log::Warning("Get {} failed from : {}\n{}", what, folder, error.what());
    return {};
  }
}

// The expression may match anywhere in the subject and ignores case, so a pattern for the whole
// name needs "^" and "$".
Paths Select(const Paths& entries, const std::string& pattern, bool byName) {
  const std::regex expression(pattern, std::regex::icase);
  Paths selected;
  for (const std::string& entry : entries) {
    std::string path = NormalizePath(entry);
    // Closing slashes are cut first, since the name of "maps/forest/" would otherwise be empty
    // instead of "forest".
    const std::string subject = byName ? GetFileName(path.substr(0, path.find_last_not_of('/') + 1)) : path;
    if (std::regex_search(subject, expression)) selected.push_back(std::move(path));
  }
  return selected;
}

// Not the standard library's copy, which reports a disk that fills up half-way as a general I/O error. The kernel
// copies where it can, so that a large bundle never passes through memory: within one file system by reference or
// block, and from one file system to another (the shipped content to the data folder, as a rule) by its page cache.
// Only where neither is offered do the bytes come up through a buffer.
std::error_code CopyBytes(const std::string& from, const std::string& to) {
  constexpr size_t kChunk = 1 << 20;
  const int source = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (source < 0) return {errno, std::generic_category()};
  // Truncation empties whatever file the name leads to. Were it a second name of the source, the
  // source would be lost, which is why Copy removes such a draft beforehand.
  const int target = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (target < 0) {
    // Kept before the close, which may overwrite errno.
    const int reason = errno;
    close(source);
    return {reason, std::generic_category()};
  }

  // The kernel declines a way of copying before it has copied anything: the next way starts at the same offsets.
  const auto declined = [](int reason) {
    return reason == EXDEV || reason == EINVAL || reason == ENOSYS || reason == EOPNOTSUPP;
  };
  // The ways are tried in this order and never go back; the one that works is used for the rest of
  // the file.
  enum class Way { Range, Send, Buffer } way = Way::Range;
  int error = 0;
  std::vector<char> buffer;
  for (;;) {
    if (way != Way::Buffer) {
      // The null offsets make both calls advance the descriptors' own positions, so each round
      // continues where the last ended. Note that the two calls take source and target in opposite
      // order.
      const ssize_t copied = way == Way::Range ? copy_file_range(source, nullptr, target, nullptr, kChunk, 0)
                                               : sendfile(target, source, nullptr, kChunk);
      if (copied > 0) continue;
      if (copied == 0) break;
      // Any other failure, such as a full disk, ends the copy with its own error code.
      if (!declined(errno)) {
        error = errno;
        break;
      }
      way = way == Way::Range ? Way::Send : Way::Buffer;
      if (way == Way::Buffer) buffer.resize(kChunk);
      continue;
    }
    const ssize_t read = ::read(source, buffer.data(), buffer.size());
    if (read <= 0) {
      error = read < 0 ? errno : 0;
      break;
    }
    ssize_t written = 0;
    // A write may take fewer bytes than asked. If 1,048,576 were read and 1,000,000 written, the
    // next round offers the remaining 48,576.
    while (written < read) {
      const ssize_t step = write(target, buffer.data() + written, read - written);
      if (step < 0) break;
      written += step;
    }
    if (written < read) {
      error = errno;
      break;
    }
  }
  close(source);
  // Closing may be the first to report a failed write. An earlier error takes precedence, as it is
  // the cause.
  if (close(target) != 0 && error == 0) error = errno;
  return {error, std::generic_category()};
}

}  // namespace

// Ends in a slash, so that the platform's name can be appended directly. The platform path itself
// has no closing slash.
std::string DownLoadPath() { return Files::DataFolder().string() + "/DownLoad/"; }
std::string PersistentDataPathPlatform() { return DownLoadPath().append(kTargetName); }
std::string PersistentDataPathPlatformForWWWLoad() { return "file:///" + PersistentDataPathPlatform(); }
std::string StreamingAssetsPathPlatform() { return Assets::ContentFolder() / "assetpack"; }
std::string StreamingAssetsPathPlatformForWWWLoad() { return StreamingAssetsPathPlatform(); }
std::string AssetBundleLoadPath() { return PersistentDataPathPlatformForWWWLoad(); }

std::string AssetBundleDownloadPath() {
  return ConfigurationController::Instance().ResServerURL() + std::string(kTargetName);
}

// The added slashes let one search find ".." at the start, in the middle and at the end, while
// "a..b" passes. An empty or absolute name yields "//" at the front and is refused. So are a null
// character, at which system calls would cut the name, and names of only dots and slashes, such as
// ".", which mean the folder itself.
bool IsSafeRelativePath(std::string_view name) {
  const std::string enclosed = '/' + NormalizePath(name) + '/';
  return !enclosed.starts_with("//") && enclosed.find("/../") == enclosed.npos && name.find('\0') == name.npos &&
         name.find_first_not_of("./\\") != name.npos;
}

std::string GetBundleLoadPath(std::string_view relativePath) {
  if (!IsSafeRelativePath(relativePath)) {
    throw std::invalid_argument(fmt::format("'{}' is no name within the download folder", relativePath));
  }
  return fmt::format("{}/{}", PersistentDataPathPlatform(), relativePath);
}

std::string ActivityFileName(std::string_view bundleName, std::string_view tag, std::string_view md5) {
  constexpr std::string_view kExtension = ".ab";
  // Slashes become underscores below, so a bundle name that already has one could not be turned
  // back and gives an empty result. "maps/forest.ab" with tag "7" and sum "c0de" becomes
  // "maps_forest_7_c0de.ab". Tag and sum must have no underscore either, or the split would go
  // wrong.
  if (!bundleName.ends_with(kExtension) || bundleName.find('_') != bundleName.npos) return {};
  std::string name(bundleName.substr(0, bundleName.size() - kExtension.size()));
  std::ranges::replace(name, '/', '_');
  return fmt::format("{}_{}_{}{}", name, tag, md5, kExtension);
}

// Reverses ActivityFileName: "maps_forest_7_c0de.ab" gives the bundle "maps/forest.ab", the tag
// "7" and the sum "c0de". A name that does not fit gives empty parts.
ActivityFileParts SplitActivityFileName(std::string_view fileName, bool anyExtension) {
  constexpr std::string_view kExtension = ".ab";
  constexpr std::string_view kMarkers[] = {".ab", ".dy"};
  // The dot and two more characters, as in ".ab".
  constexpr size_t kAnyExtension = 3;
  size_t extension = kExtension.size();
  if (anyExtension) {
    // The length is tested first, because the subtraction would wrap around for a shorter name.
    if (fileName.size() < kAnyExtension || fileName[fileName.size() - kAnyExtension] != '.') return {};
    extension = kAnyExtension;
  } else if (!fileName.ends_with(kExtension)) {
    return {};
  }
  std::vector<std::string> parts = Strings::Split(fileName.substr(0, fileName.size() - extension), '_');
  // At least one part of the bundle's name must remain besides tag and sum.
  if (parts.size() < 3) return {};
  std::string md5 = parts.back();
  std::string tag = parts[parts.size() - 2];
  parts.resize(parts.size() - 2);
  const std::string stem = Strings::Join(parts, "/");
  if (!IsSafeRelativePath(stem + std::string(kExtension))) return {};
  // The tag comes from the file name as well and ends up in the marker's path, so the complete
  // marker names are checked too.
  for (const std::string_view marker : kMarkers) {
    if (!IsSafeRelativePath(stem + std::string(marker) + '.' + tag)) return {};
  }
  // The bundle ends in ".ab" even if the file had another extension.
  return {stem + std::string(kExtension), std::move(tag), std::move(md5)};
}

std::string ActivityFileBundle(std::string_view fileName) { return SplitActivityFileName(fileName).bundle; }

std::string ActivityFileMarker(std::string_view fileName, std::string_view markerExtension, bool anyExtension) {
  const auto parts = SplitActivityFileName(fileName, anyExtension);
  // An empty bundle must stop here, as taking 3 from its length would wrap around. For
  // "maps_forest_7_c0de.ab" and ".dy" the result is "maps/forest.dy.7".
  if (parts.bundle.empty()) return {};
  return parts.bundle.substr(0, parts.bundle.size() - 3) + std::string(markerExtension) + '.' + parts.tag;
}

bool IsFileExists(std::string_view relativePath) {
  std::error_code ignored;
  // The name is tested first because GetBundleLoadPath throws on a bad one. Folders do not count,
  // and a failed lookup means false.
  return IsSafeRelativePath(relativePath) && fs::is_regular_file(GetBundleLoadPath(relativePath), ignored);
}

// Only the separators change; "." and ".." stay as they are.
std::string NormalizePath(std::string_view path) {
  std::string normal(path);
  std::ranges::replace(normal, '\\', '/');
  return normal;
}

std::string NormalizeDirectory(std::string_view path) {
  std::string normal = NormalizePath(path);
  // An empty path stays empty, since a lone slash would mean the root.
  if (!normal.empty() && !normal.ends_with('/')) normal += '/';
  return normal;
}

std::string GetDirectoryName(std::string_view path) {
  const size_t slash = path.rfind('/');
  // Without a slash the result is empty, not the whole text.
  return std::string(path.substr(0, slash == path.npos ? 0 : slash));
}

// Without a slash, adding 1 to npos wraps to 0 and the result is empty. GetFileName relies on the
// same to return the whole text.
std::string GetDirectoryPath(std::string_view path) { return std::string(path.substr(0, path.rfind('/') + 1)); }

std::string GetFileName(std::string_view path) { return std::string(path.substr(path.rfind('/') + 1)); }

std::string GetFileExtension(std::string_view name) {
  // Without a dot, rfind gives npos, and the minimum turns that into an empty result. Pass a bare
  // name: for "a.b/c" the result would be ".b/c".
  return std::string(name.substr(std::min(name.rfind('.'), name.size())));
}

std::string ReplaceFirst(std::string_view text, std::string_view old, std::string_view replacement) {
  const size_t start = text.find(old);
  if (start == text.npos) throw std::invalid_argument(fmt::format("'{}' does not occur in '{}'", old, text));
  return std::string(text).replace(start, old.size(), replacement);
}

// Throws, by way of ReplaceFirst, if the content folder does not occur in the path.
std::string GetRelativePath(std::string_view fullPath) {
  return ReplaceFirst(NormalizePath(fullPath), Assets::ContentFolder().string(), "Assets");
}

std::string GetAssetEditorPath(std::string_view path) { return fmt::format("Assets/Export/{}", path); }

void CreateFolder(const std::string& folder) { fs::create_directories(folder); }

void CreateFolderByFilePath(const std::string& filePath) { CreateDirectory(filePath); }

void CreateDirectory(const std::string& filePath) {
  if (const std::string folder = GetDirectoryName(filePath); !folder.empty()) CreateFolder(folder);
}

namespace {

void Copy(const std::string& from, const std::string& to, bool flush, bool mayShare) {
  CreateDirectory(to);
  // Being in the target's own folder, the draft can be renamed without crossing file systems.
  const std::string draft = to + ".copy";
  std::error_code error;
  // A shared copy cut short leaves its draft a second name for the source, which the bytes would be written into.
  if (fs::equivalent(from, draft, error)) fs::remove(draft, error);
  // The lookup may report an absent draft as an error. A successful link does not reset it, and it
  // would then pass for a failed copy.
  error.clear();
  // A link makes both names one file, without copying bytes. It fails if a draft is left over, and
  // CopyBytes then overwrites that.
  const bool linked = mayShare && Files::CopiesShared() && link(from.c_str(), draft.c_str()) == 0;
  if (!linked) error = CopyBytes(from, draft);
  // The contents must reach the disk before the rename, or a power cut could leave the final name
  // on an incomplete file. The folder is flushed afterwards to make the new name itself last.
  if (!error && flush) error = Files::Flush(draft);
  if (!error) fs::rename(draft, to, error);
  std::error_code ignored;
  // Renamed onto a name of the same file, as an export over its own earlier one is, the draft keeps its name.
  if (linked) fs::remove(draft, ignored);
  if (!error && flush) error = Files::Flush(fs::path(to).parent_path());
  if (!error) return;
  fs::remove(draft, ignored);
  throw fs::filesystem_error("cannot copy", from, to, error);
}

}  // namespace

void CopyFile(const std::string& from, const std::string& to, bool flush) { Copy(from, to, flush, false); }

// Source and target may end up as one file, so neither may be changed in place afterwards. Use
// CopyFile where a separate file is needed.
void CopyOrShareFile(const std::string& from, const std::string& to, bool flush) { Copy(from, to, flush, true); }

// Overwrites files directly, without drafts, and keeps files that exist only in the target.
void CopyDirectory(const std::string& source, const std::string& target) {
  fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// True means that no such folder remains, so a missing one counts as success. Without `recursive`
// only an empty folder can go; a full one gives a warning and false.
bool DeleteDirectory(const std::string& folder, bool recursive) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) return true;
  recursive ? fs::remove_all(folder, error) : fs::remove(folder, error);
  if (error) Log::Warning("Delete directory failed : {}\n{}", folder, error.message());
  return !error;
}

// Files of subfolders come before the folder's own, at every level.
Paths GetFiles(const std::string& folder) {
  Paths files;
  for (const std::string& subfolder : List(folder, fs::file_type::directory, SearchOption::TopDirectoryOnly)) {
    std::ranges::move(GetFiles(subfolder), std::back_inserter(files));
  }
  for (std::string& file : List(folder, fs::file_type::regular, SearchOption::TopDirectoryOnly)) {
    if (!file.ends_with(".meta")) files.push_back(std::move(file));
  }
  return files;
}

Paths GetFiles(const std::string& folder, const std::string& pattern, SearchOption option) {
  return ListMatching(folder, fs::file_type::regular, option, pattern, SelectEntries);
}

Paths GetDirectories(const std::string& folder, const std::string& pattern, SearchOption option) {
  return ListMatching(folder, fs::file_type::directory, option, pattern, SelectEntries);
}

// Compares the expression with whole paths, where GetDirectories compares it with the last name
// only.
Paths GetDirectoriesEx(const std::string& folder, const std::string& pattern, SearchOption option) {
  return ListMatching(folder, fs::file_type::directory, option, pattern, SelectEntriesEx);
}

Paths SelectEntries(const Paths& entries, const std::string& pattern) { return Select(entries, pattern, true); }

Paths SelectEntriesEx(const Paths& entries, const std::string& pattern) { return Select(entries, pattern, false); }

}  // namespace velmora::FilePathTools
