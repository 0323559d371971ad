// The texts in Japanese, the game's first language.
#include "texts/texts.h"

namespace pekorin {

namespace {

// Holds the same keys in the same order as the English table, so a text added, moved or removed
// here needs the same change there. The number of {} in an entry must agree too: ReplayCaption
// takes two values, RankTitle one. The wide spaces that open WindowCaption and TimeLeft are
// characters of the text, not indentation to tidy away.
constexpr TextTable kJapanese = {{
    {Text::ApplicationTitle, "ペコリン探検記２　～仮題～"},
    {Text::WindowCaption, "　　ペコリン探検記　～午後の丘で～ "},
    {Text::FieldTitle, "ペコリン探検記 ～午後の丘で～"},
    {Text::TitleInstruction, "説明書読まんとお前んちの白アリが全員死ぬぞ"},
    {Text::BackToTitle, "タイトルにもどる"},
    {Text::SpeedScale, "(鈍)←あれのはやさ→（速）"},
    {Text::CritterScale, "(小)←雑魚の数→（多）"},
    {Text::P1Mouse, "(´皿`) ： マウス"},
    {Text::P1Pad, "(´皿`) ： ジョイパッド"},
    {Text::P2Keyboard, "(･ω･) ： キーボード"},
    {Text::P2Pad, "(･ω･) ： ジョイパッド"},
    {Text::LifetimeHeading, "やりこみ度"},
    {Text::LifetimeGreeting, "うっへへーい"},
    {Text::LifetimeCount, "{}ペコリン"},
    {Text::SoloHeading, "1Pランキング"},
    {Text::HundredHeading, "百人切りランキング"},
    {Text::Place1, "1位"},
    {Text::Place2, "2位"},
    {Text::Place3, "3位"},
    {Text::Place4, "4位"},
    {Text::Place5, "5位"},
    {Text::Place6, "6位"},
    {Text::Place7, "7位"},
    {Text::Place8, "8位"},
    {Text::Place9, "9位"},
    {Text::Place10, "10位"},
    {Text::HundredPlace, "{}は{}"},
    {Text::SoloPlace1, "一位は{}"},
    {Text::SoloPlace2, "二位は{}"},
    {Text::SoloPlace3, "三位は{}"},
    {Text::RunningScore, "ただいまのスコア{}"},
    {Text::TimeLeft, "　　　　　　　時間切れまであと{}秒ですよん"},
    {Text::RankTitle, "格付 ：{}"},
    {Text::GoroTitle, "五郎さん"},
    {Text::FourTitle, "四番さん"},
    {Text::ToTitleMenu, "タイトルへ"},
    {Text::FilesDamaged, "えらーがえららでえらららら（お前なんか変なトコいじったろ）"},
    {Text::RankLinesRearranged,
     "Rank.txt の行の区切りが壊れていたので、読めた値をそれぞれの表に戻しました（元のファイルは "
     "Rank.txt.bak に残します）"},
    {Text::RankNotBackedUp, "Rank.txt を Rank.txt.bak に残せないので保存しません（{}）"},
    {Text::RankNotWrittenOver, "Rank.txt を読めなかったので上書きしません（{}）"},
    {Text::RankUnwritableChars, "Rank.txt に書けない文字があるので保存しません"},
    {Text::RankNotSaved, "Rank.txt を保存できません（{}）"},
    {Text::ReplayCaption, "{} ― リプレイ {} フレーム"},
    {Text::ReplayEnded, "（おわり）"},
    {Text::ReplayPaused, "（一時停止）"},
}};
// Catches a misplaced entry when the game is built instead of when a wrong text is shown.
static_assert(EveryTextInOrder(kJapanese));

}  // namespace

// The table itself cannot be named outside this file, so this constant carries its contents out.
// Edit the entries above, not this line.
const TextTable kJapaneseTexts = kJapanese;

}  // namespace pekorin
