#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "gallery/checks.h"

namespace velmora::gallery_checks {

// A page's rows, each of them words with a piece that stands beside them or on their corner.
struct WordsBeside {
  const char* page;
  // The node whose children are the rows; or, where it holds "{}", each row's own path, numbered from 1 to `count`.
  const char* rows;
  const char* words;
  const char* piece;
  int count = 0;
};

inline void PrintTo(const WordsBeside& list, std::ostream* out) { *out << list.page; }

// The rows of a page in one language.
class RowsOfWords : public testing::TestWithParam<std::tuple<WordsBeside, std::string>> {
 protected:
  // Opens the page in the case's language and hands `measure` each row that shows its piece, with its words' letters
  // and the piece's area: the words of such a row show too, and some row shows its piece.
  static void MeasureRows(
      const std::function<void(std::string_view row, Text& words, Rect letters, Rect piece)>& measure) {
    const auto& [list, locale] = GetParam();
    CheckPage(list.page, {.locale = locale}, [&](Driver& game) {
      struct Row {
        std::string name;
        Ref<Node> words, piece;
      };
      std::vector<Row> rows;
      if (list.count == 0) {
        const Ref<Node> parent = game.Find(list.rows);
        ASSERT_TRUE(parent) << list.rows;
        for (const Ref<Node>& row : parent->Children())
          rows.push_back({row->Name(), row->Find(list.words), row->Find(list.piece)});
      }
      // Found from the scene, as a row that holds no picture of its own is not.
      for (int number = 1; number <= list.count; ++number) {
        const std::string row = fmt::format(fmt::runtime(list.rows), number);
        rows.push_back(
            {row, game.Find(fmt::format("{}/{}", row, list.words)), game.Find(fmt::format("{}/{}", row, list.piece))});
      }
      int shown = 0;
      for (const auto& [row, words, piece] : rows) {
        if (!piece || !NodeSearch::IsVisible(*piece)) continue;
        ++shown;
        ASSERT_TRUE(words && NodeSearch::IsVisible(*words)) << row;
        measure(row, *words->Get<Text>(), LettersOf(*words), NodeSearch::ScreenArea(*piece));
      }
      EXPECT_GT(shown, 0) << "no row shows its piece";
    });
  }
};

}  // namespace velmora::gallery_checks
