/*
 * Fits a text into a box and answers questions about where its characters are. Construction shapes
 * the text, picks a scale, breaks it into lines and, if it still overflows and the style wants it
 * cut, shortens it and breaks it again. Only then are the lines moved from their own origin into
 * the box and the characters placed along them. Carets, link hits and selections read these placed
 * results, with y growing upwards.
 */
#include "engine/text/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/text/line_breaker.h"

namespace velmora {
namespace {

// Each round halves the range, so seven leave 1/128 of it: from 0.5 to 1, the result is within
// 0.004 of the largest scale that fits.
constexpr int kShrinkRounds = 7;
constexpr float kItalicSlant = 0.2f;

// 0 at the left or the top, 1 at the right or the bottom.
Vec2 AnchorOf(TextAlignment alignment) {
  // Counts on the alignments being numbered row by row from the top left, three to a row. Number 5
  // gives column 2 and row 1, so (1, 0.5), the middle of the right edge.
  const int cell = static_cast<int>(alignment);
  return Vec2(cell % 3, cell / 3) * 0.5f;
}

// Lines end between phrases where the text fits so, and else as near the edge as they may: keeping a phrase whole
// never costs a text its size or its end.
BrokenText BreakToFit(const ShapedText& shaped, const TextStyle& style, float shrink, Vec2 room) {
  BrokenText text = LineBreaker(shaped, style, shrink).Break(room.x);
  if (text.Fits(room) || !shaped.ranksBreaks) return text;
  return LineBreaker(shaped, style, shrink, false).Break(room.x);
}

// The largest scale at which the text fits with its words whole, or else with words split, or else the smallest.
float ShrinkToFit(const ShapedText& shaped, const TextStyle& style, Vec2 room) {
  // A minimum above the style's size is capped at 1, so text is not enlarged, and a size of zero
  // is kept out of the division.
  const float smallest = style.size > 0 ? std::min(style.minSize / style.size, 1.0f) : 1;
  for (const bool splitWords : {false, true}) {
    const auto fits = [&](float shrink) {
      const BrokenText text = BreakToFit(shaped, style, shrink, room);
      return text.Fits(room) && (splitWords || !text.splitsWord);
    };
    if (fits(1)) return 1;
    // If even the smallest scale splits a word or overflows, the search moves on to the round that
    // allows split words.
    if (!fits(smallest)) continue;
    // From here `low` is a scale that fits and `high` one that does not, which is why `low` is
    // returned.
    float low = smallest, high = 1;
    for (int round = 0; round < kShrinkRounds; ++round) {
      const float middle = (low + high) / 2;
      (fits(middle) ? low : high) = middle;
    }
    return low;
  }
  return smallest;
}

// The longest beginning of the text that fits, ended as the style asks.
std::shared_ptr<const ShapedText> CutToFit(const ShapedText& whole, const TextStyle& style, float shrink, Vec2 room) {
  const auto ending = ShapedText::Of(style.overflow == TextOverflow::Ellipsis ? "…" : "", style);
  // The first line shows however low the box is.
  room.y = std::max(room.y, -LineBreaker(whole, style, shrink).Break(room.x).lines.front().bottom);

  // A count of 0 is not tried: if no longer cut fits, the ending alone is left. The middle stays
  // below the full length, as CutAt requires.
  int low = 0, high = static_cast<int>(whole.characters.size());
  while (high - low > 1) {
    const int middle = (low + high) / 2;
    const ShapedText cut = whole.CutAt(middle, *ending);
    (BreakToFit(cut, style, shrink, room).Fits(room) ? low : high) = middle;
  }
  return std::make_shared<ShapedText>(whole.CutAt(low, *ending));
}

std::array<Vec2, 4> InkQuad(const Rect& ink, Vec2 pen, float em, bool italic) {
  std::array<Vec2, 4> quad{ink.Min(), Vec2(ink.x, ink.YMax()), ink.Max(), Vec2(ink.XMax(), ink.y)};
  // The slant moves a corner in proportion to its height over the baseline: 0.7 em up goes 0.14 em
  // to the right, and anything below goes left. The advance is not affected.
  for (Vec2& corner : quad) corner = pen + Vec2(corner.x + (italic ? corner.y * kItalicSlant : 0), corner.y) * em;
  return quad;
}

}  // namespace

TextLayout::TextLayout(std::string_view text, const TextStyle& style, const Rect& box)
    : _shaped(ShapedText::Of(text, style)) {
  if (style.shrinkToFit) _shrink = ShrinkToFit(*_shaped, style, box.Size());
  _fontSize = style.size * _shrink;

  BrokenText broken = BreakToFit(*_shaped, style, _shrink, box.Size());
  _overflows = !_shaped->characters.empty() && !broken.Fits(box.Size());
  if (_overflows && style.overflow != TextOverflow::Overflow) {
    _shaped = CutToFit(*_shaped, style, _shrink, box.Size());
    // Line ends are indices into the shaped text, so the lines must be made anew once that text is
    // replaced.
    broken = BreakToFit(*_shaped, style, _shrink, box.Size());
  }

  const Vec2 anchor = AnchorOf(style.alignment);
  // Negative where the text overflows, which then sticks out on the side away from its anchor: 140
  // wide in a box of 100 and aligned right, it starts 40 left of the box.
  const Vec2 spare = box.Size() - broken.size;
  _bounds = {box.x + spare.x * anchor.x, box.y + spare.y * (1 - anchor.y), broken.size.x, broken.size.y};
  _lines = std::move(broken.lines);
  for (TextLine& line : _lines) {
    // Up to here a line starts at 0 and its right edge is its width, so the left edge must be
    // worked out before the right one is moved.
    line.left = box.x + (box.width - line.right) * anchor.x;
    line.right += line.left;
    for (float* y : {&line.top, &line.baseline, &line.bottom}) *y += _bounds.YMax();
  }
  PlaceCharacters(style);
}

void TextLayout::PlaceCharacters(const TextStyle& style) {
  const LineBreaker measure(*_shaped, style, _shrink);
  _characters.reserve(_shaped->characters.size());
  // The queries below look characters up by their index in the text, so the lines have to cover it
  // in order and without gaps.
  for (int lineIndex = 0; const TextLine& line : _lines) {
    Vec2 pen(line.left, line.baseline);
    for (int i = line.first; i < line.end; ++i) {
      const Rect& ink = _shaped->characters[i].ink;
      const TextLook& look = _shaped->text.LookOf(i);
      const float advance = measure.Advance(i);
      _characters.push_back({.code = _shaped->text.characters[i],
                             .visible = !ink.Empty(),
                             .line = lineIndex,
                             .link = look.link,
                             .left = pen.x,
                             .right = pen.x + advance,
                             .baseline = pen.y,
                             .quad = InkQuad(ink, pen, measure.Em(i), look.italic)});
      pen.x += advance;
    }
    ++lineIndex;
  }
}

Vec2 TextLayout::Measure(std::string_view text, const TextStyle& style, float width) {
  // Measured at the style's full size, without shrinking or cutting. The shaped text that the
  // breaker refers to lives until the end of this statement.
  return LineBreaker(*ShapedText::Of(text, style), style, 1).Break(width).size;
}

std::span<const std::string> TextLayout::Links() const {
  if (!_shaped) return {};
  return _shaped->text.links;
}

int TextLayout::LinkAt(Vec2 point) const {
  for (const TextCharacter& character : _characters) {
    const TextLine& line = _lines[character.line];
    // As high as the line and as wide as the advance, so a point between the inks of two letters
    // still hits the link.
    const Rect cell = Rect::FromMinMax({character.left, line.bottom}, {character.right, line.top});
    if (character.link >= 0 && cell.Contains(point)) return character.link;
  }
  return -1;
}

Rect TextLayout::CaretAt(int index) const {
  const int count = static_cast<int>(_characters.size());
  index = std::max(index, 0);
  const TextLine& line = index < count ? _lines[_characters[index].line] : _lines.back();
  // An index at or past the end puts the caret behind the last character, or at the left edge of a
  // last line that is empty. A negative index counts as 0.
  const float x = index < count           ? _characters[index].left
                  : line.first < line.end ? _characters.back().right
                                          : line.left;
  return {x, line.bottom, 0, line.top - line.bottom};
}

int TextLayout::IndexAt(Vec2 point) const {
  const auto line =
      std::find_if(_lines.begin(), _lines.end() - 1, [&](const TextLine& each) { return point.y >= each.bottom; });
  // The position after a line's last character belongs to the next line.
  const int last = line == _lines.end() - 1 ? line->end : line->end - 1;
  for (int i = line->first; i < last; ++i) {
    // The left half of a character means the position before it, the right half the one after.
    // Characters that continue a cluster are passed over.
    if (_shaped->characters[i].startsCluster && point.x < (_characters[i].left + _characters[i].right) / 2) return i;
  }
  return last;
}

std::vector<Rect> TextLayout::SelectionRects(int first, int end) const {
  std::vector<Rect> rects;
  for (const TextLine& line : _lines) {
    const int from = std::max(first, line.first);
    const int to = std::min(end, line.end);
    if (from >= to) continue;
    rects.push_back(Rect::FromMinMax({_characters[from].left, line.bottom}, {_characters[to - 1].right, line.top}));
  }
  return rects;
}

}  // namespace velmora
