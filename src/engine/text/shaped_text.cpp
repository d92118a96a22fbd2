/*
 * Turns text into positioned glyphs with Pango and keeps recent results. A request first looks in
 * the cache; on a miss the text is parsed, copied to UTF-8 with a map from bytes back to
 * characters, marked with its blanks, clusters and breaks, given font families, and shaped run by
 * run. Measures are taken at one fixed size and stored in ems, so style sizes play no part here.
 * The Pango context, the table of faces and the cache are shared by all calls without a lock, so
 * shaping must stay on one thread at a time.
 */
#include "engine/text/shaped_text.h"

#include <fmt/format.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/core/utf8.h"
#include "engine/text/font_face.h"
#include "engine/text/fonts.h"
#include "engine/text/text_style.h"
#include "engine/text/word_breaks.h"

#if __has_feature(address_sanitizer)
// The leak checker cannot follow how these two libraries link their memory; the software graphics driver loses blocks
// of its own once the whole game has drawn with it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\nleak:libdbus\nleak:swrast_dri"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
// Null and misaligned accesses end in a trap (cmake/toolchain.cmake): the address checker says where and how it came.
extern "C" const char* __asan_default_options() { return "handle_sigill=1"; }
#endif

namespace velmora {
namespace {

constexpr const char* kGameFont = "M PLUS 2 Heavy";
constexpr const char* kFallbackFamily = "Noto Sans";
// The size at which everything is shaped: 100 pixels in Pango's units, 102400 in all. A glyph
// 51200 units wide is thus 0.5 em.
constexpr int kUnitsPerEm = 100 * PANGO_SCALE;
// Ems to thicken a glyph by for each step of weight the found font lacks. From bold (700) to heavy
// (900) that comes to the full 0.012.
constexpr float kThickeningPerWeight = 0.012f / (PANGO_WEIGHT_HEAVY - PANGO_WEIGHT_BOLD);
// Entries in one generation of the cache. Two generations exist at once, so up to twice as many
// texts are held.
constexpr size_t kCacheGenerationSize = 2048;

template <auto Free>
struct Freer {
  void operator()(auto* pointer) const { Free(pointer); }
};
using FontDescription = std::unique_ptr<PangoFontDescription, Freer<pango_font_description_free>>;
using Attributes = std::unique_ptr<PangoAttrList, Freer<pango_attr_list_unref>>;
using Item = std::unique_ptr<PangoItem, Freer<pango_item_free>>;
using GlyphString = std::unique_ptr<PangoGlyphString, Freer<pango_glyph_string_free>>;

float ToEms(int units) { return static_cast<float>(units) / kUnitsPerEm; }

// Stops short of the middle dot and the long-vowel mark, so these alone do not make a text
// Japanese.
bool IsKana(char32_t code) { return code >= 0x3041 && code <= 0x30FA; }
bool IsHangul(char32_t code) { return code >= 0xAC00 && code <= 0xD7AF; }
bool IsCyrillic(char32_t code) { return code >= 0x0400 && code <= 0x052F; }
bool IsEastAsian(char32_t code) { return (code >= 0x2E80 && code <= 0xD7AF) || (code >= 0xF900 && code <= 0xFFEF); }

// Chinese characters differ by country. The text's own script says more about it than the player's language.
std::string LanguageOf(std::u32string_view text) {
  // Kana decides before Hangul where a text holds both. A text with neither follows the player's
  // language, and any language not named below ends up as "zh-cn".
  if (std::ranges::any_of(text, IsKana)) return "ja";
  if (std::ranges::any_of(text, IsHangul)) return "ko";
  const std::string& language = Fonts::Language();
  if (language == "ja" || language == "jp") return "ja";
  if (language == "ko" || language == "kr") return "ko";
  return language == "zht" || language == "zh-tw" || language.starts_with("zh-hant") ? "zh-tw" : "zh-cn";
}

const char* EastAsianFamily(std::string_view language) {
  if (language == "ja") return "Noto Sans CJK JP";
  if (language == "ko") return "Noto Sans CJK KR";
  return language == "zh-tw" ? "Noto Sans CJK TC" : "Noto Sans CJK SC";
}

// Unhinted, so that measures scale exactly.
PangoContext* Context() {
  static PangoContext* const context = [] {
    PangoContext* made = pango_font_map_create_context(pango_cairo_font_map_get_default());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(made, options);
    cairo_font_options_destroy(options);
    // Rounding would snap glyph positions and widths to whole pixels of the shaping size, a
    // hundredth of an em each, and the error would grow with the text's size.
    pango_context_set_round_glyph_positions(made, FALSE);
    return made;
  }();
  return context;
}

const FontFace& FaceOf(PangoFont* font, int wantedWeight) {
  // Never freed, and a map rather than a vector: glyphs hold plain pointers to these faces, which
  // must stay put as the table grows and outlast every cached text.
  static auto* faces = new std::map<std::pair<PangoFont*, int>, FontFace>;
  const auto [found, added] = faces->try_emplace({font, wantedWeight});
  FontFace& face = found->second;
  if (!added) return face;

  // The reference keeps the font alive for good. The table is keyed by its address, which another
  // font could otherwise take over.
  g_object_ref(font);
  const FontDescription actual(pango_font_describe(font));
  face.outlines = cairo_scaled_font_get_font_face(pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font)));
  face.hasOwnColors = std::string_view(pango_font_description_get_family(actual.get())).ends_with("Color Emoji");
  // A font as heavy as wanted, or heavier, gets no thickening, nor does one whose glyphs bring
  // their own colors. The wanted weight is part of the key because this result depends on it.
  const int missingWeight = wantedWeight - pango_font_description_get_weight(actual.get());
  face.thickening = face.hasOwnColors ? 0 : std::max(missingWeight, 0) * kThickeningPerWeight;
  return face;
}

