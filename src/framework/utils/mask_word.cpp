#include "framework/utils/mask_word.h"

#include <map>

#include "engine/core/utf8.h"

namespace velmora::MaskWord {
namespace {

// True for a listed word and false for a mere beginning of one, so that a search knows when to give up.
std::map<std::u32string, bool, std::less<>> wordDict;

// One character for each, so that positions hold for the original too.
std::u32string Lowered(std::string_view text) {
  std::u32string characters = Utf8::Decode(text);
  for (char32_t& character : characters) character = Utf8::Decode(Utf8::ToLower(Utf8::Encode({&character, 1}))).front();
  return characters;
}

// The length of the longest listed word that the text begins with, or 0.
size_t WordLength(std::u32string_view text) {
  size_t longest = 0;
  for (size_t length = 1; length <= text.size(); ++length) {
    const auto found = wordDict.find(text.substr(0, length));
    if (found == wordDict.end()) break;
    if (found->second) longest = length;
  }
  return longest;
}

}  // namespace

void SetWord(std::string_view word) {
  const std::u32string lowered = Lowered(word);
  for (size_t length = 1; length < lowered.size(); ++length) wordDict.try_emplace(lowered.substr(0, length), false);
  wordDict[lowered] = true;
}

void SetWords(const std::vector<std::string>& words) {
  for (const std::string& word : words) SetWord(word);
}

bool Check(std::string_view text) {
  const std::u32string lowered = Lowered(text);
  for (std::u32string_view rest = lowered; !rest.empty(); rest.remove_prefix(1)) {
    if (WordLength(rest) > 0) return false;
  }
  return true;
}

std::string Format(std::string_view text, char32_t mask) {
  const std::u32string lowered = Lowered(text);
  std::u32string masked = Utf8::Decode(text);
  for (size_t start = 0; start < lowered.size();) {
    const size_t length = WordLength(std::u32string_view(lowered).substr(start));
    masked.replace(start, length, length, mask);
    start += std::max<size_t>(length, 1);
  }
  return Utf8::Encode(masked);
}

}  // namespace velmora::MaskWord
