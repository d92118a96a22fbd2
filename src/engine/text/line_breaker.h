#pragma once

#include <vector>

#include "engine/text/shaped_text.h"
#include "engine/text/text_layout.h"

namespace velmora {

// A shaped text cut into lines that start at x = 0 and hang down from y = 0.
struct BrokenText {
  bool Fits(Vec2 room) const;

  std::vector<TextLine> lines;
  Vec2 size{0};
  bool splitsWord = false;
};

// Measures and wraps a shaped text at `shrink` times its style's size. Without `keepPhrases`, a line ends between
// any two Japanese letters but those of a katakana word, as close to the edge as it may.
class LineBreaker {
 public:
  LineBreaker(const ShapedText& shaped, const TextStyle& style, float shrink, bool keepPhrases = true)
      : _shaped(shaped), _style(style), _shrink(shrink), _keepPhrases(keepPhrases) {}

  BrokenText Break(float width) const;

  float Em(int character) const;
  // With the style's spacing.
  float Advance(int character) const;

 private:
  BreakKind KindOf(int character) const;
  // Up to the next break of `kind` or better.
  bool PartFits(int first, BreakKind kind, float width) const;
  int LineEnd(int first, float width, bool& splitsWord) const;
  // Where a line that would end at `phrase` ends instead, before `overflow` at the latest.
  int BalancedEnd(int first, int phrase, int overflow, float width) const;
  TextLine MeasureLine(int first, int end, float top) const;
  int Letters(int first, int end) const;
  // `ends` holds the ends of the lines so far, the last `paragraphLines` of them a whole paragraph.
  void KeepLastLineCompany(std::vector<int>& ends, size_t paragraphLines, float width) const;
  bool IsNewline(int character) const { return _shaped.text.characters[character] == '\n'; }
  // Punctuation, such as "!" or "。".
  bool IsMark(int character) const;

  const ShapedText& _shaped;
  const TextStyle& _style;
  float _shrink;
  bool _keepPhrases;
};

}  // namespace velmora
