/*
 * Turns a picture source into sheets that hold one sprite each. An .emoji file is a list of names
 * and emoji; other files are parsed as XML, expanded to plain SVG and kept in an SvgFile, which
 * writes a small document for each sprite and has it rendered. SvgFile checks the file's links
 * while it is built, and the later search for used symbols relies on that. SymbolPainter keeps one
 * SvgFile for repeated use and draws several symbols into one picture.
 */
#include "pack/art/drawings.h"

#include <fmt/format.h>

#include <cmath>
#include <map>
#include <set>

#include "framework/crypto/encoding.h"
#include "pack/art/surface.h"
#include "pack/markup/measures.h"
#include "pack/markup/scope.h"

namespace velmora::pack {
namespace {

// The square that RenderEmoji draws on, so a picture of this size comes back unscaled.
constexpr int kEmojiSize = 128;

// RenderEmoji knows nothing of source files, so its error is thrown again with the place of the
// emoji.
Surface DrawEmoji(std::string_view emoji, int size, const Where& where) {
  try {
    return RenderEmoji(emoji, size);
  } catch (const std::runtime_error& error) {
    throw ContentError(where, error.what());
  }
}

std::vector<SheetData> DrawEmojiList(const SourceFile& file) {
  std::vector<SheetData> sprites;
  // Declared outside the loop over lines: a size holds for the entries after it, on later lines
  // too, until the next one.
  float size = kEmojiSize;
  for (const auto& [text, where] : Lines(file)) {
    const auto words = Words(text);
    // An even count is what makes words[i + 1] valid below; "size" and its number are a pair like
    // the others.
    if (words.size() % 2 != 0) throw ContentError(where, "each name needs its emoji");
    for (size_t i = 0; i < words.size(); i += 2) {
      if (words[i] == "size") {
        size = ParseNumbers(words[i + 1], where).front();
        continue;
      }
      // Only the pixels are capped, not the sprite's size: size 200 gives a picture of 128 pixels
      // shown at 200, and size 64 one of 64 pixels.
      const Surface surface = DrawEmoji(words[i + 1], std::min(static_cast<int>(size), kEmojiSize), where);
      sprites.push_back(SheetOf(surface, {.name = std::string(words[i]), .size = Vec2(size)}));
    }
  }
  return sprites;
}

float NumberOr(const Element& element, std::string_view name, float fallback) {
  const Value* value = FindAttribute(element.attributes, name);
  return value ? ParsePair(*value).x : fallback;
}

// The element's x and y are the emoji's centre, while an image's are its top left corner. With x
// 100 and size 40 the image gets x 80 and width 40. The picture itself has 128 pixels a side
// whatever the size.
void TurnEmojiIntoImage(Element& element) {
  const std::string emoji = element.children.empty() ? "" : element.children.front().text;
  const std::string png = DrawEmoji(Trim(emoji), kEmojiSize, element.where).ToPng();
  const float size = NumberOr(element, "size", kEmojiSize);
  const auto set = [&](std::string name, std::string text) {
    SetAttribute(element.attributes, {std::move(name), {std::move(text), element.where}});
  };
  for (const char* axis : {"x", "y"}) set(axis, fmt::to_string(NumberOr(element, axis, 0) - size / 2));
  for (const char* side : {"width", "height"}) set(side, fmt::to_string(size));
  set("href", "data:image/png;base64," + Base64::Encode(png));
  element.tag = "image";
  element.children.clear();
}

// Unrolls loops, fills in variables and draws emoji, which leaves plain SVG.
void Expand(const Element& source, const Scope& outer, std::vector<Element>& into) {
  // An empty tag marks a text node, which has only variables to fill in. A style is passed on
  // untouched, so nothing in its text is substituted.
  if (source.tag.empty()) return into.push_back({.text = outer.Substitute({source.text, source.where}).text});
  if (source.tag == "style") return into.push_back(source);
  outer.ForEachInstance(source, [&](const Scope& scope, int) {
    Element element{.tag = source.tag, .attributes = scope.AttributesOf(source), .where = source.where};
    // Children are expanded in the scope of this instance, so they see its variables. A Block
    // leaves no element of its own: its children go straight to the parent's list.
    for (const Element& child : source.children) Expand(child, scope, source.tag == "Block" ? into : element.children);
    // Must follow the children's expansion, since the emoji may come from a variable in the text.
    if (element.tag == "emoji") TurnEmojiIntoImage(element);
    if (element.tag != "Block") into.push_back(std::move(element));
  });
}

void Walk(const Element& element, const std::function<void(const Element&)>& visit) {
  visit(element);
  for (const Element& child : element.children) Walk(child, visit);
}

// Calls back with each id that the element or its descendants point to.
void ForEachLink(const Element& top, const std::function<void(const std::string& id, const Where&)>& visit) {
  constexpr std::string_view kUrl = "url(#";
  Walk(top, [&](const Element& element) {
    // Two forms count as links: an href (or xlink:href) that starts with '#', and url(#...) within
    // an attribute's value.
    for (const auto& [name, value] : element.attributes) {
      if (name.ends_with("href") && value.text.starts_with('#')) {
        visit(value.text.substr(1), value.where);
      } else if (const size_t url = value.text.find(kUrl); url != std::string::npos) {
        // In "url(#sky)" the id starts at 5 and the bracket is at 8, which leaves the three
        // letters of "sky".
        const size_t start = url + kUrl.size();
        visit(value.text.substr(start, value.text.find(')', start) - start), value.where);
      }
    }
  });
}

}  // namespace

// One SVG file, from which each sprite gets a document with just the symbols that it uses.
class SvgFile {
 public:
  explicit SvgFile(const SourceFile& file) : _name(file.name) {
    std::vector<Element> top;
    for (const Element& element : ParseXml(file)) Expand(element, {}, top);
    if (top.size() != 1 || top.front().tag != "svg") throw ContentError({&file}, "expected one <svg> element");
    // The tree must be in its final place before the loop below stores pointers to its parts.
    _root = std::move(top.front());

    for (const Element& part : _root.children) {
      Walk(part, [&](const Element& element) {
        // An id leads to the top-level part that contains it, not to the element itself, so a link
        // to a gradient inside <defs> finds the whole <defs>.
        const std::string id(element.Get("id"));
        if (!id.empty() && !_partWithId.emplace(id, &part).second) {
          throw ContentError(element.where, fmt::format("the id '{}' is used twice", id));
        }
      });
      if (part.tag != "symbol") _shared += ToXml(part);
    }
    // Runs once all ids are known, so links may point forward. It also lets SymbolsUsedBy look up
    // the links of the file's own parts without a check.
    ForEachLink(_root, [&](const std::string& id, const Where& where) {
      if (!_partWithId.contains(id)) throw ContentError(where, fmt::format("nothing has the id '{}'", id));
    });
  }

