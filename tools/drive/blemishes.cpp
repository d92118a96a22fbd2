#include "drive/blemishes.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "app/guide/guide_sub_system.h"
#include "configs/rows/global_rows.h"
#include "drive/node_search.h"
#include "engine/canvas/arrange/layout_element.h"
#include "engine/canvas/arrange/line_layout.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/image.h"
#include "engine/canvas/masks.h"
#include "engine/canvas/text.h"
#include "engine/render/camera.h"
#include "engine/render/draw_order.h"
#include "engine/render/drawable.h"
#include "engine/render/screen.h"
#include "ui/windows/ui_window_base.h"

namespace velmora {
namespace {

// Keys are single words with underscores, which no language's words are. An unfilled pattern is as bad.
bool LooksLikeKey(std::string_view text) {
  const auto inKey = [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '.'; };
  if (text.find("&key") != text.npos || text.find("{0") != text.npos || text.find("%{") != text.npos) return true;
  return text.find('_') != text.npos && std::ranges::all_of(text, inKey) && !std::isdigit(text.back());
}

// Whether a group that holds the node, within its canvas, reaches both onto the screen and over the node: the panel of
// a popup too tall for the screen, its button beyond the edge. A bar put away moves whole, and its group with it.
bool StandsInAShownGroup(Node& node, const Rect& area, const Rect& screen) {
  for (Node* above = node.ParentPointer(); above && !above->Get<Canvas>(); above = above->ParentPointer()) {
    const Rect group = NodeSearch::ScreenArea(*above);
    if (group.Contains(area.Center()) && group.Overlaps(screen)) return true;
  }
  return false;
}

bool HangsOffScreen(Node& button) {
  constexpr float kSlackPixels = 4;
  if (button.GetInParent<ScrollView>() || button.GetInParent<RectMask>()) return false;

  const Rect area = NodeSearch::ScreenArea(button);
  const Vec2 screen = Screen::Size();
  const Rect onScreen{0, 0, screen.x, screen.y};
  const bool isBackdrop = area.width >= screen.x - kSlackPixels;
  // One that is wholly outside has been put away on purpose, as the bars are while a room is decorated, unless the
  // group it stands in still shows.
  const bool isPutAway = !area.Overlaps(onScreen) && !StandsInAShownGroup(button, area, onScreen);
  const bool inside = area.x >= -kSlackPixels && area.y >= -kSlackPixels &&
                      area.x + area.width <= screen.x + kSlackPixels && area.y + area.height <= screen.y + kSlackPixels;
  return !isBackdrop && !isPutAway && !inside;
}

// The screen area that a node and the nodes below it cover with what they show of that kind.
template <class Shown>
std::optional<Rect> AreaShowing(Node& node) {
  std::optional<Rect> area;
  if (!NodeSearch::IsVisible(node)) return area;
  if (const auto shown = node.Get<Shown>(); shown && shown->Enabled()) area = NodeSearch::ScreenArea(node);
  for (Node* child : node.ChildSpan()) {
    const auto inner = AreaShowing<Shown>(*child);
    if (!inner) continue;
    area = area ? area->Union(*inner) : *inner;
  }
  return area;
}

// What a player sees of a node: the pictures and texts of it and below it.
std::optional<Rect> DrawnArea(Node& node) { return AreaShowing<Graphic>(node); }

// What a node paints of pictures, below it as well: a touch area that only takes taps counts for nothing.
std::optional<Rect> PaintedArea(Node& node) { return AreaShowing<Image>(node); }

// A row or a column sets its children side by side: two that overlap much have a wrong size or spill out of their
// own. A tag or a badge may hang over a neighbour's edge.
void FindCrowding(Node& line, std::vector<std::string>& blemishes) {
  constexpr float kHangingShare = 0.2f;
  const auto size = [](const Rect& area) { return area.width * area.height; };
  std::vector<std::pair<Node*, Rect>> drawn;
  for (Node* child : line.ChildSpan()) {
    const auto element = child->Get<LayoutElement>();
    if (element && element->ignoreLayout) continue;
    if (const auto area = DrawnArea(*child)) drawn.emplace_back(child, *area);
  }
  for (size_t i = 0; i + 1 < drawn.size(); ++i) {
    for (size_t j = i + 1; j < drawn.size(); ++j) {
      const Rect overlap = drawn[i].second.Intersection(drawn[j].second);
      const float smaller = std::min(size(drawn[i].second), size(drawn[j].second));
      if (overlap.width > 0 && overlap.height > 0 && size(overlap) > kHangingShare * smaller)
        blemishes.push_back(fmt::format("{}: overlaps {}", drawn[i].first->Path(), drawn[j].first->Name()));
    }
  }
}

// Where its lines stand on the screen, which for a short text in a tall box is much less than its box.
Rect LinesArea(Node& node, Text& text) {
  const Rect box = node.GetRect()->LocalRect();
  const Rect area = NodeSearch::ScreenArea(node);
  if (box.width <= 0 || box.height <= 0) return area;
  const Vec2 scale = area.Size() / box.Size();
  const Rect& lines = text.Layout().Bounds();
  return {area.x + (lines.x - box.x) * scale.x, area.y + (lines.y - box.y) * scale.y, lines.width * scale.x,
          lines.height * scale.y};
}

// Words that the edge of the screen cuts, as a title of a window too tall for the screen is. Those in a list or a
// mask are cut on purpose, and those wholly outside are put away.
bool RunsOffScreen(Node& node, Text& text) {
  constexpr float kSlackPixels = 4;
  if (text.GetText().empty() || node.GetInParent<ScrollView>() || node.GetInParent<RectMask>()) return false;
  const Rect words = LinesArea(node, text);
  const Vec2 screen = Screen::Size();
  if (words.width <= 0 || words.height <= 0 || !words.Overlaps({0, 0, screen.x, screen.y})) return false;
  return words.x < -kSlackPixels || words.y < -kSlackPixels || words.x + words.width > screen.x + kSlackPixels ||
         words.y + words.height > screen.y + kSlackPixels;
}

// The guide's bubble and arrows stand over the window whose button it explains, and must leave its words readable.
void FindWordsUnderTheGuide(std::vector<std::string>& blemishes) {
  constexpr float kTouchingShare = 0.2f;
  const GuideSubSystem& guides = GuideSubSystem::Instance();
  const auto& row = guides.Current();
  if (!row || row->targetTypes.empty()) return;
  const Ref<Node> target = guides.GetTarget(*row, 0);
  const auto explained = target ? target->GetInParent<UIWindowBase>() : nullptr;
  const auto guideWindows = NodeSearch::Matching("UIGuidePortrait");
  if (!explained || guideWindows.empty()) return;

  std::vector<std::pair<Node*, Rect>> pieces;
  const auto addPiece = [&](Node* piece) {
    if (const auto area = piece ? DrawnArea(*piece) : std::nullopt) pieces.emplace_back(piece, *area);
  };
  addPiece(guideWindows.front()->Child("UIGuideNPC"));
  if (const Ref<Node> arrows = guideWindows.front()->Child("TARGET_ARROW_ROOT"))
    for (Node* arrow : arrows->ChildSpan()) addPiece(arrow);

  for (const Ref<Node>& node : NodeSearch::AllVisible()) {
    const auto text = node->Get<Text>();
    if (!text || !text->Enabled() || text->GetText().empty() || node->GetInParent<UIWindowBase>() != explained)
      continue;
    const Rect words = LinesArea(*node, *text);
    for (const auto& [piece, area] : pieces) {
      const Rect covered = words.Intersection(area);
      const float smaller = std::min(words.width * words.height, area.width * area.height);
      if (covered.width > 0 && covered.height > 0 && covered.width * covered.height > kTouchingShare * smaller)
        blemishes.push_back(
            fmt::format("{}: \"{}\" is covered by the guide's {}", node->Path(), text->GetText(), piece->Name()));
    }
  }
}

// What the screen paints, from back to front: words as the area of their lines, pictures as their rectangle, each cut
// to the lists and masks that hold it.
struct Painted {
  Node* node;
  Rect area;
  bool words;
  // Nothing drawn before shows through it.
  bool hides;
  // A shade over the whole screen, which sets what was drawn before behind a window.
  bool veils;
};

class ScreenOrder {
 public:
  std::vector<Painted> Walk() {
    for (const Camera* camera : Camera::All()) {
      if (!camera->TargetTexture()) WalkCamera(camera);
    }
    WalkCamera(nullptr);
    return std::move(_painted);
  }

