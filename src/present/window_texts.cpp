/*
 * Holds the window's own wording as two constant tables, one in Japanese and one in English, and
 * hands out each by reference. The tables have the same shape: two sections on the left, one on
 * the right, and paragraphs in the same order with the same pictures, so a change to one calls for
 * the same change in the other. They contain vectors and are built while the program starts, so
 * code that runs before main in another source file can't count on finding them filled.
 */
#include "present/window_texts.h"

namespace pekorin {

namespace {

using P = HelpPicture;

// The values are matched to the fields of WindowTexts by position. Most are plain strings, so two
// in the wrong order would still compile and show the wrong message. Adjacent literals without a
// comma join into one text, so a lost comma merges two fields and shifts those after. %n stands
// where the count of pads goes, %m and %e where the two volumes go; the % after each volume is
// part of the text. The views count bytes, not characters, so cutting one at an arbitrary index
// can split a Japanese character.
const WindowTexts kJapanese{
    "遊び方",
    "F1・Esc・クリックで閉じます（開いている間はゲームが止まります）",
    {
        {"操作",
         {
             {P::Catcher,
              "(･ω･) プレイヤー2：矢印キー（またはゲームパッド2）で「あれ」を歩かせます。"
              "タイトルでは上下キーで選び、Enterで決定。項目をクリックしても選べます。"},
             {P::None,
              "(´皿`) プレイヤー1：マウス。ゲームパッド1にすると、二人対戦で雑魚の群れ全体を"
              "動かせます。フィールド下のボタンで二人それぞれの装置を切り替えます。"},
             {P::None,
              "「タイトルにもどる」ボタン、右クリックメニューの「タイトルへ」、Ctrl+Zで"
              "タイトルに戻ります。"},
             {P::None,
              "P・Esc・Pauseで一時停止と再開。F1で遊び方。M で消音、F5/F6 で音楽、F7/F8 "
              "で効果音の音量。F11 で全画面、F12 でスクリーンショット、F3 でフレームの数値。"},
         }},
        {"モードと得点",
         {
             {P::None,
              "1人用（雑魚2～10匹）：雑魚は逃げ、仲間を助けに行きます。得点は残り時間の"
              "フレーム数（1秒に40）の半分。ただし6匹未満では0点です。上位3つが残ります。"},
             {P::None,
              "百人切り（100匹、20秒）：雑魚は逃げるだけで、生き返りません。得点は残り時間の"
              "フレーム数。上位10が残ります。"},
             {P::None,
              "2人対戦：プレイヤー1はゲームパッド1で群れを動かし、草原の仲間を生き返らせます。"
              "プレイヤー2が捕まえます。得点はつきません。"},
             {P::None,
              "得点はやりこみ度に加わり、称号が上がります。左のバーは速さ（1～5）と雑魚の数。"},
         }},
    },
    {
        {"ルール",
         {
             {P::Critter,
              "雑魚に体ごとぶつかって捕まえます。全部の雑魚が同時に捕まった状態になればクリア。"
              "制限時間は41秒（百人切りは20秒）です。"},
             {P::Meadow,
              "捕まった雑魚は草原へ運ばれます。草原の死体に生きた雑魚が触れると生き返ります"
              "（百人切りを除く）。死体の上に立っていれば、生き返りを防げます。"},
             {P::Wall, "壁は「あれ」と雑魚の行く手をふさぎます。"},
             {P::Fire,
              "火に触れた雑魚は燃えて死にます。「あれ」が火に入ると遅くなり、時間が倍の速さで"
              "減ります。"},
             {P::Net, "網の上では「あれ」が遅くなります（百人切りにはありません）。"},
             {P::None,
              "残り7秒（百人切りは10秒）から大急ぎ：時間のバーが赤くなり、「あれ」は速く"
              "走れるようになり、曲が変わります。時間切れの後は、もう捕まえられません。"},
         }},
    },
    "一時停止中",
    "P・Esc・Pause で再開",
    "ウィンドウを選ぶと再開します",
    "遊び方",
    "プレイヤー1はゲームパッド1の設定ですが、つながっていません。フィールド下の「(´皿`)」ボタン"
    "でマウスに戻せます。",
    "プレイヤー2はゲームパッド2の設定ですが、つながっていません。フィールド下の「(･ω･)」ボタン"
    "でキーボードに戻せます。",
    "ゲームパッドがつながりました（いま %n 台）。",
    "ゲームパッドが外れました（いま %n 台）。装置はフィールド下の「(´皿`)」「(･ω･)」ボタンで"
    "切り替えます。",
    "ゲームパッド1なしの2人対戦です。群れは動かせません。パッドをつないで、フィールド下の"
    "「(´皿`)」ボタンで選んでください。",
    "音量　音楽 %m %　効果音 %e %",
};

// The numbers in the rules and scores are plain text, not taken from the game's code, so a changed
// limit has to be written into both tables by hand. By this text, 10 seconds left at 40 frames a
// second are 400 frames: 200 points for one player with 6 or more critters, 0 with fewer, and 400
// with a hundred critters. The pad notes name buttons by their faces, which differ from the
// Japanese ones, so a face must stay the same throughout one table.
const WindowTexts kEnglish{
    "How to play",
    "F1, Esc or a click closes this page (the game waits while it is open)",
    {
        {"Controls",
         {
             {P::Catcher,
              "(·ω·) Player 2: the arrow keys (or game pad 2) walk the catcher. On the title "
              "screen Up and Down choose and Enter starts; a click on an item starts it too."},
             {P::None,
              "(´Д`) Player 1: the mouse. Set to game pad 1, player 1 steers the whole herd in "
              "a two-player match. The buttons under the field switch each player's device."},
             {P::None,
              "The \"back to the title\" button, the right-click menu or Ctrl+Z return to the "
              "title."},
             {P::None,
              "P, Esc or Pause pause and resume; F1 opens how to play. M mutes, F5/F6 set the "
              "music volume, F7/F8 the effects. F11 full screen, F12 a screenshot, F3 the frame "
              "figures."},
         }},
        {"Modes and scores",
         {
             {P::None,
              "One player (2 to 10 critters): the critters flee and rescue each other. The score "
              "is half the frames left (40 a second), but 0 with fewer than 6 critters. The best "
              "3 are kept."},
             {P::None,
              "Hundred critters (100 critters, 20 seconds): they only flee and never come back. "
              "The score is the frames left. The best 10 are kept."},
             {P::None,
              "Two players: player 1 steers the herd with game pad 1 to bring the caught back to "
              "life in the meadow; player 2 hunts. No score."},
             {P::None,
              "Every score adds to the lifetime total and its rank title. The two bars set the "
              "catcher's speed (1 to 5) and the number of critters."},
         }},
    },
    {
        {"Rules",
         {
             {P::Critter,
              "Run right into a critter to catch it. The match is cleared when every critter is "
              "caught at the same moment, within 41 seconds (20 with a hundred critters)."},
             {P::Meadow,
              "Caught critters are carried to the meadow. A live critter that touches one lying "
              "there brings it back to life (not with a hundred critters) unless you stand on "
              "it: stand on a caught critter to block its revival."},
             {P::Wall, "Walls stop the catcher and the critters."},
             {P::Fire,
              "The fire burns critters that touch it. In the fire the catcher is slowed and the "
              "clock runs twice as fast."},
             {P::Net, "The net slows the catcher (there is none with a hundred critters)."},
             {P::None,
              "In the last 7 seconds (10 with a hundred critters) the hurry phase begins: the "
              "time bar turns red, the catcher may run faster and another tune plays. Once the "
              "time is up nothing more can be caught."},
         }},
    },
    "PAUSED",
    "P, Esc or Pause resumes",
    "Click the window to resume",
    "How to play",
    "Player 1 is set to game pad 1, which is not connected. The (´Д`) button under the field "
    "switches back to the mouse.",
    "Player 2 is set to game pad 2, which is not connected. The (·ω·) button under the field "
    "switches back to the keyboard.",
    "A game pad was connected (%n connected now).",
    "A game pad was removed (%n connected now). The (´Д`) and (·ω·) buttons under the field "
    "switch the devices.",
    "A two-player match without game pad 1: the herd cannot be steered. Connect a pad and "
    "choose it with the (´Д`) button under the field.",
    "Volume: music %m %, effects %e %",
};

}  // namespace

// The table is const and lasts until the program ends, so the reference and the views inside it
// may be kept, and nothing needs freeing.
const WindowTexts& JapaneseWindowTexts() {
    return kJapanese;
}

// The type is the same as for Japanese, so a caller can hold a pointer to either table and change
// language by switching it.
const WindowTexts& EnglishWindowTexts() {
    return kEnglish;
}

}  // namespace pekorin
