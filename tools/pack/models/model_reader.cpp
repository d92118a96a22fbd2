/*
 * Reads the text of a model into a ModelFile, one line at a time. The first word of a line is its
 * key and the rest its value: a shape's name opens a new part, and the lines after it set fields
 * of that part through ReadSetting, while settings above the first part belong to the model
 * itself. Check judges a part only when the next one opens or the file ends, since its settings
 * may come in any order. Faults found here throw ContentError with a place in the file, so no
 * half-read model is returned.
 */
#include <fmt/format.h>

#include <algorithm>

#include "pack/models/model.h"

namespace velmora::pack {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

// Lowers the table's names but not the word, so a shape must be written in lower case; otherwise
// its line is read as a setting.
std::optional<PartShape> ShapeNamed(std::string_view word) {
  for (const auto& entry : EnumTableOf(PartShape{}).Entries()) {
    if (Lower(entry.name) == word) return static_cast<PartShape>(entry.value);
  }
  return std::nullopt;
}

// Item colours come first. A # value that Parse refuses falls through to the same error as an
// unknown name.
Color ColourOf(std::string_view text, const Where& where) {
  for (const auto& [name, colour] : ItemColours()) {
    if (name == text) return colour;
  }
  if (text.starts_with('#')) {
    if (const std::optional<Color> colour = Color::Parse(text)) return *colour;
  }
  throw ContentError(where, fmt::format("'{}' is no colour: give #RRGGBB or one of the item colours", text));
}

// Commas count as spaces, so "1,2,3" and "1 2 3" read alike. Both limits are inclusive.
std::vector<float> Numbers(std::string_view text, const Where& where, size_t least, size_t most) {
  std::string spaced(text);
  std::ranges::replace(spaced, ',', ' ');
  std::vector<float> numbers = ParseNumbers(spaced, where);
  if (numbers.size() < least || numbers.size() > most) {
    throw ContentError(where, least == most ? fmt::format("this takes {} numbers", least)
                                            : fmt::format("this takes {} to {} numbers", least, most));
  }
  return numbers;
}

// One number, or three; one stands for all three.
Vec3 Triple(std::string_view text, const Where& where) {
  const std::vector<float> n = Numbers(text, where, 1, 3);
  // Two numbers lie within the limits given to Numbers, so they have to be refused here.
  if (n.size() == 2) throw ContentError(where, "this takes one number or three");
  return n.size() == 1 ? Vec3(n[0]) : Vec3(n[0], n[1], n[2]);
}

float Single(std::string_view text, const Where& where) { return Numbers(text, where, 1, 1)[0]; }

// A quoted value loses its quotes.
std::string_view Unquoted(std::string_view text) {
  // The length test keeps a lone quote, which is both front and back, from being stripped.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
  return text;
}

// A key that belongs to certain shapes is matched together with the shape, so "taper" on a box
// falls to the last branch and is refused. A key given twice overwrites the first value, except
// for mirror, which adds.
void ReadSetting(ModelPart& part, std::string_view key, std::string_view value, const Where& where) {
  const auto positive = [&](float number) {
    if (number <= 0) throw ContentError(where, fmt::format("{} must be above 0", key));
    return number;
  };
  if (key == "colour" || key == "color") {
    part.colour = ColourOf(value, where);
    part.colourGiven = true;
  } else if (key == "size") {
    part.size = Triple(value, where);
    if (glm::any(glm::lessThanEqual(part.size, Vec3(0)))) throw ContentError(where, "a size must be above 0");
    part.sizeGiven = true;
  } else if (key == "at") {
    part.at = Triple(value, where);
  } else if (key == "turn") {
    part.turn = Triple(value, where);
  } else if (key == "scale") {
    part.scale = Triple(value, where);
  } else if (key == "mirror") {
    // "xz", "x z" and "x,z" all add x, then z. Order and repeats are kept.
    for (const char axis : value) {
      if (axis == ' ' || axis == ',') continue;
      if (axis != 'x' && axis != 'y' && axis != 'z') throw ContentError(where, "mirror takes x, y or z");
      part.mirrors.push_back(axis);
    }
  } else if (key == "on") {
    part.on = value;
  } else if (key == "flat" || key == "smooth") {
    if (!value.empty()) throw ContentError(where, fmt::format("{} takes nothing", key));
    part.flat = key == "flat";
  } else if (key == "segments") {
    const float segments = Single(value, where);
    // The value is read as a float, so 8.5 has to be refused; after these tests the cast below
    // loses nothing.
    if (segments < 3 || segments > 64 || segments != std::floor(segments)) {
      throw ContentError(where, "segments takes a whole number from 3 to 64");
    }
    part.segments = static_cast<int>(segments);
  } else if (key == "profile" && part.shape == PartShape::Lathe) {
    // A second profile line replaces the first. Commas part the pairs here, so Numbers, which
    // turns them into spaces, would not do: "0 0, 1 0.5, 0 1" gives three points.
    part.profile.clear();
    for (const std::string& pair : Cells(value, ',')) {
      const std::vector<float> n = ParseNumbers(pair, where);
      if (n.size() != 2) throw ContentError(where, "a profile is a list of 'radius height' pairs, parted by commas");
      if (n[0] < 0) throw ContentError(where, "a radius cannot be below 0");
      part.profile.emplace_back(n[0], n[1]);
    }
    if (part.profile.size() < 2) throw ContentError(where, "a profile needs two points at least");
  } else if (key == "round" && part.shape == PartShape::Box) {
    part.round = Single(value, where);
    if (part.round < 0) throw ContentError(where, "round cannot be below 0");
  } else if (key == "taper" && part.shape == PartShape::Cylinder) {
    part.taper = Single(value, where);
    if (part.taper < 0) throw ContentError(where, "taper cannot be below 0");
  } else if (key == "thickness" && part.shape == PartShape::Torus) {
    part.thickness = positive(Single(value, where));
    if (part.thickness >= 1) throw ContentError(where, "a torus's thickness is a share of its width, below 1");
  } else if (key == "arc" && part.shape == PartShape::Torus) {
    part.arc = Single(value, where);
    if (part.arc <= 0 || part.arc > 360) throw ContentError(where, "arc takes degrees above 0, up to 360");
  } else if (key == "depth" && (part.shape == PartShape::Extrude || part.shape == PartShape::Emoji)) {
    part.depth = positive(Single(value, where));
  } else if (key == "path" && part.shape == PartShape::Extrude) {
    part.path = Unquoted(value);
  } else if (key == "box" && part.shape == PartShape::Extrude) {
    const std::vector<float> n = Numbers(value, where, 4, 4);
    if (n[2] <= 0 || n[3] <= 0) throw ContentError(where, "a box's width and height must be above 0");
    part.box = {n[0], n[1], n[2], n[3]};
  } else if (key == "back" && part.shape == PartShape::Emoji) {
    if (value != "printed" && value != "plain") throw ContentError(where, "back takes printed or plain");
    part.printBack = value == "printed";
  } else {
    throw ContentError(where, fmt::format("a {} has no setting '{}'", Lower(EnumName(part.shape)), key));
  }
}

// `before` holds only the parts above, so `on` has to name one of those; a match with the part
// itself or a later one does not count.
void Check(const ModelPart& part, const std::vector<ModelPart>& before) {
  if (part.shape == PartShape::Lathe && part.profile.empty()) throw ContentError(part.where, "a lathe needs a profile");
  if (part.shape == PartShape::Extrude && part.path.empty())
    throw ContentError(part.where, "an extrusion needs a path");
  if (part.shape == PartShape::Emoji && part.emoji.empty()) throw ContentError(part.where, "name the emoji: emoji 🍎");
  if (!part.on.empty() && std::ranges::none_of(before, [&](const ModelPart& p) { return p.name == part.on; })) {
    throw ContentError(part.where, fmt::format("there is no part '{}' above this one", part.on));
  }
}

}  // namespace