 private:
  void WalkCamera(const Camera* camera) {
    for (Drawable* drawable : InDrawingOrder(camera)) {
      if (auto* canvas = dynamic_cast<Canvas*>(drawable))
        Visit(canvas->OwnNode(), *canvas, Rect::FromMinMax(Vec2(0), Screen::Size()));
    }
  }

  void Visit(Node& node, const Canvas& drawing, Rect clip) {
    if (const auto inner = node.Get<Canvas>(); inner && inner.Get() != &drawing) {
      if (inner->OverrideSorting() || !inner->Enabled()) return;
    }
    if (!NodeSearch::IsVisible(node)) return;
    const Rect area = NodeSearch::ScreenArea(node);
    if (node.Get<RectMask>() || node.Get<Mask>()) clip = clip.Intersection(area);
    if (const auto text = node.Get<Text>(); text && text->Enabled() && !text->GetText().empty()) {
      Add(node, LinesArea(node, *text).Intersection(clip), true, false);
    } else if (const auto image = node.Get<Image>(); image && image->Enabled()) {
      constexpr float kOpaque = 0.95f, kDimming = 0.3f, kSlackPixels = 4;
      const float alpha = image->Alpha() * ShownAlphaOf(node);
      const Vec2 screen = Screen::Size();
      const bool whole = area.x <= kSlackPixels && area.y <= kSlackPixels && area.XMax() >= screen.x - kSlackPixels &&
                         area.YMax() >= screen.y - kSlackPixels;
      Add(node, area.Intersection(clip), false, alpha >= kOpaque, whole && alpha >= kDimming);
    }
    for (Node* child : node.ChildSpan()) Visit(*child, drawing, clip);
  }

