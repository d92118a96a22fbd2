#pragma once

#include <string>
#include <string_view>

#include "engine/data/format.h"
#include "engine/routines/routine.h"

namespace velmora {

class LocalizeTextMeshProUGUI;
class Text;

// These ignore a null text, and leave a localized one without a key, so that a change of language does not touch it.
namespace ExtendMethods {

using TextArguments = std::vector<FormatArgument>;

void SetString(LocalizeTextMeshProUGUI* text, std::string_view key, const TextArguments& args = {});
// Without arguments the format is shown as it stands.
void SetFormat(LocalizeTextMeshProUGUI* text, std::string_view format, const TextArguments& args = {});
void SetFormat(Text* text, std::string_view format, const TextArguments& args = {});

}  // namespace ExtendMethods

namespace CommonUtils {

// Counts from one number to another in thirty steps a second.
Routine DoNumberJump(Ref<LocalizeTextMeshProUGUI> text, int from, int to, float time, std::string suffix = {},
                     Action<> action = nullptr);
Routine DoNumberJump(Ref<LocalizeTextMeshProUGUI> text, int from, int to, float time, std::string prefix,
                     std::string suffix);

}  // namespace CommonUtils
}  // namespace velmora