class Shaper {
 public:
  Shaper(ShapedText& shaped, const std::string& font)
      : _shaped(shaped),
        _language(LanguageOf(shaped.text.characters)),
        _font(pango_font_description_from_string(font.empty() ? kGameFont : font.c_str())) {
    for (const char32_t code : shaped.text.characters) {
      // Pango stops at a zero, and has no glyphs for controls.
      Utf8::Append(_utf8, code < ' ' ? ' ' : code);
      // Gives each byte just appended the index of its character, which is why the character is
      // added only afterwards. "aé" takes three bytes, mapped to 0, 1, 1.
      _characterAtByte.resize(_utf8.size(), static_cast<int>(_shaped.characters.size()));
      _shaped.characters.emplace_back();
    }
  }

  void Shape() {
    FindBreaks();
    const Attributes attributes = ChooseFonts();
    GList* items = pango_itemize(Context(), _utf8.data(), 0, _utf8.size(), attributes.get(), nullptr);
    // Each item is freed as soon as it is shaped, so the call below has only the list's links left
    // to free.
    for (GList* link = items; link; link = link->next) ShapeItem(*Item(static_cast<PangoItem*>(link->data)));
    g_list_free(items);
  }

 private:
  void FindBreaks() {
    const std::u32string& codes = _shaped.text.characters;
    // One more than there are characters, as Pango also describes the position behind the last.
    std::vector<PangoLogAttr> attributes(codes.size() + 1);
    pango_get_log_attrs(_utf8.data(), _utf8.size(), -1, pango_language_from_string(_language.c_str()),
                        attributes.data(), attributes.size());
    // Pango's breaks keep closing marks, small kana and the long-vowel mark off the start of a line, and opening
    // brackets off its end, as Japanese is set.
    for (size_t i = 0; i < codes.size(); ++i) {
      ShapedText::Character& character = _shaped.characters[i];
      // A newline became a space in the UTF-8 copy, so it counts as blank here. That it ends a
      // line can be told only from the text's own characters.
      character.blank = attributes[i].is_white;
      character.startsCluster = attributes[i].is_cursor_position;
      // Korean reads better broken at its spaces than between any two syllables. What <nobr> holds is broken only
      // where no line holds it, as a word that no line holds is.
      const bool syllables = i > 0 && IsHangul(codes[i - 1]) && IsHangul(codes[i]);
      const bool together = i > 0 && _shaped.text.LookOf(i - 1).keepsTogether && _shaped.text.LookOf(i).keepsTogether;
      character.mayBreakBefore = attributes[i].is_line_break && !syllables && !together;
      // Pango breaks Japanese between any two letters that its typesetting allows; some of them end a word or a phrase.
      if (character.mayBreakBefore) character.breakKind = BreakKindBefore(codes, i, _language == "ja");
      // Set as soon as one allowed break is neither between phrases nor inside a katakana word.
      // Where no break is allowed the kind keeps its default and does not count. Layout tries a
      // second, looser way of breaking only when this is set.
      _shaped.ranksBreaks |=
          character.breakKind != BreakKind::kBetweenPhrases && character.breakKind != BreakKind::kInKatakanaWord;
    }
  }

