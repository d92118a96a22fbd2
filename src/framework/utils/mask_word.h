#pragma once

#include <string>
#include <string_view>
#include <vector>

// A filter of listed words, blind to case. Add the words before checking texts, on one thread.
namespace velmora::MaskWord {

void SetWord(std::string_view word);
void SetWords(const std::vector<std::string>& words);
// True when the text is clean.
bool Check(std::string_view text);
// Masks each listed word, the longest first, character for character.
std::string Format(std::string_view text, char32_t mask = '*');

}  // namespace velmora::MaskWord