// Built on the first call and shared after it; the reference stays valid until the program ends.
const std::vector<std::pair<std::string, Color>>& ItemColours() {
  static const std::vector<std::pair<std::string, Color>> colours = {
      {"red", Color::Rgb(0xE8443A)},   {"orange", Color::Rgb(0xFF9325)}, {"yellow", Color::Rgb(0xFFD23A)},
      {"green", Color::Rgb(0x5BBE2C)}, {"blue", Color::Rgb(0x2E8FEA)},   {"purple", Color::Rgb(0x9A5BD8)},
      {"pink", Color::Rgb(0xFF86B8)},  {"brown", Color::Rgb(0xA0662F)},  {"white", Color::Rgb(0xF2EEE6)},
      {"black", Color::Rgb(0x3C3C48)},
  };
  return colours;
}

// The model keeps a pointer to `file`, which must therefore outlive it.
ModelFile ReadModel(const SourceFile& file) {
  ModelFile model{.file = &file};
  Where first{&file, 1};
  for (const Line& line : Lines(file)) {
    const std::string_view text = line.text;
    const size_t split = text.find_first_of(" \t");
    const std::string_view key = text.substr(0, split);
    const std::string_view value = split == text.npos ? std::string_view() : Trim(text.substr(split));
    if (const std::optional<PartShape> shape = ShapeNamed(key)) {
      // Has to run before emplace_back, while back() is still the finished part and the range up
      // to end() - 1 holds the parts above it.
      if (!model.parts.empty()) Check(model.parts.back(), {model.parts.begin(), model.parts.end() - 1});
      ModelPart& part = model.parts.emplace_back(ModelPart{.shape = *shape, .where = line.where});
      const std::vector<std::string_view> words = Words(value);
      // An emoji line holds the emoji, then a name, as in "emoji 🍎 fruit"; other shapes take a
      // name alone, as in "box lid". The name may be left out.
      if (*shape == PartShape::Emoji) {
        if (words.empty()) throw ContentError(line.where, "name the emoji: emoji 🍎");
        part.emoji = words[0];
        if (words.size() > 1) part.name = words[1];
      } else if (!words.empty()) {
        part.name = words[0];
      }
      if (words.size() > (*shape == PartShape::Emoji ? 2u : 1u)) {
        throw ContentError(line.where, "a part's first line holds its shape and its name; settings follow below");
      }
      continue;
    }
    if (model.parts.empty()) {
      if (key == "colour" || key == "color") {
        // Only a name from the table will do here, whereas ColourOf also takes #RRGGBB for a part.
        // The model stores the name, not the colour's value.
        if (std::ranges::none_of(ItemColours(), [&](const auto& entry) { return entry.first == value; })) {
          throw ContentError(line.where, fmt::format("'{}' is not one of the item colours", value));
        }
        model.colour = value;
      } else if (key == "theme") {
        if (value.empty()) throw ContentError(line.where, "name the theme");
        model.theme = value;
      } else if (key == "origin") {
        if (value != "middle" && value != "bottom" && value != "top") {
          throw ContentError(line.where, "origin takes middle, bottom or top");
        }
        model.originHeight = value == "bottom" ? -1 : value == "top" ? 1 : 0;
      } else if (key == "size") {
        model.size = Single(value, line.where);
        if (model.size <= 0) throw ContentError(line.where, "a size must be above 0");
      } else {
        throw ContentError(
            line.where,
            fmt::format("'{}' is neither a model's setting (colour, theme, size, origin) nor a shape", key));
      }
      continue;
    }
    ReadSetting(model.parts.back(), key, value, line.where);
    // The same search as in Check, made here so that the error points at the `on` line and not at
    // the part's first line. The newest part is left out of the range.
    if (key == "on" && std::ranges::none_of(model.parts.begin(), model.parts.end() - 1,
                                            [&](const ModelPart& p) { return p.name == value; })) {
      throw ContentError(line.where, fmt::format("there is no part '{}' above this one", value));
    }
  }
  if (model.parts.empty()) throw ContentError(first, "a model needs one part at least");
  // No further shape line comes to set off the check of the last part.
  Check(model.parts.back(), {model.parts.begin(), model.parts.end() - 1});
  return model;
}

}  // namespace velmora::pack
