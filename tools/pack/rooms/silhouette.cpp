/*
 * Finds where a symbol draws on the stage by painting it at a quarter of its size and scanning the
 * alphas column by column. Silhouette::Of scans twice, once for anything visible and once for what
 * is solid, and turns the spans into boxes and an outline in stage pixels.
 */
#include "pack/rooms/silhouette.h"

#include <fmt/format.h>

#include "pack/rooms/room_plan.h"

namespace velmora::pack {
namespace {

// The stage is looked at in cells of this many pixels a side.
constexpr int kCell = 4;
constexpr int kColumns = static_cast<int>(kRoomStage.x) / kCell;
constexpr int kRows = static_cast<int>(kRoomStage.y) / kCell;

// The first and the last cell of a column that are drawn on.
struct Span {
  int column;
  int top;
  int bottom;
};

// Expects the alphas row by row, kColumns to a row. Columns that never reach the least alpha are
// left out, so the spans run from left to right but may have gaps.
std::vector<Span> SpansOf(const std::vector<uint8_t>& alphas, int leastAlpha) {
  std::vector<Span> spans;
  const uint8_t* const cells = alphas.data();
  for (int column = 0; column < kColumns; ++column) {
    int top = 0;
    int bottom = kRows - 1;
    while (top < kRows && cells[top * kColumns + column] < leastAlpha) ++top;
    // The search for the bottom has no limit of its own; it ends because this column is known to
    // hold a cell that counts.
    if (top == kRows) continue;
    while (cells[bottom * kColumns + column] < leastAlpha) --bottom;
    spans.push_back({column, top, bottom});
  }
  return spans;
}

// Needs at least one span.
SheetBox BoxAround(const std::vector<Span>& spans) {
  Vec2 least(spans.front().column, kRows);
  Vec2 most(spans.back().column, 0);
  for (const Span& span : spans) {
    least.y = std::min<float>(least.y, span.top);
    most.y = std::max<float>(most.y, span.bottom);
  }
  // Leaves a cell of margin on each side, within the stage. Columns 10 to 20 give 36 to 88, where
  // the cells themselves cover 40 to 84.
  least = glm::max((least - 1.0f) * float{kCell}, 0.0f);
  most = glm::min((most + 2.0f) * float{kCell}, kRoomStage);
  return {least, most - least};
}

std::vector<Vec2> OutlineOf(const std::vector<Span>& spans) {
  constexpr size_t kStride = 4;
  std::vector<Vec2> outline;
  for (size_t i = 0; i < spans.size(); ++i) {
    // Takes every fourth span and also the last, so the right end isn't cut off: ten spans give 0,
    // 4, 8 and 9.
    if (i % kStride != 0 && i + 1 != spans.size()) continue;
    const auto& [column, top, bottom] = spans[i];
    // Tops go in at the front and bottoms at the back, which makes one ring: right to left along
    // the top, then left to right along the bottom.
    outline.insert(outline.begin(), Vec2(column, top - 1) * float{kCell});
    outline.push_back(Vec2(column, bottom + 2) * float{kCell});
  }
  return outline;
}

}  // namespace

Silhouette Silhouette::Of(const SymbolPainter& painter, const std::string& symbol) {
  constexpr int kSolidAlpha = 150;
  const std::vector<uint8_t> alphas = painter.Draw({symbol}, {Vec2(0), kRoomStage}, 1.0f / kCell).Alphas();
  const std::vector<Span> drawn = SpansOf(alphas, 1);
  if (drawn.empty()) throw std::runtime_error(fmt::format("the symbol '{}' draws nothing on the stage", symbol));
  std::vector<Span> solid = SpansOf(alphas, kSolidAlpha);
  // A symbol that is faint all over counts as solid wherever it draws, since BoxAround can't take
  // an empty list.
  if (solid.empty()) solid = drawn;
  return {BoxAround(drawn), BoxAround(solid), OutlineOf(solid)};
}

}  // namespace velmora::pack
