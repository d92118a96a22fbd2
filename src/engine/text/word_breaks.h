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
  // Inside the ending that inflects a word or makes it polite: もらえ|ます, not もらえま|す.
  kInEnding,
  kInKatakanaWord,
};
inline constexpr int kBreakKinds = 5;

// Of a break allowed before `codes[i]`. Japanese is written without spaces, so its words and phrases are told from
// its scripts: a phrase ends before kanji or katakana that follow kana, and after punctuation or the particle を.
BreakKind BreakKindBefore(std::u32string_view codes, size_t i, bool japanese);

// Whether `codes[i]` is a particle that follows a word in other letters than hiragana, as in アカウントが or
// Facebookで, which reads badly at the start of a line; the で of ログインできる and ゲームでした is none.
bool IsParticleAfterWord(std::u32string_view codes, size_t i);

}  // namespace velmora