  std::vector<std::string> SpriteNames() const {
    std::vector<std::string> names;
    for (const Element& part : _root.children) {
      if (part.tag == "symbol" && !part.Get("id").starts_with('_')) names.emplace_back(part.Get("id"));
    }
    return names;
  }

  // The symbols must be ids of this file, or the lookup in SymbolsUsedBy throws. The group of uses
  // serves twice: as the links from which the needed symbols are found, and as the body to draw.
  std::string DocumentOf(const std::vector<std::string>& symbols, std::string_view box) const {
    Element uses{.tag = "g"};
    for (const std::string& id : symbols) uses.children.push_back({.tag = "use", .attributes = {{"href", {'#' + id}}}});
    return Document(uses, box, fmt::format("<defs>{}</defs>{}", _shared, ToXml(uses)));
  }

  std::vector<SheetData> Draw() const {
    std::vector<SheetData> sprites;
    for (const std::string& id : SpriteNames()) {
      // Inside <defs> the shared parts can be linked to but are not drawn.
      sprites.push_back(
          DrawOne(id, *_partWithId.at(id), fmt::format(R"(<defs>{}</defs><use href="#{}"/>)", _shared, id)));
    }
    // With no symbol to offer, the whole file is one sprite under the file's name, and the shared
    // parts are drawn directly.
    if (sprites.empty()) sprites.push_back(DrawOne(_name, _root, _shared));
    return sprites;
  }

 private:
  // A size attribute wins; otherwise width and height each fall back to the viewBox. A viewBox of
  // "0 0 64 32" with width 128 gives 128 x 32. With none of them the size is 0, which DrawOne
  // rejects.
  static Vec2 SizeOf(const Element& element) {
    if (const Value* size = FindAttribute(element.attributes, "size")) return ParsePair(*size);
    const auto box = ParseNumbers(element.Get("viewBox"), element.where);
    const Vec2 boxSize = box.size() == 4 ? Vec2(box[2], box[3]) : Vec2(0);
    return {NumberOr(element, "width", boxSize.x), NumberOr(element, "height", boxSize.y)};
  }

  SheetData DrawOne(const std::string& name, const Element& element, std::string_view body) const {
    SheetData::Region region{.name = name, .size = SizeOf(element)};
    if (region.size.x <= 0 || region.size.y <= 0) throw ContentError(element.where, "a sprite needs a size");
    if (const Value* pivot = FindAttribute(element.attributes, "pivot")) region.pivot = ParsePoint(*pivot);
    if (const Value* border = FindAttribute(element.attributes, "border")) region.border = ParseInsets(*border);

    std::string box(element.Get("viewBox"));
    if (box.empty()) box = fmt::format("0 0 {} {}", region.size.x, region.size.y);
    const std::string svg = Document(element, box, body);
    // Density comes from the element, then the root, then 1. Rounding up keeps a part pixel: 10.3
    // units at density 2 take 21 pixels.
    const Vec2 pixels = glm::ceil(region.size * NumberOr(element, "density", NumberOr(_root, "density", 1)));
    return SheetOf(RenderSvg(svg, static_cast<int>(pixels.x), static_cast<int>(pixels.y)), std::move(region));
  }

  std::string Document(const Element& drawn, std::string_view box, std::string_view body) const {
    // Without preserveAspectRatio="none", a box whose proportions differ from the rounded pixel
    // size would be drawn with an empty margin instead of filling it.
    return fmt::format(
        R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" viewBox="{}" )"
        R"(preserveAspectRatio="none"{}><defs>{}</defs>{}</svg>)",
        box, InheritedStyle(), SymbolsUsedBy(drawn), body);
  }

  // Each new document has its own root, so the styles that parts inherited from the old one are
  // copied over. Matching by prefix also takes in the likes of fill-rule and stroke-width.
  std::string InheritedStyle() const {
    std::string style;
    for (const auto& [name, value] : _root.attributes) {
      if (name.starts_with("fill") || name.starts_with("stroke") || name.starts_with("font") || name == "text-anchor") {
        style += fmt::format(R"( {}="{}")", name, value.text);
      }
    }
    return style;
  }

  // As groups, so that a use draws them where they were drawn, unclipped.
  std::string SymbolsUsedBy(const Element& sprite) const {
    std::string symbols;
    std::set<const Element*> seen;
    const std::function<void(const Element&)> include = [&](const Element& part) {
      // Writes a part once however many links lead to it, and ends the recursion when parts link
      // in a circle.
      if (!seen.insert(&part).second) return;
      // Other parts are already in _shared, so only their links are followed. The group keeps the
      // symbol's id, by which <use> finds it.
      if (part.tag == "symbol")
        symbols += ToXml({.tag = "g", .attributes = part.attributes, .children = part.children});
      ForEachLink(part, [&](const std::string& id, const Where&) { include(*_partWithId.at(id)); });
    };
    include(sprite);
    return symbols;
  }

  std::string _name;
  Element _root;
  std::string _shared;
  // Points into _root.children, so that list must not change after construction, and a copied
  // SvgFile would still point into the original.
  std::map<std::string, const Element*> _partWithId;
};

// Only the pixel width and height are overwritten; the region's size in units stays as the caller
// gave it.
SheetData SheetOf(const Surface& surface, SheetData::Region region) {
  region.width = surface.Width();
  region.height = surface.Height();
  return {{{surface.Width(), surface.Height(), surface.ToPng()}}, {std::move(region)}};
}

// Copies of a painter share one SvgFile, whose inner pointers thus stay valid.
SymbolPainter::SymbolPainter(const SourceFile& file) : _file(std::make_shared<SvgFile>(file)) {}

std::vector<std::string> SymbolPainter::Names() const { return _file->SpriteNames(); }

Surface SymbolPainter::Draw(const std::vector<std::string>& symbols, const SheetBox& box, float density) const {
  const std::string view = fmt::format("{} {} {} {}", box.corner.x, box.corner.y, box.size.x, box.size.y);
  // The box is stretched to whole pixels: 100.3 units at density 2 become 201.
  const Vec2 pixels = glm::round(box.size * density);
  return RenderSvg(_file->DocumentOf(symbols, view), static_cast<int>(pixels.x), static_cast<int>(pixels.y));
}

std::vector<SheetData> DrawSprites(const SourceFile& file) {
  return file.extension == ".emoji" ? DrawEmojiList(file) : SvgFile(file).Draw();
}

}  // namespace velmora::pack