  void Add(Node& node, const Rect& area, bool words, bool hides, bool veils = false) {
    if (area.width > 0 && area.height > 0) _painted.push_back({&node, area, words, hides, veils});
  }

  std::vector<Painted> _painted;
};

// The window that shows a node, or else the canvas that draws it.
const void* OwnerOf(Node& node) {
  if (const auto window = node.GetInParent<UIWindowBase>()) return window.Get();
  const auto canvas = node.GetInParent<Canvas>();
  return canvas ? &canvas->SortingCanvas() : nullptr;
}

// The list that scrolls a node, if any.
const void* ListOf(Node& node) { return node.GetInParent<ScrollView>().Get(); }

// Words of one window or bar drawn over those of another with nothing between that hides the first, as a bar that
// drops in over a title: both show, one through the other. A window that shades the screen sets what it covers behind
// it, and its own words may stand over that. Within a window, the rows and columns are checked above, and words
// outside a list must not stand over the words of its rows, as a hint that reaches down into the list does.
void FindWordsOverWords(std::vector<std::string>& blemishes) {
  constexpr float kTouchingShare = 0.2f;
  const std::vector<Painted> painted = ScreenOrder().Walk();
  const auto size = [](const Rect& area) { return area.width * area.height; };
  for (size_t below = 0; below < painted.size(); ++below) {
    if (!painted[below].words) continue;
    for (size_t above = below + 1; above < painted.size(); ++above) {
      const Painted& lower = painted[below];
      const Painted& upper = painted[above];
      if (!upper.words) continue;
      if (OwnerOf(*upper.node) == OwnerOf(*lower.node) && ListOf(*upper.node) == ListOf(*lower.node)) continue;
      const Rect both = lower.area.Intersection(upper.area);
      if (both.width <= 0 || both.height <= 0 ||
          size(both) <= kTouchingShare * std::min(size(lower.area), size(upper.area)))
        continue;
      const bool hidden =
          std::any_of(painted.begin() + below + 1, painted.begin() + above, [&](const Painted& between) {
            return (between.hides && between.area.Intersection(both) == both) ||
                   (between.veils && OwnerOf(*between.node) == OwnerOf(*upper.node));
          });
      if (!hidden)
        blemishes.push_back(fmt::format("{}: \"{}\" is drawn over {}", upper.node->Path(),
                                        upper.node->Get<Text>()->GetText(), lower.node->Path()));
    }
  }
}

}  // namespace

// Words that reach under a button standing beside them in the same group, as an amount that runs into its "+" does:
// the button then hides what it overlaps of them. The space that a line keeps below its letters may touch the top of
// a button under it.
void FindWordsUnderAButtonBeside(Node& node, Text& text, std::vector<std::string>& blemishes) {
  const Ref<Node> parent = node.Parent();
  if (text.GetText().empty() || !parent) return;
  const Rect words = LinesArea(node, text);
  if (words.width <= 0 || words.height <= 0) return;
  for (Node* sibling : parent->ChildSpan()) {
    if (sibling == &node || !sibling->Get<Button>()) continue;
    const auto button = PaintedArea(*sibling);
    if (!button) continue;
    const Rect overlap = words.Intersection(*button);
    constexpr float kSlackPixels = 4;
    if (overlap.width > kSlackPixels && overlap.height > words.height / 4)
      blemishes.push_back(fmt::format("{}: \"{}\" runs under {}", node.Path(), text.GetText(), sibling->Name()));
  }
}

std::vector<std::string> FindBlemishes() {
  std::vector<std::string> blemishes;
  for (const Ref<Node>& node : NodeSearch::AllVisible()) {
    if (const auto text = node->Get<Text>(); text && text->Enabled()) {
      if (text->Overflows())
        blemishes.push_back(fmt::format("{}: \"{}\" overflows its box", node->Path(), text->GetText()));
      if (LooksLikeKey(text->GetText()))
        blemishes.push_back(fmt::format("{}: shows the raw \"{}\"", node->Path(), text->GetText()));
      FindWordsUnderAButtonBeside(*node, *text, blemishes);
      if (RunsOffScreen(*node, *text))
        blemishes.push_back(fmt::format("{}: \"{}\" is cut by the edge of the screen", node->Path(), text->GetText()));
    }
    if (const auto line = node->Get<LineLayout>(); line && line->Enabled() && line->spacing >= 0)
      FindCrowding(*node, blemishes);
    if (node->Get<Button>() && HangsOffScreen(*node))
      blemishes.push_back(node->Path() + ": the button is off the screen");
  }
  FindWordsUnderTheGuide(blemishes);
  FindWordsOverWords(blemishes);
  return blemishes;
}

}  // namespace velmora
