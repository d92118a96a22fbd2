/*
 * Reads particle settings from layout text and JSON, and evaluates size over lifetime. A module's
 * text goes through SetFieldsFromList, which looks up each name in the module's field list, while
 * a burst has a short form of its own.
 */
#include "engine/render/particles/particle_modules.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/strings.h"

namespace velmora {

void FieldTraits<ParticleBurst>::FromText(ParticleBurst& burst, std::string_view text, FieldContext&) {
  const size_t at = text.find('@');
  burst.count = MinMaxCurve::Parse(text.substr(0, at));
  if (at != std::string_view::npos) burst.time = FromFieldText<float>(text.substr(at + 1));
}

void FieldTraits<ParticleBurst>::FromJson(ParticleBurst& burst, const Json& json, const JsonOptions& options) {
  FieldsOf<ParticleBurst>().FromJson(&burst, json, options);
}

Json FieldTraits<ParticleBurst>::ToJson(const ParticleBurst& burst, const JsonOptions& options) {
  return FieldsOf<ParticleBurst>().ToJson(&burst, options);
}

Vec2 SizeOverLifetimeModule::Evaluate(float time, float chance) const {
  return separateAxes ? Vec2(x.Evaluate(time, chance), y.Evaluate(time, chance)) : Vec2(size.Evaluate(time, chance));
}

void SetFieldsFromList(const FieldList& fields, void* object, std::string_view list, FieldContext& context) {
  for (size_t start = 0; start < list.size();) {
    // The last item has no semicolon, so its end is the list's size, and the next start lies past
    // it and ends the loop.
    const size_t end = std::min(list.find(';', start), list.size());
    const std::string_view item = Strings::Trim(list.substr(start, end - start));
    start = end + 1;
    if (item.empty()) continue;
    const size_t equals = item.find('=');
    if (equals == std::string_view::npos || !fields.SetFromText(object, Strings::Trim(item.substr(0, equals)),
                                                                Strings::Trim(item.substr(equals + 1)), context)) {
      // Items before the bad one have already been set by now.
      throw EngineError("\"{}\" is no particle setting", item);
    }
  }
}

}  // namespace velmora
