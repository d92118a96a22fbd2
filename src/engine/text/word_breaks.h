#pragma once

#include <cstdint>
#include <string_view>

namespace velmora {

// How well a line ends before a character, from best to worst. A line ends at the best break whose part, up to the
// next break as good, a line can hold.
enum class BreakKind : uint8_t {
  kBetweenPhrases,
  kBetweenWords,
  kInWord,
  kInKatakanaWord,
};
inline constexpr int kBreakKinds = 4;

// Of a break allowed before `codes[i]`. Japanese is written without spaces, so its words and phrases are told from
// its scripts: a phrase ends before kanji or katakana that follow kana, and after punctuation or the particle を.
BreakKind BreakKindBefore(std::u32string_view codes, size_t i, bool japanese);

}  // namespace velmora
