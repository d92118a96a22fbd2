#include "engine/assets/bundle.h"

#include <fmt/format.h>
#include <zip.h>

#include <ranges>
#include <stdexcept>

#include "engine/assets/assets.h"
#include "engine/scene/frame_notes.h"

namespace velmora {
namespace {

// An entry's size is the file's own claim, and a download may lie.
constexpr uint64_t kLargestEntry = 256 << 20;

std::string decryptionKey;

}  // namespace

std::shared_ptr<Bundle> Bundle::Open(const std::filesystem::path& file, std::string name) {
  zip* archive = zip_open(file.c_str(), ZIP_RDONLY, nullptr);
  if (!archive) return nullptr;
  if (!decryptionKey.empty()) zip_set_default_password(archive, decryptionKey.c_str());
  return std::shared_ptr<Bundle>(new Bundle(archive, std::move(name)));
}

std::string Bundle::Inspect(const std::filesystem::path& file) {
  int error = 0;
  const std::unique_ptr<zip, decltype(&zip_discard)> archive(zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error),
                                                             zip_discard);
  if (!archive) {
    zip_error_t reason;
    zip_error_init_with_code(&reason, error);
    std::string text = fmt::format("it is no whole archive ({})", zip_error_strerror(&reason));
    zip_error_fini(&reason);
    return text;
  }
  const auto count = static_cast<uint64_t>(zip_get_num_entries(archive.get(), 0));
  for (uint64_t index = 0; index < count; ++index) {
    zip_stat_t stat;
    if (zip_stat_index(archive.get(), index, ZIP_FL_ENC_RAW, &stat) != 0) return "an entry cannot be read";
    const std::string_view name = stat.name;
    const size_t dot = name.rfind('.');
    if (name.empty() || name.starts_with('/') || name.find("..") != name.npos || name.find('\\') != name.npos ||
        dot == name.npos || !AssetKinds::WithExtension(name.substr(dot + 1))) {
      return fmt::format("the entry '{}' names no asset", name);
    }
    if (stat.size > kLargestEntry) return fmt::format("the entry '{}' is too large", name);
  }
  return {};
}

void Bundle::SetDecryptionKey(std::string key) { decryptionKey = std::move(key); }

Bundle::Bundle(zip* archive, std::string name) : _archive(archive), _name(std::move(name)) {
  const auto count = static_cast<uint64_t>(zip_get_num_entries(archive, 0));
  for (uint64_t index = 0; index < count; ++index) {
    if (const char* entry = zip_get_name(archive, index, ZIP_FL_ENC_RAW)) _entries.emplace(Assets::Key(entry), index);
  }
}

Bundle::~Bundle() { Close(); }

void Bundle::Close() {
  const std::scoped_lock lock(_archiveMutex);
  if (_archive) zip_discard(_archive);
  _archive = nullptr;
  _loaded.clear();
}

std::vector<std::string> Bundle::AssetNames() const {
  std::vector<std::string> names;
  for (const auto& [entry, index] : _entries) names.push_back(entry.substr(0, entry.rfind('.')));
  return names;
}

std::vector<std::string> Bundle::EntryNames() const {
  const auto names = std::views::keys(_entries);
  return {names.begin(), names.end()};
}

std::shared_ptr<void> Bundle::Load(std::type_index type, std::string_view name) {
  if (const auto loaded = _loaded.find({type, Assets::Key(name)}); loaded != _loaded.end()) {
    if (auto asset = loaded->second.lock()) return asset;
  }
  const AssetKind& kind = AssetKinds::Of(type);
  const FrameNotes::Span note("assets read from {}", _name);
  auto data = Read(kind, name);
  return data ? Decode(kind, std::move(*data)) : nullptr;
}

std::optional<AssetData> Bundle::Read(const AssetKind& kind, std::string_view name) {
  const std::scoped_lock lock(_archiveMutex);
  const auto entry = _entries.find(Assets::Key(name) + '.' + kind.extension);
  if (!_archive || entry == _entries.end()) return std::nullopt;

  const auto damaged = [&] { return DamagedAsset(fmt::format("{} in {} is damaged", entry->first, _name)); };
  zip_stat_t stat;
  if (zip_stat_index(_archive, entry->second, ZIP_FL_ENC_RAW, &stat) != 0 || stat.size > kLargestEntry) throw damaged();
  const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(_archive, entry->second, 0),
                                                                zip_fclose);
  if (!file) throw damaged();

  AssetData data{std::string(std::string_view(stat.name).substr(0, name.size())), std::string(stat.size, '\0')};
  // The checksum is compared only by a read that meets the end.
  char beyond = 0;
  if (zip_fread(file.get(), data.bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size) ||
      zip_fread(file.get(), &beyond, 1) != 0) {
    throw damaged();
  }
  return data;
}

std::shared_ptr<void> Bundle::Decode(const AssetKind& kind, AssetData data) {
  const std::pair key(kind.type, Assets::Key(data.name));
  auto asset = _loaded[key].lock();
  if (!asset) asset = kind.decode(std::move(data));
  _loaded[key] = asset;
  return asset;
}

std::shared_ptr<void> Bundle::Keep(const AssetKind& kind, std::string_view name, std::shared_ptr<void> decoded) {
  std::weak_ptr<void>& held = _loaded[{kind.type, Assets::Key(name)}];
  if (auto asset = held.lock()) return asset;
  held = decoded;
  return decoded;
}

}  // namespace velmora
