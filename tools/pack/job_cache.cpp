/*
 * Keeps job results on disk in two folders: for each job key a list with the facts it rested on,
 * and the assets' bytes under their digests. Find asks the recorded questions again and gives the
 * list back only when the answers are unchanged. Store writes what Find reads, so both must keep
 * to the same order of fields.
 */
#include "pack/job_cache.h"

#include <sys/stat.h>

#include <ctime>

#include "engine/assets/bytes.h"

namespace velmora::pack {

std::optional<AssetList> JobCache::Find(const Job& job) const {
  const auto file = ResultFile(job);
  if (!std::filesystem::exists(file)) return std::nullopt;
  const std::string bytes = ReadFile(file);
  ByteReader reader(bytes);

  for (uint32_t facts = reader.Count(); facts > 0; --facts) {
    const std::string question(reader.Text());
    // The recorded answer is read right after its question. One that differs now makes the whole
    // result stale, so the job has to run again.
    if (job.answer(question) != reader.Text()) return std::nullopt;
  }
  AssetList assets(reader.Count());
  for (Asset& asset : assets) {
    for (std::string* text : {&asset.path, &asset.extension, &asset.note, &asset.digest}) *text = reader.Text();
    for (uint32_t count = reader.Count(); count > 0; --count) asset.dependencies.emplace(reader.Text());
    // Prune may delete bytes and keep their list, so a list that has lost one of its byte files
    // counts as not found.
    if (!std::filesystem::exists(BytesFile(asset.digest))) return std::nullopt;
  }
  return assets;
}

void JobCache::Store(const Job& job, const Facts& facts, AssetList& assets) const {
  ByteWriter writer;
  writer.Count(facts.size());
  for (const auto& [question, answer] : facts) {
    writer.Text(question);
    writer.Text(answer);
  }
  writer.Count(assets.size());
  for (Asset& asset : assets) {
    asset.digest = Digest(asset.bytes);
    const std::string bytes = std::exchange(asset.bytes, {});
    // Equal bytes share one file, so a digest that is already on disk is not written again.
    if (!std::filesystem::exists(BytesFile(asset.digest))) WriteFile(BytesFile(asset.digest), bytes);

    for (const std::string* text : {&asset.path, &asset.extension, &asset.note, &asset.digest}) writer.Text(*text);
    writer.Count(asset.dependencies.size());
    for (const std::string& dependency : asset.dependencies) writer.Text(dependency);
  }
  // Written last, so that a new list does not point to bytes still to be stored.
  WriteFile(ResultFile(job), writer.Take());
}

std::string JobCache::Bytes(const std::string& digest) const { return ReadFile(BytesFile(digest)); }

void JobCache::Prune() const {
  constexpr time_t kKeptSeconds = 14 * 24 * 60 * 60;
  const time_t oldest = std::time(nullptr) - kKeptSeconds;
  std::error_code ignored;
  for (const char* part : {"jobs", "bytes"}) {
    for (const auto& entry : std::filesystem::directory_iterator(_folder / part, ignored)) {
      struct stat status;
      if (stat(entry.path().c_str(), &status) == 0 && status.st_atime < oldest) std::filesystem::remove(entry, ignored);
    }
  }
}

std::filesystem::path JobCache::ResultFile(const Job& job) const { return _folder / "jobs" / Digest(job.key); }

std::filesystem::path JobCache::BytesFile(const std::string& digest) const { return _folder / "bytes" / digest; }

}  // namespace velmora::pack
