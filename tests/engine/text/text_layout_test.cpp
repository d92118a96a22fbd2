#include "engine/text/text_layout.h"

#include <gtest/gtest.h>

#include "engine/core/utf8.h"
#include "engine/text/rich_text.h"

namespace velmora {
namespace {

// The lines with bars between them, less the blanks that hang over their ends.
std::string LinesOf(const TextLayout& layout) {
  std::string text;
  for (const TextLine& line : layout.Lines()) {
    if (&line != &layout.Lines().front()) text += '|';
    for (int i = line.first; i < line.end; ++i) Utf8::Append(text, layout.Characters()[i].code);
    while (text.ends_with(' ') || text.ends_with('\n')) text.pop_back();
  }
  return text;
}

Rect BoxAsWideAs(std::string_view text, float height = 1000) { return {0, 0, TextLayout::Measure(text, {}).x, height}; }

// A text laid out in a box as wide as `room`, and the lines it must fall into.
struct Breaking {
  std::string_view text, room, lines;
};

void ExpectLines(std::initializer_list<Breaking> cases) {
  for (const auto& [text, room, lines] : cases) {
    EXPECT_EQ(LinesOf(TextLayout(text, {}, BoxAsWideAs(room))), lines) << text;
  }
}

TEST(TextLayout, BreaksLinesWhereEachScriptAllows) {
  ExpectLines({
      {"one two three", "one two", "one two|three"},
      {"one\n\ntwo\n", "one two", "one||two|"},
      {"mmmmm", "mmm", "mmm|mm"},
      {"один два", "один д", "один|два"},
      {"あいう。えお", "あいう", "あい|う。|えお"},
      {"恭喜你过关", "恭喜你", "恭喜你|过关"},
      {"다음 레벨로", "다음 레벨", "다음|레벨로"},
  });
}

// Closing marks, small kana and the long-vowel mark start no line, and opening brackets end none. A run of katakana
// stays whole on a line that can hold it, and one longer than the line fills it. A paragraph does not end on a lone
// letter when the line above can spare it one, unless that would break a whole word.
TEST(TextLayout, BreaksJapaneseAsItIsTypesetAndLeavesNoLetterAlone) {
  ExpectLines({
      {"あいうえおっか", "あいうえお", "あいうえ|おっか"},
      {"アイウエオャカ", "アイウエオ", "アイウエ|オャカ"},
      {"あいうタップして", "あいうタッ", "あいう|タップして"},
      {"あいうゲームを", "あいうゲー", "あいう|ゲームを"},
      {"あいうポイント。", "あいうポイン", "あいう|ポイント。"},
      {"ゴールド・タイル", "ゴールド・タイ", "ゴールド・|タイル"},
      {"あアイウエオカ", "あアイウ", "あアイウ|エオカ"},
      {"タップあ", "タップ", "タップ|あ"},
      {"あいうえおーか", "あいうえお", "あいうえ|おーか"},
      {"あいうえお」か", "あいうえお", "あいうえ|お」か"},
      {"あいうえお、か", "あいうえお", "あいうえ|お、か"},
      {"あいう「えおか", "あいうえ", "あいう|「えおか"},
      {"あいうえおか", "あいうえお", "あいうえ|おか"},
      {"あいうえおか！", "あいうえお", "あいうえ|おか！"},
      {"あいうえおか\nき", "あいうえお", "あいうえ|おか|き"},
      {"one two a", "one two", "one|two a"},
      {"onetwo a", "onetwo", "onetwo|a"},
  });
}

// Lines of the game's own texts: a line ends between phrases, or else between words, where the line can hold what
// follows up to the next such break. A phrase ends after punctuation and を, and before kanji or katakana after kana;
// a word ends after a katakana word, between kanji and katakana, and after a particle that follows either. Inside a
// word, a line ends before the endings of a verb and the polite words (ません, でした, ございます), not among their
// letters, and a particle starts no line that a phrase could start.
TEST(TextLayout, KeepsJapanesePhrasesAndWordsWholeWhereALineCanHoldThem) {
  ExpectLines({
      {"最後まで見ると報酬がもらえます", "最後まで見ると報酬", "最後まで見ると|報酬がもらえます"},
      {"集めてごほうびをもらおう！", "集めてごほうびをも", "集めてごほうびを|もらおう！"},
      {"到達したゴールド報酬を受け取れます。", "到達したゴールド報", "到達したゴールド|報酬を|受け取れます。"},
      {"毎日のごほうび", "毎日のごほう", "毎日の|ごほうび"},
      {"このアイテムは毎日のごほうびでもらえます。", "このアイテムは毎日のごほ",
       "このアイテムは毎日の|ごほうびでもらえます。"},
      {"カギがたまったね！模様替えしよう！", "カギがたまったね", "カギが|たまったね！|模様替えし|よう！"},
      {"Facebookでログインできませんでした。", "Facebookでログインでき", "Facebookでログイン|できませんでした。"},
      {"倍率が最低にもどります！", "倍率が最低にも", "倍率が最低に|もどります！"},
      {"スマートフォンではこのアプリのページが開きます。", "スマートフォンで",
       "スマートフォン|ではこのアプリの|ページが|開きます。"},
      {"前のなかまを先にお世話しよう", "前のなかまを先にお", "前のなかまを先に|お世話しよう"},
      {"接続を確認して、もう一度お試しください。", "接続を確認して、もう一度",
       "接続を確認して、|もう一度お試しください。"},
      {"応答を読み取れませんでした。しばらくしてからお試しください。", "応答を読み取れません",
       "応答を読み取れ|ませんでした。|しばらくしてから|お試しください。"},
      {"ログインできませんでした。もう一度お試しください。", "ログインできませんで",
       "ログイン|できませんでした。|もう一度|お試しください。"},
      {"ご不便をおかけしました。お待ちいただきありがとうございます！", "ご不便をおかけしました。お待ちい",
       "ご不便をおかけしました。|お待ちいただき|ありがとうございます！"},
      {"集めたゴールドタイルを失います！", "集めたゴールドタイル", "集めた|ゴールドタイルを|失います！"},
  });
}

// A phrase that leaves a line short gives way to a word, such as the verb that helps the one before it or a polite
// お that leads a word, where the lines come out more even for it.
TEST(TextLayout, EvensOutShortJapaneseLinesAtTheEdgesOfWords) {
  ExpectLines({
      {"星をつけてもらえると、ほかのプレイヤーに見つけてもらいやすくなります！", "星をつけてもらえると、ほかのプ",
       "星をつけてもらえると、ほかの|プレイヤーに見つけて|もらいやすくなります！"},
      {"ダウンロードに失敗しました。接続を確認してもう一度お試しください。", "ダウンロードに失敗しました。",
       "ダウンロードに失敗しました。|接続を確認してもう一度|お試しください。"},
      {"コインが足りない？動画を見てもらおう！", "コインが足りない？動", "コインが足りない？|動画を見て|もらおう！"},
      {"今シーズンのゴールド報酬すべて", "今シーズンのゴールド報酬す", "今シーズンの|ゴールド報酬すべて"},
  });
  // Set from either edge, a text fills its first line and may leave its last short, as a column does.
  for (const TextAlignment edge : {TextAlignment::Left, TextAlignment::TopLeft, TextAlignment::Right,
                                   TextAlignment::TopRight, TextAlignment::BottomRight}) {
    const TextLayout column("今シーズンのゴールド報酬すべて", {.alignment = edge},
                            BoxAsWideAs("今シーズンのゴールド報酬す"));
    EXPECT_EQ(LinesOf(column), "今シーズンのゴールド|報酬すべて") << EnumName(edge);
  }
}

// Keeping phrases whole costs a text neither its size nor its end: where it would, lines break as near the edge as
// they may.
TEST(TextLayout, GivesUpJapanesePhrasesBeforeItShrinksOrCutsATextOff) {
  const std::string_view text = "到達したゴールド報酬を受け取れます。";
  const float twoLines = TextLayout::Measure("到\n達", {}).y;
  const float width = TextLayout::Measure("到達したゴールド報", {}).x;
  for (const TextStyle& style : {TextStyle{.shrinkToFit = true}, TextStyle{.overflow = TextOverflow::Ellipsis}}) {
    const TextLayout layout(text, style, {0, 0, width, twoLines});
    EXPECT_EQ(LinesOf(layout), "到達したゴールド報|酬を受け取れます。");
    EXPECT_FLOAT_EQ(layout.FontSize(), style.size);
    EXPECT_FALSE(layout.Overflows());
  }
}

TEST(TextLayout, HasAGlyphForEveryScriptInOneText) {
  const TextLayout layout("AéğЖあ漢한过🙂", {}, {0, 0, 1000, 100});
  ASSERT_EQ(layout.Characters().size(), 9u);
  for (const TextCharacter& character : layout.Characters()) EXPECT_TRUE(character.visible) << int(character.code);
}

TEST(TextLayout, TakesOutTagsAndLeavesWhatOnlyLooksLikeOne) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"<color=#FF0000>a<size=20>b</color>c</size>", "abc"},
      {"<b>a</b><br><color=green>b", "a|b"},
      {"1 < 2 > 0 <3", "1 < 2 > 0 <3"},
      {"<color=no>a<size=>b<hero>", "<color=no>a<size=>b<hero>"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(LinesOf(TextLayout(text, {.wrap = false}, {})), shown);
  EXPECT_EQ(LinesOf(TextLayout("<b>a", {.wrap = false, .richText = false}, {})), "<b>a");
  EXPECT_NEAR(TextLayout::Measure("<size=200%>ab</size>", {}).x, 2 * TextLayout::Measure("ab", {}).x, 0.01f);
}

// Text inside <nobr> ends no line between two of its letters, where a hyphen or a space would end one elsewhere, but
// for a run that no line can hold; around it, lines end as they would.
TEST(TextLayout, KeepsWhatNobrHoldsOnOneLine) {
  ExpectLines({
      {"<nobr>saved-games</nobr>/<nobr>of-the-family</nobr>", "saved-games/of-the-", "saved-games/|of-the-family"},
      {"one <nobr>two three</nobr> four", "two three", "one|two three|four"},
      {"<nobr>mmmmm</nobr>", "mmm", "mmm|mm"},
  });
}

TEST(TextLayout, ShowsEscapedTextAsItStands) {
  for (const std::string_view outside :
       {"<color=#FF0000>red</color>", "<link=file:///etc>x</link>", "a</noparse>b", "<"}) {
    const TextLayout layout(RichText::Escape(outside), {.wrap = false}, {});
    EXPECT_EQ(LinesOf(layout), outside);
    EXPECT_TRUE(layout.Links().empty()) << outside;
  }
  EXPECT_EQ(LinesOf(TextLayout("<noparse><b>a</b>", {.wrap = false}, {})), "<b>a</b>");
}

TEST(TextLayout, ShrinksBeforeItSplitsAWordAndReportsWhatStillOverflows) {
  const TextStyle style{.size = 40, .shrinkToFit = true, .minSize = 20};
  const float width = TextLayout::Measure("Congratulations", style).x;
  const TextLayout shrunk("Congratulations", style, {0, 0, width * 0.75f, 200});
  EXPECT_EQ(shrunk.Lines().size(), 1u);
  EXPECT_NEAR(shrunk.FontSize(), 30, 0.5f);
  EXPECT_FALSE(shrunk.Overflows());

  const TextLayout cramped("Congratulations", style, {0, 0, width * 0.4f, 24});
  EXPECT_FLOAT_EQ(cramped.FontSize(), 20);
  EXPECT_TRUE(cramped.Overflows());
}

TEST(TextLayout, CutsOffWithAnEllipsis) {
  const TextLayout layout("one two three", {.overflow = TextOverflow::Ellipsis}, BoxAsWideAs("one two….", 40));
  EXPECT_EQ(LinesOf(layout), "one two…");
}

TEST(TextLayout, AlignsInItsBox) {
  const Rect box{10, 20, 400, 300};
  const auto bounds = [&](TextAlignment alignment) { return TextLayout("Hi", {.alignment = alignment}, box).Bounds(); };
  EXPECT_FLOAT_EQ(bounds(TextAlignment::TopLeft).x, 10);
  EXPECT_FLOAT_EQ(bounds(TextAlignment::TopLeft).YMax(), 320);
  EXPECT_FLOAT_EQ(bounds(TextAlignment::BottomRight).XMax(), 410);
  EXPECT_FLOAT_EQ(bounds(TextAlignment::BottomRight).y, 20);

  const auto quad = TextLayout("H", {}, box).Characters()[0].quad;
  EXPECT_LT(Distance((quad[0] + quad[2]) / 2.0f, box.Center()), 0.5f);
}

TEST(TextLayout, FindsCaretsAndLinksByPoint) {
  const TextLayout layout("ab\n<link=\"terms\">cd</link>\n", {}, {0, 0, 400, 300});
  for (int index = 0; index <= 6; ++index) EXPECT_EQ(layout.IndexAt(layout.CaretAt(index).Center()), index);
  EXPECT_EQ(layout.SelectionRects(1, 4).size(), 2u);

  const int link = layout.LinkAt(layout.CaretAt(4).Center());
  ASSERT_EQ(link, 0);
  EXPECT_EQ(layout.Links()[link], "terms");
  EXPECT_EQ(layout.LinkAt(layout.CaretAt(1).Center()), -1);
}

}  // namespace
}  // namespace velmora
