#include "engine/text/line_breaker.h"

#include <glib.h>

#include <algorithm>
#include <array>

namespace velmora {
namespace {

// The same for every font, and chosen so that capitals and digits stand in the middle of their line.
constexpr float kAscent = 0.965f;
constexpr float kDescent = 0.235f;
constexpr float kEmsPerSpacing = 0.01f;
// A box made from a text's own measure must hold it in spite of rounding.
constexpr float kSlack = 0.05f;
// How full a line must be for a phrase to end it rather than a word further on: most lines, and the last but one.
constexpr float kHalf = 0.5f;
constexpr float kMiddleLineShare = 0.6f;
// Of the line's width, what the shorter of a paragraph's last two lines must gain for a phrase to be broken for it.
constexpr float kWorthwhileGain = 0.05f;

}  // namespace

bool BrokenText::Fits(Vec2 room) const {
  // The room that lines keep between them is not needed above the first or below the last.
  const float leading = (lines.front().top - lines.front().bottom) * (1 - 1 / (kAscent + kDescent));
  return size.x <= room.x + kSlack && size.y - leading <= room.y + kSlack;
}

float LineBreaker::Em(int character) const {
  return std::max(_shaped.text.LookOf(character).Em(_style.size), 0.0f) * _shrink;
}

float LineBreaker::Advance(int character) const {
  const ShapedText::Character& shaped = _shaped.characters[character];
  if (shaped.advance == 0) return 0;
  const float spacing = _style.characterSpacing + (shaped.blank ? _style.wordSpacing : 0);
  return (shaped.advance + spacing * kEmsPerSpacing) * Em(character);
}

BreakKind LineBreaker::KindOf(int character) const {
  const BreakKind kind = _shaped.characters[character].breakKind;
  return _keepPhrases || kind == BreakKind::kInKatakanaWord ? kind : BreakKind::kBetweenPhrases;
}

bool LineBreaker::PartFits(int first, BreakKind kind, float width) const {
  const int count = static_cast<int>(_shaped.characters.size());
  int end = first + 1;
  while (end < count && !(_shaped.characters[end].mayBreakBefore && KindOf(end) <= kind) && !IsNewline(end - 1)) ++end;
  return MeasureLine(first, end, 0).right <= width + kSlack;
}

int LineBreaker::LineEnd(int first, float width, bool& splitsWord) const {
  const int count = static_cast<int>(_shaped.characters.size());
  // The last break of each kind or better.
  std::array<int, kBreakKinds> lastBreak;
  lastBreak.fill(first);
  float pen = 0;
  for (int i = first; i < count; ++i) {
    if (IsNewline(i)) return i + 1;
    const ShapedText::Character& character = _shaped.characters[i];
    if (character.mayBreakBefore) std::fill(lastBreak.begin() + static_cast<int>(KindOf(i)), lastBreak.end(), i);
    pen += Advance(i);
    // Blanks may hang over the edge.
    if (pen <= width + kSlack || character.blank || !character.startsCluster || i == first) continue;
    // The line ends before the best part that a line can hold; a part that none can hold fills this one.
    const auto halfFull = [&](int end) { return MeasureLine(first, end, 0).right >= width * kHalf; };
    const int whole = lastBreak[static_cast<int>(BreakKind::kBetweenWords)];
    for (int kind = 0; kind < kBreakKinds; ++kind) {
      const int at = lastBreak[kind];
      if (at <= first) continue;
      if (kind == 0 && whole > at) {
        const int end = BalancedEnd(first, at, i, width);
        if (end != at) return end;
      }
      // Rather than inside a word of kanji or kana, the line ends before the phrase or word that holds it.
      const BreakKind atKind = KindOf(at);
      if ((atKind == BreakKind::kInWord || atKind == BreakKind::kInEnding) && whole > first && halfFull(whole))
        return whole;
      // The worst kind, or one with no break after it, ends the line whatever follows.
      if (lastBreak.back() == at || PartFits(at, static_cast<BreakKind>(kind), width)) return at;
    }
    splitsWord = true;
    return i;
  }
  return count;
}

// A phrase that leaves the line less than half full gives way to a word further on that no particle starts, and so
// does one that leaves the last line but one, below the first, less than kMiddleLineShare full: a short line between
// two shows more than a short first line, which the next line explains. Where a centred paragraph then ends on the next
// line, a line that a mark ends stays, and else the word is the one that most lengthens the shorter of the two lines;
// else it is the last word that the line holds.
int LineBreaker::BalancedEnd(int first, int phrase, int overflow, float width) const {
  const auto length = [&](int from, int end) { return MeasureLine(from, end, 0).right; };
  const auto fits = [&](int from, int end) { return length(from, end) <= width + kSlack; };
  const float filled = length(first, phrase);
  const bool firstLine = first == 0 || IsNewline(first - 1);
  if (filled >= width * (firstLine ? kHalf : kMiddleLineShare)) return phrase;

  const int count = static_cast<int>(_shaped.characters.size());
  int paragraphEnd = phrase;
  while (paragraphEnd < count && !IsNewline(paragraphEnd)) ++paragraphEnd;
  // A text set from either edge reads as a column whose lines fill it, and its last line may be short.
  const bool centred = static_cast<int>(_style.alignment) % 3 == 1;
  const bool lastButOne = centred && fits(phrase, paragraphEnd);
  if (lastButOne ? IsMark(phrase - 1) : filled >= width * kHalf) return phrase;

  const auto shorter = [&](int end) { return std::min(length(first, end), length(end, paragraphEnd)); };
  int best = phrase;
  float bestShorter = shorter(phrase) + width * kWorthwhileGain;
  for (int end = phrase + 1; end <= overflow; ++end) {
    if (!_shaped.characters[end].mayBreakBefore || KindOf(end) > BreakKind::kBetweenWords ||
        IsParticleAfterWord(_shaped.text.characters, end) || !PartFits(end, BreakKind::kBetweenWords, width))
      continue;
    if (!lastButOne) {
      best = end;
    } else if (fits(end, paragraphEnd) && shorter(end) > bestShorter) {
      best = end;
      bestShorter = shorter(end);
    }
  }
  return best;
}

TextLine LineBreaker::MeasureLine(int first, int end, float top) const {
  TextLine line{.first = first, .end = end, .top = top};
  float em = first == end ? _style.size * _shrink : 0;
  float pen = 0;
  for (int i = first; i < end; ++i) {
    em = std::max(em, Em(i));
    pen += Advance(i);
    if (!_shaped.characters[i].blank && !IsNewline(i)) line.right = pen;
  }
  line.baseline = top - em * kAscent;
  line.bottom = line.baseline - em * kDescent;
  return line;
}

bool LineBreaker::IsMark(int character) const { return g_unichar_ispunct(_shaped.text.characters[character]); }

// Marks that cling to a letter, such as "!" or "。", keep it no company.
int LineBreaker::Letters(int first, int end) const {
  int letters = 0;
  for (int i = first; i < end; ++i) {
    const ShapedText::Character& character = _shaped.characters[i];
    const bool isMark = IsMark(i);
    letters += character.startsCluster && !character.blank && !isMark && !IsNewline(i);
  }
  return letters;
}

// A paragraph does not end on a line of one letter when the line above can give it company and still fit.
void LineBreaker::KeepLastLineCompany(std::vector<int>& ends, size_t paragraphLines, float width) const {
  if (paragraphLines < 2) return;
  const size_t last = ends.size() - 1;
  const int lastFirst = ends[last - 1];
  if (Letters(lastFirst, ends[last]) != 1) return;

  const int aboveFirst = last >= 2 ? ends[last - 2] : 0;
  // The company comes from a word or phrase already broken, or else from a whole one.
  const BreakKind kind = KindOf(lastFirst);
  for (int start = lastFirst - 1; start > aboveFirst; --start) {
    if (!_shaped.characters[start].mayBreakBefore || KindOf(start) > kind) continue;
    if (MeasureLine(start, ends[last], 0).right > width + kSlack) return;
    ends[last - 1] = start;
    return;
  }
}

BrokenText LineBreaker::Break(float width) const {
  const int count = static_cast<int>(_shaped.characters.size());
  const float wrapWidth = _style.wrap && width > 0 ? width : kInfinity;
  BrokenText text;
  std::vector<int> ends;
  for (int first = 0, paragraphFirst = 0;;) {
    const int end = LineEnd(first, wrapWidth, text.splitsWord);
    ends.push_back(end);
    const bool endsParagraph = end > first && IsNewline(end - 1);
    if (endsParagraph || end == count) {
      KeepLastLineCompany(ends, ends.size() - paragraphFirst, wrapWidth);
      paragraphFirst = static_cast<int>(ends.size());
    }
    if (end == count && !endsParagraph) break;
    first = end;
  }

  const float spacingUnit = _style.size * _shrink * kEmsPerSpacing;
  float top = 0;
  for (int first = 0; const int end : ends) {
    const TextLine& line = text.lines.emplace_back(MeasureLine(first, end, top));
    text.size = Vec2(std::max(text.size.x, line.right), -line.bottom);
    const bool endsParagraph = end > first && IsNewline(end - 1);
    top = line.bottom - spacingUnit * (_style.lineSpacing + (endsParagraph ? _style.paragraphSpacing : 0));
    first = end;
  }
  return text;
}

}  // namespace velmora
