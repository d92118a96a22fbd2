/*
 * Rebuilds a curve from its text key by key, throwing EngineError at the first key without two to
 * four numbers.
 */
#include "engine/tweens/curve_field.h"

#include "engine/core/log.h"
#include "engine/core/strings.h"

namespace velmora {

void FieldTraits<Curve>::FromText(Curve& curve, std::string_view text, FieldContext&) {
  curve = {};
  for (const std::string& key : Strings::SplitNonEmpty(text, ';')) {
    const std::vector<float> numbers = ParseFloats(key);
    if (numbers.size() < 2 || numbers.size() > 4) throw EngineError("\"{}\" is not a key of a curve", key);
    const bool sloped = numbers.size() > 2;
    // With three numbers back() is numbers[2], so one slope serves both sides.
    curve.AddKey({numbers[0], numbers[1], sloped ? numbers[2] : 0, sloped ? numbers.back() : 0});
  }
}

}  // namespace velmora
