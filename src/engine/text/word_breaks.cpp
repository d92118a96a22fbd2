#include "engine/text/word_breaks.h"

#include <glib.h>

#include <algorithm>
#include <initializer_list>

namespace velmora {
namespace {

enum class Script { kHiragana, kKatakana, kKanji, kLetter, kOther };

// With the long-vowel mark and the small letters, but not the middle dot that stands between two words.
bool IsKatakana(char32_t code) {
  return (code >= 0x30A1 && code <= 0x30FF && code != 0x30FB) || (code >= 0x31F0 && code <= 0x31FF) ||
         (code >= 0xFF66 && code <= 0xFF9F);
}

Script ScriptOf(char32_t code) {
  if ((code >= 0x3041 && code <= 0x3096) || (code >= 0x309D && code <= 0x309F)) return Script::kHiragana;
  if (IsKatakana(code)) return Script::kKatakana;
  // With the repeat mark 々 and the closing mark 〆.
  if ((code >= 0x3400 && code <= 0x4DBF) || (code >= 0x4E00 && code <= 0x9FFF) || (code >= 0xF900 && code <= 0xFAFF) ||
      (code >= 0x20000 && code <= 0x3FFFF) || code == 0x3005 || code == 0x3006)
    return Script::kKanji;
  return g_unichar_isalnum(code) ? Script::kLetter : Script::kOther;
}

bool IsWordWritten(char32_t code) {
  const Script script = ScriptOf(code);
  return script == Script::kKanji || script == Script::kKatakana;
}

bool IsOneOf(char32_t code, std::u32string_view codes) { return codes.find(code) != std::u32string_view::npos; }

// The letters that may follow a particle's letter when it is no particle but the end of a word written in kanji:
// 上がる, 広がって, 転がす; できる, です, でした, 撫でる; 勝とう, 落とす; 進もう.
bool EndsAWord(char32_t particle, char32_t next) {
  switch (particle) {
    case U'が': return IsOneOf(next, U"らりるれろっす");
    case U'で': return IsOneOf(next, U"きすしるれろて");
    case U'と': return IsOneOf(next, U"うす");
    case U'も': return next == U'う';
    default: return false;
  }
}

// Between two hiragana, where a particle that follows a word in kanji or katakana ends, as in 報酬が|もらえます or
// 画面では|すぐに. Without a dictionary this is a guess, so such a break is preferred only to one inside a word.
bool EndsAParticle(std::u32string_view codes, size_t i) {
  const char32_t particle = codes[i - 1], next = codes[i];
  // では and には stay together (は marks the topic), but 最低にもどる is に and a verb.
  const auto takesTopic = [](char32_t code) { return IsOneOf(code, U"でにとへ"); };
  if (i >= 2 && IsWordWritten(codes[i - 2]) && IsOneOf(particle, U"はがにでともへの"))
    return !(takesTopic(particle) && next == U'は') && !EndsAWord(particle, next);
  return i >= 3 && IsWordWritten(codes[i - 3]) && takesTopic(codes[i - 2]) && particle == U'は';
}

// Kana that lead a word in kanji belong with it: the polite お and ご (お世話, ご注意), and もう (もう一度). The length
// of the one that starts at `i`, or 0.
size_t LeadAt(std::u32string_view codes, size_t i) {
  for (const std::u32string_view lead : {U"お", U"ご", U"もう"}) {
    const size_t end = i + lead.size();
    if (codes.substr(i).starts_with(lead) && end < codes.size() && ScriptOf(codes[end]) == Script::kKanji)
      return end - i;
  }
  return 0;
}

bool EndsALead(std::u32string_view codes, size_t i) {
  for (const size_t length : {1u, 2u}) {
    if (i >= length && LeadAt(codes, i - length) == length) return true;
  }
  return false;
}

// One kana between two kanji that is no particle, nor the な of 特別な報酬, joins the two stems of a verb: 受け取る,
// 取り戻す.
bool EndsAStem(std::u32string_view codes, size_t i) {
  return i >= 2 && ScriptOf(codes[i - 2]) == Script::kKanji && ScriptOf(codes[i]) == Script::kKanji &&
         !IsOneOf(codes[i - 1], U"をはがにでともへのやな");
}

// The endings of a verb and its polite forms, and the polite words that follow one, are kept whole.
constexpr std::u32string_view kEndings[] = {U"ございます", U"ください", U"ませんでした", U"ましょう", U"ました",
                                            U"ません",     U"ます",     U"でしょう",     U"でした",   U"です"};

bool InEnding(std::u32string_view codes, size_t i) {
  for (const std::u32string_view ending : kEndings) {
    for (size_t start = i >= ending.size() ? i - ending.size() + 1 : 0; start < i; ++start) {
      if (codes.substr(start, ending.size()) == ending) return true;
    }
  }
  return false;
}

bool StartsWithOneOf(std::u32string_view codes, std::initializer_list<std::u32string_view> words) {
  return std::ranges::any_of(words, [&](std::u32string_view word) { return codes.starts_with(word); });
}

// ありがとう starts a phrase of its own. After the て or で that joins a verb to the next, a verb that helps it starts
// a word: 見つけて|もらう, 入って|みよう, 消して|くれる; but している is one word. The で of できる, です and でした
// joins nothing.
BreakKind HiraganaBreakBefore(std::u32string_view codes, size_t i) {
  const std::u32string_view rest = codes.substr(i);
  if (rest.starts_with(U"ありがとう")) return BreakKind::kBetweenPhrases;
  const bool joinsVerbs = i >= 2 && (codes[i - 1] == U'て' || codes[i - 1] == U'で') &&
                          (ScriptOf(codes[i - 2]) == Script::kHiragana || ScriptOf(codes[i - 2]) == Script::kKanji);
  if (joinsVerbs && StartsWithOneOf(rest, {U"くれ", U"くる", U"もら", U"いただ", U"みよ", U"みて", U"みる", U"みま",
                                           U"おく", U"おこ", U"おき", U"あげ", U"ほし"}))
    return BreakKind::kBetweenWords;
  return InEnding(codes, i) ? BreakKind::kInEnding : BreakKind::kInWord;
}

}  // namespace

BreakKind BreakKindBefore(std::u32string_view codes, size_t i, bool japanese) {
  if (i == 0 || i >= codes.size()) return BreakKind::kBetweenPhrases;
  const Script before = ScriptOf(codes[i - 1]), after = ScriptOf(codes[i]);
  // A run of katakana is one word to a Japanese reader, and usually a borrowed one.
  if (before == Script::kKatakana && after == Script::kKatakana) return BreakKind::kInKatakanaWord;
  if (!japanese || before == Script::kOther || after == Script::kOther || codes[i - 1] == U'を')
    return BreakKind::kBetweenPhrases;
  // A number and its counter: 3位, 2枠, 1マス.
  if (g_unichar_isdigit(codes[i - 1]) && after != Script::kLetter) return BreakKind::kInWord;
  if (before == Script::kHiragana) {
    if (after == Script::kKanji || after == Script::kKatakana) {
      return EndsALead(codes, i) || EndsAStem(codes, i) ? BreakKind::kInWord : BreakKind::kBetweenPhrases;
    }
    if (after != Script::kHiragana) return BreakKind::kBetweenWords;
    if (LeadAt(codes, i) > 0) return BreakKind::kBetweenPhrases;
    return EndsAParticle(codes, i) ? BreakKind::kBetweenWords : HiraganaBreakBefore(codes, i);
  }
  // Kanji are followed by the kana that end their word (集める) as often as by a particle, and two kanji make a word;
  // but the polite お or ご starts another: 一度|お試し.
  if (before == Script::kKanji && after == Script::kHiragana && LeadAt(codes, i) > 0) return BreakKind::kBetweenWords;
  if (before == Script::kKanji && (after == Script::kKanji || after == Script::kHiragana)) return BreakKind::kInWord;
  // A katakana word and the particle or verb after it, two words of one compound, a name and its particle.
  return BreakKind::kBetweenWords;
}

bool IsParticleAfterWord(std::u32string_view codes, size_t i) {
  if (i == 0 || i >= codes.size() || !IsOneOf(codes[i], U"がをにはでともへのや")) return false;
  const Script before = ScriptOf(codes[i - 1]);
  return before != Script::kHiragana && before != Script::kOther &&
         !(i + 1 < codes.size() && EndsAWord(codes[i], codes[i + 1]));
}

}  // namespace velmora
