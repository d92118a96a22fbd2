/*
 * Puts keyed or formatted strings into text components, and runs a number up or down in one as a
 * routine. The setters return at once, while the count goes on over many frames and writes the
 * text anew at each step.
 */
#include "services/screens/text_extensions.h"

#include "engine/canvas/text.h"
#include "engine/core/numbers.h"
#include "framework/utils/utils.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"

namespace velmora {
namespace ExtendMethods {
namespace {

// With no arguments the formatter is passed by, so braces in the text stay as they were written.
std::string Filled(std::string_view format, const TextArguments& args) {
  return args.empty() ? std::string(format) : FormatWith(format, args);
}

}  // namespace

void SetString(LocalizeTextMeshProUGUI* text, std::string_view key, const TextArguments& args) {
  if (!text) return;
  const LocalizationManager& texts = LocalizationManager::Instance();
  // An empty key goes the plain way even when there are arguments.
  const bool plain = key.empty() || args.empty();
  text->SetText(plain ? texts.GetLocalizedString(key) : texts.GetLocalizedStringWithFormats(key, args), true);
}

void SetFormat(LocalizeTextMeshProUGUI* text, std::string_view format, const TextArguments& args) {
  if (text) text->SetText(Filled(format, args), true);
}

void SetFormat(Text* text, std::string_view format, const TextArguments& args) {
  if (text) text->SetText(Filled(format, args));
}

}  // namespace ExtendMethods

namespace CommonUtils {

// Awaits the overload with a prefix, giving it an empty one, and calls back only after the last
// number has had its wait.
Routine DoNumberJump(Ref<LocalizeTextMeshProUGUI> text, int from, int to, float time, std::string suffix,
                     Action<> action) {
  co_await DoNumberJump(text, from, to, time, std::string(), std::move(suffix));
  action();
}

// The strings and the text are taken by value because the routine outlives the call: a reference
// could dangle after the first wait.
Routine DoNumberJump(Ref<LocalizeTextMeshProUGUI> text, int from, int to, float time, std::string prefix,
                     std::string suffix) {
  constexpr float kStepsPerSecond = 30;

  // At least one step, or a time of 0 would make the divisions below divide by zero. From 0 to 90
  // in 1 second there are 30 steps with a stride of 3.
  const int steps = std::max(Numbers::ToInt(time * kStepsPerSecond), 1);
  const float stride = static_cast<float>(to - from) / static_cast<float>(steps);
  for (int step = 0; step <= steps; ++step) {
    // The last step shows the target itself, as the sum in floats may miss it by a fraction.
    const int number =
        step == steps ? to : Numbers::ToInt(static_cast<float>(from) + stride * static_cast<float>(step));
    text->SetText(prefix + CommonUtils::FormatNumber(number) + suffix, true);
    co_await Seconds(time / static_cast<float>(steps));
  }
}

}  // namespace CommonUtils
}  // namespace velmora
