/*
 * Reads assets out of zip archives and shares each decoded object for as long as someone holds it.
 * Bundle::Open wraps the descriptor in a File, which gives libzip its bytes through a callback,
 * and the bundle and the origins of its assets share that File. Load looks among the objects still
 * alive, then reads the entry under the archive's lock, then decodes it outside the lock. The
 * table of loaded objects is not locked by Load, Decode or Keep, so these must not run at the same
 * time on one bundle.
 */
#include "engine/assets/bundle.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <ranges>
#include <stdexcept>

#include "engine/assets/assets.h"
#include "engine/core/frame_notes.h"

namespace velmora {
namespace {

// An entry's size is the file's own claim, and a download may lie.
constexpr uint64_t kLargestEntry = 256 << 20;

std::string decryptionKey;

}  // namespace

// The file stays open, so that what it held can be read again after a download replaced it or it was removed. Each
// archive read from it keeps a place of its own: reads at a place never move another reader's.
struct AssetOrigin::File {
  // The password is copied here, so a later SetDecryptionKey affects files opened after it, while
  // this one goes on reading with the key it started with.
  File(int descriptor, std::string bundle) : descriptor(descriptor), bundle(std::move(bundle)), key(decryptionKey) {}
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() { close(descriptor); }

  // Null when it is no archive.
  zip* OpenArchive() const {
    // Finds the size. Moving the descriptor's own offset does no harm, because the reads below
    // name their position.
    off_t end = lseek(descriptor, 0, SEEK_END);
    if (end < 0) return nullptr;
    zip_error_t error;
    zip_error_init(&error);
    auto reader = std::make_unique<Reader>(*this, static_cast<uint64_t>(end));
    // The source frees the reader once it has it.
    zip_source_t* source = zip_source_function_create(Answer, reader.get(), &error);
    if (source) reader.release();
    zip* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    // libzip takes over the source only when the open succeeds. On failure it is freed here, which
    // sends ZIP_SOURCE_FREE and so deletes the reader.
    if (source && !archive) zip_source_free(source);
    zip_error_fini(&error);
    if (archive && !key.empty()) zip_set_default_password(archive, key.c_str());
    return archive;
  }

  int descriptor;
  std::string bundle;
  std::string key;

 private:
  struct Reader {
    const File& file;
    uint64_t size;
    uint64_t at = 0;
    zip_error_t error{};
  };