  // The game's font has only the Japanese share of the Chinese characters, and a word should not mix two fonts.
  const char* FamilyFor(char32_t code) const {
    // Null leaves the character to the list of families that ChooseFonts sets for the whole text.
    if (IsCyrillic(code)) return kFallbackFamily;
    return IsEastAsian(code) && _language != "ja" ? EastAsianFamily(_language) : nullptr;
  }

  Attributes ChooseFonts() {
    const char* family = pango_font_description_get_family(_font.get());
    // In order of preference: the style's own family, the general fallback, then the East Asian
    // family for the text's language.
    const std::string families =
        fmt::format("{},{},{}", family ? family : kFallbackFamily, kFallbackFamily, EastAsianFamily(_language));
    pango_font_description_set_family(_font.get(), families.c_str());
    pango_font_description_set_absolute_size(_font.get(), kUnitsPerEm);

    Attributes attributes(pango_attr_list_new());
    pango_attr_list_insert(attributes.get(), pango_attr_font_desc_new(_font.get()));
    pango_attr_list_insert(attributes.get(), pango_attr_language_new(pango_language_from_string("en")));
    // Every letter keeps a quad and a caret position of its own.
    pango_attr_list_insert(attributes.get(), pango_attr_font_features_new("liga=0"));
    for (size_t position = 0; position < _utf8.size();) {
      const size_t start = position;
      const char* special = FamilyFor(Utf8::Next(_utf8, position));
      if (!special) continue;
      PangoAttribute* attribute = pango_attr_family_new(special);
      attribute->start_index = start;
      attribute->end_index = position;
      // Replaces the family over these bytes only, keeping weight and size, and merges with an
      // equal neighbor, so a run of Cyrillic letters ends as one attribute instead of one per
      // letter. The list takes ownership of the attribute.
      pango_attr_list_change(attributes.get(), attribute);
    }
    return attributes;
  }

  void ShapeItem(const PangoItem& item) {
    PangoFont* font = item.analysis.font;
    // Without a font there is nothing to shape, and the characters of this item keep zero advance
    // and no ink.
    if (!font) return;
    const FontFace& face = FaceOf(font, pango_font_description_get_weight(_font.get()));
    const GlyphString glyphs(pango_glyph_string_new());
    // The whole text goes along with the item, since the letters around it can change how its own
    // are shaped.
    pango_shape_full(_utf8.data() + item.offset, item.length, _utf8.data(), _utf8.size(), &item.analysis, glyphs.get());
    for (int i = 0; i < glyphs->num_glyphs; ++i) {
      // Pango counts clusters in bytes from the item's start, so the item's offset is added before
      // the map is asked. All glyphs of a cluster land on the character its first byte belongs to.
      AddGlyph(font, face, glyphs->glyphs[i], _characterAtByte[item.offset + glyphs->log_clusters[i]]);
    }
  }

