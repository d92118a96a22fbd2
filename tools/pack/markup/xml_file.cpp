/*
 * Turns XML text into a tree of elements that own their strings and know their places in the
 * source, and writes such elements back as XML. ParseXml lets pugixml do the parsing, then
 * ChildrenOf copies the nodes in document order while one LineCounter moves along the text with
 * them. The attribute helpers search a plain list, which keeps the written order.
 */
#include "pack/markup/xml_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <pugixml.hpp>

namespace velmora::pack {
namespace {

// Turns offsets, met in rising order, into places.
class LineCounter {
 public:
  explicit LineCounter(const SourceFile& file) : _where{&file} {}

  Where At(ptrdiff_t offset) {
    const std::string& text = _where.file->text;
    // Counts only the line breaks since the last call, so a whole file takes one pass. It cannot
    // go back: a smaller offset gets the line already reached.
    for (; _offset < std::min(offset, std::ssize(text)); ++_offset) _where.line += text[_offset] == '\n';
    return _where;
  }

 private:
  Where _where;
  ptrdiff_t _offset = 0;
};

std::vector<Element> ChildrenOf(const pugi::xml_node& parent, LineCounter& lines) {
  std::vector<Element> children;
  for (const pugi::xml_node& node : parent) {
    Element& element = children.emplace_back(
        Element{.tag = node.name(), .text = node.value(), .where = lines.At(node.offset_debug())});
    for (const pugi::xml_attribute& attribute : node.attributes()) {
      // Names point into the parser's copy of the file.
      const Where where = lines.At(node.offset_debug() + (attribute.name() - node.name()));
      element.attributes.push_back({attribute.name(), {attribute.value(), where}});
    }
    // Comes after the element's own attributes, because the children lie further on in the text
    // and the offsets must keep rising.
    element.children = ChildrenOf(node, lines);
  }
  return children;
}

void AppendEscaped(std::string& out, std::string_view text) {
  for (const char character : text) {
    if (character == '&' || character == '<' || character == '"') {
      // Numeric references need no table of names: an ampersand becomes &#38;.
      out += fmt::format("&#{};", static_cast<int>(character));
    } else {
      out += character;
    }
  }
}

void AppendXml(std::string& out, const Element& element) {
  if (element.tag.empty()) return AppendEscaped(out, element.text);
  out += '<' + element.tag;
  for (const auto& [name, value] : element.attributes) {
    out += ' ' + name + "=\"";
    AppendEscaped(out, value.text);
    out += '"';
  }
  out += '>';
  for (const Element& child : element.children) AppendXml(out, child);
  out += "</" + element.tag + '>';
}

}  // namespace

const Value* FindAttribute(const Attributes& attributes, std::string_view name) {
  for (const Attribute& attribute : attributes) {
    if (attribute.name == name) return &attribute.value;
  }
  return nullptr;
}

void SetAttribute(Attributes& attributes, Attribute attribute) {
  // The attribute was passed by value, so its name stays valid while the list changes.
  TakeAttribute(attributes, attribute.name);
  attributes.push_back(std::move(attribute));
}

Value TakeAttribute(Attributes& attributes, std::string_view name) {
  const auto attribute = std::ranges::find(attributes, name, &Attribute::name);
  if (attribute == attributes.end()) return {};
  Value value = std::move(attribute->value);
  attributes.erase(attribute);
  return value;
}

std::string_view Element::Get(std::string_view name) const {
  const Value* value = FindAttribute(attributes, name);
  return value ? std::string_view(value->text) : std::string_view();
}

std::vector<Element> ParseXml(const SourceFile& file) {
  // Fragment parsing allows several top-level elements and loose text. Without attribute
  // whitespace conversion, line breaks and tabs inside a value are not turned into spaces.
  constexpr unsigned kOptions = (pugi::parse_default | pugi::parse_fragment) & ~pugi::parse_wconv_attribute;
  LineCounter lines(file);
  pugi::xml_document document;
  const auto result = document.load_buffer(file.text.data(), file.text.size(), kOptions, pugi::encoding_utf8);
  if (!result) throw ContentError(lines.At(result.offset), result.description());
  // The elements hold copies of all their strings, so the document may go when this returns.
  return ChildrenOf(document, lines);
}

std::string ToXml(const Element& element) {
  std::string out;
  AppendXml(out, element);
  return out;
}

}  // namespace velmora::pack
