// The texts in Japanese, the game's first language.
#include "texts/texts.h"

namespace pekorin {

namespace {

// Supplies the words the game shows when the language is Japanese, as rows pairing an id with its
// text. kLanguages points to the exported copy, and Say picks a row by its position, so the rows
// must follow the order of Text. SayInto fills each "{}" from left to right: ResultPlace with
// "120" and "3位" becomes "120 点：ランキング 3位！", so a rewording must keep the values in the order the
// callers pass them. Adjacent literals join without a space or line break. Numbers in the help
// texts, such as the speeds 1～5, do not follow kSpeedBarMax.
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
     "Rank.txt の行が壊れていたので、置き場所の確かな値をそれぞれの表に戻しました。"},
    {Text::RankLeftOut, "置き場所の確かでないものは外しました：{}。"},
    {Text::RankLeftOutMore, "ほか {} 行"},
    {Text::RankKeptAs, "元のファイルは {} に残しました。"},
    {Text::RankNotBackedUp, "Rank.txt を控えに残せないので保存しません（{}）"},
    {Text::RankNotWrittenOver, "Rank.txt を読めなかったので上書きしません（{}）"},
    {Text::RankUnwritableChars, "Rank.txt に書けない文字があるので保存しません"},
    {Text::RankNotSaved, "Rank.txt を保存できません（{}）"},
    {Text::ReplayCaption, "{} ― リプレイ {} フレーム"},
    {Text::ReplayEnded, "（おわり）"},
    {Text::ReplayPaused, "（一時停止）"},
    {Text::HelpTitle, "遊び方"},
    {Text::HelpClose, "F1・Esc・クリックで閉じます（開いている間はゲームが止まります）"},
    {Text::HelpControls, "操作"},
    {Text::HelpPlayer2,
     "(･ω･) プレイヤー2：矢印キー（またはゲームパッド2）で「あれ」を歩かせます。"
     "タイトルでは上下キーで選び、Enterで決定。項目をクリックしても選べます。"},
    {Text::HelpPlayer1,
     "(´皿`) プレイヤー1：マウス。ゲームパッド1にすると、二人対戦で雑魚の群れ全体を"
     "動かせます。フィールド下のボタンで二人それぞれの装置を切り替えます。"},
    {Text::HelpBackToTitle,
     "「タイトルにもどる」ボタン、右クリックメニューの「タイトルへ」、Ctrl+Zで"
     "タイトルに戻ります。"},
    {Text::HelpKeys,
     "P・Esc・Pauseで一時停止と再開。F1で遊び方。M で消音、F5/F6 で音楽、F7/F8 "
     "で効果音の音量。F11 で全画面、F12 でスクリーンショット、F3 でフレームの数値。"},
    {Text::HelpKeyboardPlay,
     "試合のあと：Enter・スペース・パッドのボタン2でタイトルへ、R・ボタン3で同じモードを"
     "もう一度。タイトルでは Z/X で速さ、C/V で雑魚の数（パッドはボタン5/6と7/8）。"},
    {Text::HelpModes, "モードと得点"},
    {Text::HelpSolo,
     "1人用（雑魚2～10匹）：雑魚は逃げ、仲間を助けに行きます。得点は残り時間の"
     "フレーム数（1秒に40）の半分。ただし6匹未満では0点です。上位3つが残ります。"},
    {Text::HelpHundred,
     "百人切り（100匹、20秒）：雑魚は逃げるだけで、生き返りません。得点は残り時間の"
     "フレーム数。上位10が残ります。"},
    {Text::HelpVersus,
     "2人対戦：プレイヤー1はゲームパッド1で群れを動かし、草原の仲間を生き返らせます。"
     "プレイヤー2が捕まえます。得点はつきません。"},
    {Text::HelpScores,
     "得点はやりこみ度に加わり、称号が上がります。左のバーは速さ（1～5）と雑魚の数。"},
    {Text::HelpRules, "ルール"},
    {Text::HelpCatching,
     "雑魚に体ごとぶつかって捕まえます。全部の雑魚が同時に捕まった状態になればクリア。"
     "制限時間は41秒（百人切りは20秒）です。"},
    {Text::HelpMeadow,
     "捕まった雑魚は草原へ運ばれます。草原の死体に生きた雑魚が触れると生き返ります"
     "（百人切りを除く）。死体の上に立っていれば、生き返りを防げます。"},
    {Text::HelpWalls, "壁は「あれ」と雑魚の行く手をふさぎます。"},
    {Text::HelpFire,
     "火に触れた雑魚は燃えて死にます。「あれ」が火に入ると遅くなり、時間が倍の速さで"
     "減ります。"},
    {Text::HelpNet, "網の上では「あれ」が遅くなります（百人切りにはありません）。"},
    {Text::HelpHurry,
     "残り7秒（百人切りは10秒）から大急ぎ：時間のバーが赤くなり、「あれ」は速く"
     "走れるようになり、曲が変わります。時間切れの後は、もう捕まえられません。"},
    {Text::Paused, "一時停止中"},
    {Text::PausedHint, "P・Esc・Pause で再開"},
    {Text::PausedFocusHint, "ウィンドウを選ぶと再開します"},
    {Text::HelpItem, "遊び方"},
    {Text::PadMissing1,
     "プレイヤー1はゲームパッド1の設定ですが、つながっていません。フィールド下の「(´皿`)」ボタン"
     "でマウスに戻せます。"},
    {Text::PadMissing2,
     "プレイヤー2はゲームパッド2の設定ですが、つながっていません。フィールド下の「(･ω･)」ボタン"
     "でキーボードに戻せます。"},
    {Text::PadConnected, "ゲームパッドがつながりました（いま {} 台）。"},
    {Text::PadRemoved,
     "ゲームパッドが外れました（いま {} 台）。装置はフィールド下の「(´皿`)」「(･ω･)」ボタンで"
     "切り替えます。"},
    {Text::VersusWithoutPad,
     "ゲームパッド1なしの2人対戦です。群れは動かせません。パッドをつないで、フィールド下の"
     "「(´皿`)」ボタンで選んでください。"},
    {Text::Volumes, "音量　音楽 {} %　効果音 {} %"},
    {Text::ResultPlace, "{} 点：ランキング {}！"},
    {Text::ResultNoPlace, "{} 点：ランキングには届きませんでした"},
    {Text::ResultTooFew, "{} 点：雑魚6匹未満では得点になりません"},
    {Text::ResultOutOfTime, "時間切れ：{} / {} 匹"},
    {Text::ResultCatcherWon, "プレイヤー2 (･ω･) の勝ち：全部つかまえた"},
    {Text::ResultHerdWon, "プレイヤー1 (´皿`) の勝ち：群れが逃げきった"},
    {Text::ResultKeys, "Enter：タイトルへ　R：もう一度"},
    {Text::ReplaysItem, "リプレイ一覧"},
    {Text::ReplaysTitle, "リプレイ一覧"},
    {Text::ReplaysKeys, "↑↓：選ぶ　Enter：見る　Delete：消す　Esc か F9：閉じる"},
    {Text::ReplaysNone,
     "リプレイはまだありません。記録を出したリプレイと、試合をした最近10回のプレイのリプレイがここに"
     "残ります。"},
    {Text::ReplaysFolder, "フォルダ：{}"},
    {Text::ReplaysDamaged, "壊れています"},
    {Text::ReplaysRecord, "記録"},
    {Text::ReplaysSession, "プレイ"},
    {Text::ReplaysSolo, "1人用"},
    {Text::ReplaysHundred, "100匹"},
    {Text::ReplaysVersus, "2人対戦"},
    {Text::ReplaysOther, "その他"},
    {Text::ReplaysPoints, "{} 点"},
    {Text::ReplaysConfirm, "{} のリプレイを消しますか？　Y：消す　N：残す"},
    {Text::ReplaysDeleted, "リプレイを消しました。"},
    {Text::ReplaysCannotDelete, "リプレイを消せません：{}"},
    {Text::ReplaysCannotWatch, "このリプレイは見られません：{}"},
    {Text::ReplaySign, "リプレイ　{} / {} フレーム"},
    {Text::ReplaySignPaused, "一時停止"},
    {Text::ReplaySignEnded, "終わり"},
    {Text::ReplaySignKeys, "F1：リプレイのキー"},
    {Text::ReplaySignBack, "F9：リプレイ一覧へ"},
    {Text::ReplayKeysTitle, "リプレイのキー"},
    {Text::ReplayKeyPause, "Space、P、Esc：一時停止と再開"},
    {Text::ReplayKeyStep, "→：1フレーム進む（一時停止中）"},
    {Text::ReplayKeyBack, "←：1フレーム戻る"},
    {Text::ReplayKeyPage, "Page Up / Page Down：10秒戻る／進む"},
    {Text::ReplayKeyEnds, "Home / End：最初へ／最後へ"},
    {Text::ReplayKeySpeed, "+ / -：速く／遅く（×0.5〜×4）"},
    {Text::ReplayKeyClose, "F1：この一覧を閉じる"},
}};
// Say indexes the table with the id's number and does not look at the row's own id, so a misplaced
// row would show one text where another belongs. The check runs while compiling and compares each
// row's id with its index: BackToTitle is number 4 in Text and SpeedScale number 5, so swapping
// their rows fails at index 4. It refuses an empty text as well. A new id in Text shifts the
// numbers of those after it, so its row goes at the same place here. Text::Count gives the table's
// size and has no row.
static_assert(EveryTextInOrder(kJapanese));

}  // namespace

// texts.h declares this name extern, which lets kLanguages take its address in whichever file
// includes languages.h; a const without that declaration would stay private to this file. The
// check needs a constexpr table, which kJapanese is, and this is a copy of it. Copying duplicates
// the ids and the views, while the characters stay in the string literals, which last as long as
// the program. The initializer is a constant expression, so the table is filled before any
// start-up code runs and the initializers of other files can read it.
const TextTable kJapaneseTexts = kJapanese;

}  // namespace pekorin