  void AddGlyph(PangoFont* font, const FontFace& face, const PangoGlyphInfo& glyph, int index) {
    const char32_t code = _shaped.text.characters[index];
    // Controls were shaped as spaces, but of them only a tab may keep that width. A newline gets
    // no advance.
    if (code < ' ' && code != '\t') return;
    ShapedText::Character& character = _shaped.characters[index];
    // The advance gathered so far serves as the pen within the cluster, so it has to be read
    // before this glyph adds its own. The sign of y turns because Pango counts downwards and the
    // layout upwards.
    const Vec2 offset(character.advance + ToEms(glyph.geometry.x_offset), -ToEms(glyph.geometry.y_offset));
    // A glyph without width, such as a combining mark, must not widen its cluster by the
    // thickening.
    if (glyph.geometry.width > 0) character.advance += ToEms(glyph.geometry.width) + face.thickening;
    // Spaces and characters that no font has keep their advance but get no glyph.
    if (glyph.glyph == PANGO_GLYPH_EMPTY || (glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG)) return;

    PangoRectangle extents;
    pango_font_get_glyph_extents(font, glyph.glyph, &extents, nullptr);
    // Pango gives the top edge, measured down from the baseline. With a top at -0.7 em and a
    // height of 0.9 em, the bottom lies at -(-0.7 + 0.9) = -0.2 em, below the baseline.
    const Rect ink{offset.x + ToEms(extents.x), offset.y - ToEms(extents.y + extents.height), ToEms(extents.width),
                   ToEms(extents.height)};
    if (ink.Empty()) return;
    // The first ink is taken as it is, not joined with the default rectangle at the origin.
    character.ink = character.ink.Empty() ? ink : character.ink.Union(ink);
    _shaped.glyphs.push_back({&face, glyph.glyph, index, offset});
  }

  ShapedText& _shaped;
  std::string _language;
  FontDescription _font;
  std::string _utf8;
  std::vector<int> _characterAtByte;
};

std::shared_ptr<const ShapedText> Shape(std::string_view text, const TextStyle& style) {
  auto shaped = std::make_shared<ShapedText>();
  shaped->text = style.richText ? RichText::Parse(text) : RichText::Plain(text);
  // An empty text stays without characters and glyphs, which also makes it usable as an ending
  // that adds nothing.
  if (!shaped->text.characters.empty()) Shaper(*shaped, style.font).Shape();
  return shaped;
}

}  // namespace

std::shared_ptr<const ShapedText> ShapedText::Of(std::string_view text, const TextStyle& style) {
  // Whatever goes unused for a whole generation is dropped.
  static std::unordered_map<std::string, std::shared_ptr<const ShapedText>> recent, older;
  // Holds what changes the shaping. The style's size is left out, as one result in ems serves them
  // all.
  std::string key = fmt::format("{}|{}|{:d}|{}", style.font, Fonts::Language(), style.richText, text);
  if (const auto found = recent.find(key); found != recent.end()) return found->second;

  const auto kept = older.find(key);
  // A text found in the older generation moves on into the recent one. The pointer is copied
  // before the next line may drop the map it came from.
  std::shared_ptr<const ShapedText> shaped = kept != older.end() ? kept->second : Shape(text, style);
  // With 2048 recent texts these become the older generation, and the former older one goes. A
  // caller that still holds a dropped text keeps it alive through its own pointer.
  if (recent.size() >= kCacheGenerationSize) older = std::exchange(recent, {});
  recent.emplace(std::move(key), shaped);
  return shaped;
}

// `count` must be 0 or less than the number of characters, since the loop reads the one at
// `count`. It also steps back to the start of a cluster rather than cut through one. For "ab  cd"
// and a count of 4 both blanks go, and the ending follows "ab".
ShapedText ShapedText::CutAt(int count, const ShapedText& ending) const {
  while (count > 0 && (characters[count - 1].blank || !characters[count].startsCluster)) --count;
  ShapedText cut = *this;
  cut.text.characters.resize(count);
  cut.text.characters += ending.text.characters;
  cut.text.lookIndices.resize(count);
  // The ending takes the look of the last character kept, or of the first one if none is kept, so
  // an ellipsis after a red word is red. Its own looks are not carried over.
  cut.text.lookIndices.resize(cut.text.characters.size(), text.lookIndices[std::max(count - 1, 0)]);
  cut.characters.resize(count);
  cut.characters.insert(cut.characters.end(), ending.characters.begin(), ending.characters.end());
  // Has to come before the ending's glyphs are added: shifted by `count`, they would all match
  // this test and be erased.
  std::erase_if(cut.glyphs, [&](const Glyph& glyph) { return glyph.character >= count; });
  for (const Glyph& glyph : ending.glyphs) cut.glyphs.emplace_back(glyph).character += count;
  return cut;
}

}  // namespace velmora
