/*
 * Cuts content text into lines, words, cells and numbers, and reads, writes and digests whole
 * files. Lines and Words return views, not copies, so the text behind them must outlive the
 * result. A Line carries its Where, which a caller can hand on to ParseNumbers or ContentError to
 * get the file and line into the message.
 */
#include "pack/source.h"

#include <fmt/format.h>
#include <unistd.h>

#include <charconv>
#include <fstream>

#include "framework/crypto/hashes.h"

namespace velmora::pack {
namespace {

constexpr std::string_view kBlanks = " \t\r\n";

}  // namespace

std::string Where::ToString() const { return file ? fmt::format("{}:{}", file->path.string(), line) : "content"; }

ContentError::ContentError(const Where& where, std::string_view message)
    : std::runtime_error(fmt::format("{}: {}", where.ToString(), message)) {}

std::vector<Line> Lines(const SourceFile& file) {
  std::vector<Line> lines;
  const std::string_view text = file.text;
  int number = 1;
  // The number also rises for lines that are skipped, so it matches the line in the file itself. A
  // last line without a line break ends at text.size().
  for (size_t start = 0; start < text.size(); ++number) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = Trim(text.substr(start, end - start));
    if (!line.empty() && !line.starts_with('#')) lines.push_back({line, {&file, number}});
    start = end + 1;
  }
  return lines;
}

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  for (size_t start = text.find_first_not_of(kBlanks); start != text.npos;) {
    const size_t end = text.find_first_of(kBlanks, start);
    // After the last word end may be npos: substr then cuts at the end of the text, and the next
    // search gives npos, which ends the loop.
    words.push_back(text.substr(start, end - start));
    start = text.find_first_not_of(kBlanks, end);
  }
  return words;
}

std::vector<std::string> Cells(std::string_view text, char separator, bool trimmed) {
  std::vector<std::string> cells(1);
  for (const char character : text) {
    if (character != separator) {
      cells.back() += character;
    } else if (cells.back().ends_with('\\')) {
      // The separator overwrites the backslash, so with a comma "a\,b,c" gives "a,b" and "c".
      // Empty text gives one empty cell.
      cells.back().back() = separator;
    } else {
      cells.emplace_back();
    }
  }
  if (!trimmed) return cells;
  for (std::string& cell : cells) cell = std::string(Trim(cell));
  return cells;
}

std::vector<float> ParseNumbers(std::string_view text, const Where& where) {
  std::vector<float> numbers;
  for (const std::string_view word : Words(text)) {
    const auto [end, error] = std::from_chars(word.begin(), word.end(), numbers.emplace_back());
    // The whole word has to be used up: "1.5x" stops at the x and is refused.
    if (error != std::errc() || end != word.end()) throw ContentError(where, fmt::format("'{}' is not a number", word));
  }
  return numbers;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::string bytes(std::filesystem::file_size(path), '\0');
  if (!std::ifstream(path, std::ios::binary).read(bytes.data(), std::ssize(bytes))) {
    throw std::runtime_error(fmt::format("cannot read {}", path.string()));
  }
  return bytes;
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  // Packers of several checkouts share the cache, and each has several threads.
  const std::string draft = fmt::format("{}.{}.new", path.string(), gettid());
  // The flush brings a write error to light before the rename, so a failed draft does not replace
  // the file.
  if (!std::ofstream(draft, std::ios::binary).write(bytes.data(), std::ssize(bytes)).flush()) {
    throw std::runtime_error(fmt::format("cannot write {}", path.string()));
  }
  std::filesystem::rename(draft, path);
}

std::string Digest(std::string_view bytes) { return Md5::HashEx(bytes); }

}  // namespace velmora::pack