  // libzip's callback for one archive; state is the Reader that OpenArchive made. Failures are
  // stored in the reader's error, which libzip fetches afterwards with ZIP_SOURCE_ERROR.
  static zip_int64_t Answer(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto& reader = *static_cast<Reader*>(state);
    switch (command) {
      case ZIP_SOURCE_OPEN: reader.at = 0; return 0;
      case ZIP_SOURCE_READ: {
        // The inner minimum keeps the subtraction from wrapping below zero. With size 100, at 90
        // and length 50 this asks for 10 bytes; at 100 or beyond it asks for 0, which tells libzip
        // that the data has ended.
        const size_t wanted =
            static_cast<size_t>(std::min<uint64_t>(length, reader.size - std::min(reader.at, reader.size)));
        // pread leaves the shared offset alone, so several archives can read through one
        // descriptor at once.
        const ssize_t read = pread(reader.file.descriptor, data, wanted, static_cast<off_t>(reader.at));
        if (read < 0) {
          zip_error_set(&reader.error, ZIP_ER_READ, errno);
          return -1;
        }
        reader.at += static_cast<uint64_t>(read);
        return read;
      }
      case ZIP_SOURCE_CLOSE: return 0;
      case ZIP_SOURCE_STAT: {
        auto* stat = static_cast<zip_stat_t*>(data);
        zip_stat_init(stat);
        stat->size = reader.size;
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_ERROR: return zip_error_to_data(&reader.error, data, length);
      case ZIP_SOURCE_FREE:
        zip_error_fini(&reader.error);
        delete &reader;
        return 0;
      case ZIP_SOURCE_SEEK: {
        const zip_int64_t to = zip_source_seek_compute_offset(reader.at, reader.size, data, length, &reader.error);
        if (to < 0) return -1;
        reader.at = static_cast<uint64_t>(to);
        return 0;
      }
      case ZIP_SOURCE_TELL: return static_cast<zip_int64_t>(reader.at);
      case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                              ZIP_SOURCE_SUPPORTS, -1);
      default: zip_error_set(&reader.error, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
  }
};

namespace {

// The entry's bytes, checked against the archive's checksum.
std::string ReadEntry(zip* archive, uint64_t index, const std::string& bundle) {
  zip_stat_t stat;
  const auto damaged = [&] {
    const char* name = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    return DamagedAsset(fmt::format("{} in {} is damaged", name ? name : "an entry", bundle));
  };
  // The size is tested before the buffer is allocated. The limit is 256 << 20, or 268435456 bytes,
  // and an entry of exactly that size still passes.
  if (zip_stat_index(archive, index, ZIP_FL_ENC_RAW, &stat) != 0 || stat.size > kLargestEntry) throw damaged();
  const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(archive, index, 0), zip_fclose);
  if (!file) throw damaged();
  std::string bytes(stat.size, '\0');
  // The checksum is compared only by a read that meets the end.
  char beyond = 0;
  // The second read must give 0: a negative result is a failed check, and 1 means that the entry
  // is longer than its directory says.
  if (zip_fread(file.get(), bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size) ||
      zip_fread(file.get(), &beyond, 1) != 0) {
    throw damaged();
  }
  return bytes;
}

}  // namespace

std::string AssetOrigin::Read() const {
  // Opens an archive of its own for each call and discards it afterwards, so it needs neither the
  // bundle nor its lock, and works after the bundle is closed.
  const std::unique_ptr<zip, decltype(&zip_discard)> archive(_file->OpenArchive(), zip_discard);
  if (!archive) throw DamagedAsset(fmt::format("{} no longer reads as an archive", _file->bundle));
  return ReadEntry(archive.get(), _entry, _file->bundle);
}

std::shared_ptr<Bundle> Bundle::Open(const std::filesystem::path& file, std::string name) {
  const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  // From here the File owns the descriptor, so returning null below closes it. The name is copied
  // because the bundle takes it later.
  auto opened = std::make_shared<const AssetOrigin::File>(descriptor, name);
  zip* archive = opened->OpenArchive();
  if (!archive) return nullptr;
  return std::shared_ptr<Bundle>(new Bundle(archive, std::move(opened), std::move(name)));
}

std::string Bundle::Inspect(const std::filesystem::path& file) {
  int error = 0;
  // ZIP_CHECKCONS adds libzip's consistency checks, which Open leaves out.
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
    // The kinds must be registered beforehand: "ui/close.picture" passes only once some kind has
    // the extension "picture". The dot is tested before substr uses its position.
    if (name.empty() || name.starts_with('/') || name.find("..") != name.npos || name.find('\\') != name.npos ||
        dot == name.npos || !AssetKinds::WithExtension(name.substr(dot + 1))) {
      return fmt::format("the entry '{}' names no asset", name);
    }
    if (stat.size > kLargestEntry) return fmt::format("the entry '{}' is too large", name);
  }
  return {};
}

void Bundle::SetDecryptionKey(std::string key) { decryptionKey = std::move(key); }

Bundle::Bundle(zip* archive, std::shared_ptr<const AssetOrigin::File> file, std::string name)
    : _archive(archive), _file(std::move(file)), _name(std::move(name)) {
  const auto count = static_cast<uint64_t>(zip_get_num_entries(archive, 0));
  for (uint64_t index = 0; index < count; ++index) {
    // Entries are filed under their lower-case key. If two names differ only in case, emplace
    // keeps the first.
    if (const char* entry = zip_get_name(archive, index, ZIP_FL_ENC_RAW)) _entries.emplace(Assets::Key(entry), index);
  }
}

Bundle::~Bundle() { Close(); }

// May be called again, as the destructor does, since the pointer is null by then. The lock makes
// it wait for a Read in progress. Clearing the table drops weak pointers only, so assets in use
// live on.
void Bundle::Close() {
  const std::scoped_lock lock(_archiveMutex);
  if (_archive) zip_discard(_archive);
  _archive = nullptr;
  _loaded.clear();
}

std::vector<std::string> Bundle::AssetNames() const {
  std::vector<std::string> names;
  // Gives the lower-case keys, not the author's spelling. Entries that differ only in extension
  // give the same name twice.
  for (const auto& [entry, index] : _entries) names.push_back(entry.substr(0, entry.rfind('.')));
  return names;
}

std::vector<std::string> Bundle::EntryNames() const {
  const auto names = std::views::keys(_entries);
  return {names.begin(), names.end()};
}

std::shared_ptr<void> Bundle::Load(std::type_index type, std::string_view name) {
  if (const auto loaded = _loaded.find({type, Assets::Key(name)}); loaded != _loaded.end()) {
    // An expired pointer means that the last holder let go, and the asset is then read anew.
    if (auto asset = loaded->second.lock()) return asset;
  }
  const AssetKind& kind = AssetKinds::Of(type);
  const FrameNotes::Span note("assets read from {}", _name);
  auto data = Read(kind, name);
  return data ? Decode(kind, std::move(*data)) : nullptr;
}

std::optional<AssetData> Bundle::Read(const AssetKind& kind, std::string_view name) {
  const std::scoped_lock lock(_archiveMutex);
  // For the kind "picture", the name "UI\Close" looks up "ui/close.picture".
  const auto entry = _entries.find(Assets::Key(name) + '.' + kind.extension);
  if (!_archive || entry == _entries.end()) return std::nullopt;
  const char* spelt = zip_get_name(_archive, entry->second, ZIP_FL_ENC_RAW);
  // Key replaces characters one for one, so the first name.size() bytes of the stored entry are
  // the asset's name as its author spelt it, without the extension.
  std::string asset(std::string_view(spelt ? spelt : "").substr(0, name.size()));
  auto origin = std::make_shared<const AssetOrigin>(_file, entry->second, asset);
  // The origin received its copy of the name above, before the name is moved out here.
  return AssetData{std::move(asset), ReadEntry(_archive, entry->second, _name), std::move(origin)};
}

uint64_t Bundle::UnpackedBytes(const AssetKind& kind, std::string_view name) {
  const std::scoped_lock lock(_archiveMutex);
  const auto entry = _entries.find(Assets::Key(name) + '.' + kind.extension);
  zip_stat_t stat;
  // The tests run in this order so that a closed archive or a missing entry is never handed to
  // libzip, and stat is read only once it is filled.
  if (!_archive || entry == _entries.end() || zip_stat_index(_archive, entry->second, ZIP_FL_ENC_RAW, &stat) != 0 ||
      !(stat.valid & ZIP_STAT_SIZE)) {
    return 0;
  }
  return stat.size;
}

std::shared_ptr<void> Bundle::Decode(const AssetKind& kind, AssetData data) {
  // Built before decode takes the data, and equal to the key that Load looks under.
  const std::pair key(kind.type, Assets::Key(data.name));
  // Looked up again, because the asset may have been decoded since its bytes were read. If decode
  // throws, an empty entry stays behind and the next Load simply tries again.
  auto asset = _loaded[key].lock();
  if (!asset) asset = kind.decode(std::move(data));
  _loaded[key] = asset;
  return asset;
}

std::shared_ptr<void> Bundle::Keep(const AssetKind& kind, std::string_view name, std::shared_ptr<void> decoded) {
  std::weak_ptr<void>& held = _loaded[{kind.type, Assets::Key(name)}];
  // When two loads decoded the same asset, the one kept first wins and the later copy is dropped,
  // so all holders share one object.
  if (auto asset = held.lock()) return asset;
  held = decoded;
  return decoded;
}

}  // namespace velmora
