/*
 * Gathers the source files of a folder, hands them out to the steps, runs the steps' jobs in
 * parallel through a cache, and keeps the resulting assets with the names that content uses for
 * them. Files leave through Take, come back as assets through Run and Add, and are then found by
 * path or, with Resolve, by a short name. Only the lists of errors and warnings are locked: files,
 * assets and names belong to one thread, so results are added after Run has returned.
 */
#include "pack/packer.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "engine/assets/assets.h"
#include "pack/job_cache.h"

namespace velmora::pack {
namespace fs = std::filesystem;
namespace {

// The first folder under the root is the feature, "builtin" next to it sets the flag, and the rest
// is the folder. So shop/builtin/icons/a.png has the feature shop and the folder icons, while
// shop/a.png has no folder left and takes "shop" for it. The extension keeps its dot here, unlike
// an Asset's.
SourceFile ReadSource(const fs::path& root, const fs::path& path) {
  SourceFile file{.path = path, .name = path.stem(), .extension = path.extension(), .text = ReadFile(path)};
  fs::path folder;
  for (const fs::path& part : path.parent_path().lexically_relative(root)) {
    if (file.feature.empty()) {
      file.feature = part;
    } else if (folder.empty() && part == "builtin") {
      file.builtin = true;
    } else {
      folder /= part;
    }
  }
  file.folder = folder.empty() ? file.feature : folder.string();
  return file;
}

// The leading slash keeps a built-in asset from clashing with another of the same path and
// extension.
std::string AssetKey(std::string_view path, std::string_view extension, bool builtin) {
  return fmt::format("{}{}.{}", builtin ? "/" : "", Assets::Key(path), extension);
}

}  // namespace

Packer::Packer(Options options) : _options(std::move(options)) {
  // A directory is walked in no fixed order. Sorting the paths keeps the order of files, and so
  // which of two clashing assets wins, the same from run to run.
  std::set<fs::path> paths;
  if (fs::exists(_options.source)) {
    for (auto entry = fs::recursive_directory_iterator(_options.source); entry != end(entry); ++entry) {
      const bool hidden = entry->path().filename().string().starts_with('.');
      // Depth 0 is the source folder itself, where a file would have no feature.
      if (entry->is_regular_file() && entry.depth() > 0 && !hidden) paths.insert(entry->path());
    }
  }
  // A deque does not move its elements when it grows at the end, so these pointers stay good.
  for (const fs::path& path : paths) _untaken.push_back(&_files.emplace_back(ReadSource(_options.source, path)));
  std::ranges::stable_partition(_untaken, [](const SourceFile* file) { return file->feature == kKit; });
}

std::vector<const SourceFile*> Packer::Take(std::string_view extension) {
  return Take([&](const SourceFile& file) { return file.extension == extension; });
}

std::vector<const SourceFile*> Packer::Take(const std::function<bool(const SourceFile&)>& wanted) {
  // The files wanted go to the back and are cut off there; both halves keep their order.
  const auto rest = std::ranges::stable_partition(_untaken, [&](const SourceFile* file) { return !wanted(*file); });
  std::vector<const SourceFile*> taken(rest.begin(), rest.end());
  _untaken.erase(rest.begin(), rest.end());
  return taken;
}

void Packer::Convert(std::string_view extension, int version,
                     const std::function<AssetList(const SourceFile&)>& convert) {
  std::vector<Job> jobs;
  for (const SourceFile* file : Take(extension)) {
    // The job holds `convert` by reference, which is sound because Run finishes before Convert
    // returns.
    jobs.push_back({file, fmt::format("{} {} {}\n{}", extension, version, file->AssetPath(), file->text),
                    [&convert, file](Facts&) { return convert(*file); }});
  }
  for (AssetList& assets : Run(jobs)) {
    for (Asset& asset : assets) Add(std::move(asset));
  }
}

std::vector<AssetList> Packer::Run(const std::vector<Job>& jobs) {
  std::vector<AssetList> results(jobs.size());
  // Each job writes only its own slot, so the results need no lock and keep the order of the jobs.
  // A failed job leaves its slot empty.
  InParallel(jobs.size(), [&](size_t i) { Try(jobs[i].origin, [&] { results[i] = RunJob(jobs[i]); }); });
  return results;
}

AssetList Packer::RunJob(const Job& job) {
  const JobCache cache(_options.cache);
  std::optional<AssetList> assets = cache.Find(job);
  if (!assets) {
    Facts facts;
    assets = job.make(facts);
    cache.Store(job, facts, *assets);
  }
  // The origin points into this run's files, so it is set anew on cached and fresh results alike.
  for (Asset& asset : *assets) asset.origin = job.origin;
  return std::move(*assets);
}

void Packer::Add(Asset asset) {
  if (asset.origin && asset.origin->builtin) asset.builtin = true;
  // An asset whose bytes have gone to the cache must bring its digest: one made here would be that
  // of empty bytes, and Bytes would then return nothing.
  if (asset.digest.empty()) asset.digest = Digest(asset.bytes);
  if (asset.path.find('/') == std::string::npos)
    return Error({asset.origin}, fmt::format("the path '{}' has no folder", asset.path));

  // The first asset under a key stays. A later one is reported and gets no names.
  const auto [place, isNew] = _assets.try_emplace(AssetKey(asset.path, asset.extension, asset.builtin), asset);
  if (!isNew) {
    const std::string other = Where{place->second.origin}.ToString();
    return Error({asset.origin}, fmt::format("{} is also made by {}", asset.path, other));
  }
  // Layouts are named before they are made, since they may refer to one another.
  if (asset.extension != "layout") AddNames(asset);
}

void Packer::AddNames(const Asset& asset) {
  const Named named{asset.origin ? asset.origin->feature : "", (asset.builtin ? "/" : "") + asset.path,
                    asset.builtin ? "" : BundleOf(asset.path), asset.note};
  AddName(asset.extension, named.reference, named);
  AddName(asset.extension, asset.path.substr(asset.path.rfind('/') + 1), named);
}

const Asset* Packer::FindAsset(std::string_view path, std::string_view extension, bool builtin) const {
  const auto asset = _assets.find(AssetKey(path, extension, builtin));
  return asset == _assets.end() ? nullptr : &asset->second;
}

std::string Packer::Bytes(const Asset& asset) const {
  // Empty bytes are either the real content or a sign that it lies in the cache; the digest tells
  // which.
  if (!asset.bytes.empty() || asset.digest == Digest("")) return asset.bytes;
  return JobCache(_options.cache).Bytes(asset.digest);
}

void Packer::AddName(std::string_view extension, std::string_view name, Named named) {
  _names[AssetKey(name, extension, false)].push_back(std::move(named));
}

const Named& Packer::Resolve(std::string_view extension, std::string_view name, std::string_view feature) const {
  const auto found = _names.find(AssetKey(name, extension, false));
  if (found == _names.end()) throw std::runtime_error(fmt::format("there is no {} named '{}'", extension, name));

  const std::vector<Named>& candidates = found->second;
  // With "star" in shop and in lobby, shop gets its own, and a third feature gets an error unless
  // the kit has one too. The reference points into a vector, so a later AddName may make it stale.
  for (const std::string_view home : {feature, kKit}) {
    const auto named = std::ranges::find(candidates, home, &Named::feature);
    if (named != candidates.end()) return *named;
  }
  if (candidates.size() == 1) return candidates.front();
  throw std::runtime_error(
      fmt::format("'{}' may mean {} or {}: say which", name, candidates[0].reference, candidates[1].reference));
}

void Packer::Error(const Where& where, std::string_view message) {
  const std::scoped_lock lock(_errorsMutex);
  // The set drops a message that is reported twice.
  _errors.insert(ContentError(where, message).what());
}

void Packer::Warn(const Where& where, std::string_view message) {
  const std::scoped_lock lock(_errorsMutex);
  _warnings.push_back(fmt::format("{}: warning: {}", where.ToString(), message));
}

bool Packer::Try(const SourceFile* origin, const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (const ContentError& error) {
    const std::scoped_lock lock(_errorsMutex);
    _errors.insert(error.what());
  } catch (const std::exception& error) {
    // Error takes the lock itself, so it must not be held here: the mutex is not recursive.
    Error({origin}, error.what());
  }
  return false;
}

std::string BundleOf(std::string_view assetPath) {
  return Assets::Key(assetPath.substr(0, assetPath.rfind('/'))) + ".ab";
}

void InParallel(size_t count, const std::function<void(size_t)>& work) {
  std::atomic<size_t> next = 0;
  // The count of hardware threads may be 0 when unknown, hence at least one. The threads join when
  // this vector goes, before `next`, which they share.
  std::vector<std::jthread> workers(std::min<size_t>(count, std::max(1u, std::thread::hardware_concurrency())));
  for (std::jthread& worker : workers) {
    worker = std::jthread([&] {
      // An exception that left `work` would end the program, so callers must catch it inside, as
      // Run does with Try.
      for (size_t i = next++; i < count; i = next++) work(i);
    });
  }
}

}  // namespace velmora::pack
