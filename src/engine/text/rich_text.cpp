/*
 * Flattens marked-up text into plain characters, each with an index into a table of looks. The
 * parser goes through the source once: an opening or closing tag that takes effect adds a look to
 * the table, and each character appended takes the look that is last at that moment. A finished
 * look is therefore not edited again, as earlier characters still point at it. The escaping
 * functions go the other way and write markup for the parser to read back.
 */
#include "engine/text/rich_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/utf8.h"

namespace velmora {
namespace {

constexpr std::string_view kPairedTags[] = {"color", "size", "link", "u", "i", "b", "nobr"};
constexpr std::string_view kNoParse = "<noparse>";
constexpr std::string_view kNoParseEnd = "</noparse>";

std::string_view Unquoted(std::string_view value) {
  const bool quoted = value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0];
  return quoted ? value.substr(1, value.size() - 2) : value;
}

// The em is later size * factor + offset, so "30" gives factor 0 and offset 30, "+5" or "-5" keeps
// factor 1 and moves the offset, and "50%" gives factor 0.5 and no offset. from_chars takes no
// leading plus, hence its removal, but does read "inf" and "nan", which the finite check turns
// away.
bool ApplySize(TextLook& look, std::string_view value) {
  const bool relative = value.starts_with('+') || value.starts_with('-');
  if (value.starts_with('+')) value.remove_prefix(1);
  float number = 0;
  if (std::from_chars(value.data(), value.data() + value.size(), number).ec != std::errc()) return false;
  if (!std::isfinite(number)) return false;

  const bool percent = value.ends_with('%');
  look.sizeFactor = percent ? std::abs(number) / 100 : relative ? 1 : 0;
  look.sizeOffset = percent ? 0 : number;
  return true;
}

class Parser {
 public:
  RichText Parse(std::string_view source) {
    for (size_t position = 0; position < source.size();) {
      if (source.substr(position).starts_with(kNoParse)) {
        position = TakeLiterally(source, position + kNoParse.size());
        continue;
      }
      const size_t close = source[position] == '<' ? source.find('>', position) : std::string_view::npos;
      // When the tag is refused, only the "<" itself is appended and the scan goes on right behind
      // it, so a real tag further along, before the same ">", is still found.
      if (close != std::string_view::npos && TakeTag(source.substr(position + 1, close - position - 1))) {
        position = close + 1;
      } else {
        Append(Utf8::Next(source, position));
      }
    }
    return std::move(_text);
  }

 private:
  struct OpenTag {
    std::string_view name;
    std::string_view value;
    // Index into the links, given once at opening, so that replaying the tag after another one
    // closes leads to the same link.
    int link = -1;
  };

  static bool Apply(TextLook& look, const OpenTag& tag) {
    if (tag.name == "color") return (look.color = Color::Parse(tag.value)).has_value();
    if (tag.name == "size") return ApplySize(look, tag.value);
    if (tag.name == "link") look.link = tag.link;
    if (tag.name == "u") look.underline = true;
    if (tag.name == "i") look.italic = true;
    if (tag.name == "nobr") look.keepsTogether = true;
    // Bold changes nothing: the face is as heavy as it comes.
    return true;
  }

  // Up to the closing tag, or to the end of the text.
  size_t TakeLiterally(std::string_view source, size_t position) {
    const size_t end = std::min(source.find(kNoParseEnd, position), source.size());
    while (position < end) Append(Utf8::Next(source, position));
    return std::min(end + kNoParseEnd.size(), source.size());
  }

  void Append(char32_t character) {
    _text.characters.push_back(character);
    _text.lookIndices.push_back(static_cast<int>(_text.looks.size()) - 1);
  }

  bool TakeTag(std::string_view tag) {
    if (tag == "br" || tag == "br/") {
      Append('\n');
      return true;
    }
    if (tag.starts_with('#')) return Open({"color", tag});

    const bool closing = tag.starts_with('/');
    // For "color=red" the name ends at 5 and the value starts at 6. Without an equals sign both
    // limits fall back to the tag's length, and the value is empty.
    const size_t equals = std::min(tag.find('='), tag.size());
    const std::string_view name = tag.substr(closing, equals - closing);
    if (std::ranges::find(kPairedTags, name) == std::end(kPairedTags)) return false;
    if (!closing) return Open({name, Unquoted(tag.substr(std::min(equals + 1, tag.size())))});
    Close(name);
    return true;
  }

  bool Open(OpenTag tag) {
    if (tag.name == "link") {
      tag.link = static_cast<int>(_text.links.size());
      _text.links.emplace_back(tag.value);
    }
    // Worked on as a copy: a value that cannot be read leaves the table as it was, and the tag
    // stays in the text.
    TextLook look = _text.looks.back();
    if (!Apply(look, tag)) return false;
    _open.push_back(tag);
    _text.looks.push_back(look);
    return true;
  }

  // Tags may close in any order.
  void Close(std::string_view name) {
    const auto last = std::find_if(_open.rbegin(), _open.rend(), [&](const OpenTag& tag) { return tag.name == name; });
    if (last == _open.rend()) return;
    // A reverse iterator's base lies one element behind it, so the next one's base is the found
    // tag itself.
    _open.erase(std::next(last).base());
    // Starts from the default look and replays what is still open, in order. With color, u and
    // color open, closing a color brings back the first color and keeps the underline.
    TextLook& look = _text.looks.emplace_back();
    for (const OpenTag& tag : _open) Apply(look, tag);
  }

  RichText _text;
  std::vector<OpenTag> _open;
};

}  // namespace

RichText RichText::Parse(std::string_view text) { return Parser().Parse(text); }

std::string RichText::Escape(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char character : text) {
    if (character == '<') {
      // Each bracket gets a pair of its own, since one pair around the whole text would end at a
      // closing noparse inside it.
      escaped += "<noparse><</noparse>";
    } else {
      escaped += character;
    }
  }
  return escaped;
}

std::string RichText::PathOnLines(std::string_view path) {
  std::string shown;
  // For "a/b" this wraps "a", adds the bare slash, then wraps "b". Empty names, as at a leading or
  // doubled slash, add no tags.
  for (size_t start = 0; start <= path.size();) {
    const size_t slash = std::min(path.find('/', start), path.size());
    if (slash > start) shown += "<nobr>" + Escape(path.substr(start, slash - start)) + "</nobr>";
    if (slash < path.size()) shown += '/';
    start = slash + 1;
  }
  return shown;
}

RichText RichText::Plain(std::string_view text) {
  RichText plain;
  plain.characters = Utf8::Decode(text);
  // Filled with zeros, the index of the default look that each RichText starts with.
  plain.lookIndices.resize(plain.characters.size());
  return plain;
}

}  // namespace velmora
