#pragma once
// The main window's own texts: caption, menu bar, status bar panels, mode words and questions.

#include <array>
#include <string_view>

#include "board/BoardTypes.h"

namespace vasq::ui::frmMainTexts {

inline constexpr std::string_view kCaption = "Vasq";

// The menu bar, top-level menus and their items in order. An empty parent marks a top-level
// menu; a caption "-" is a separator line.
struct MenuEntry {
    std::string_view name;
    std::string_view parent;
    std::string_view caption;
    std::string_view shortcut;  // in Qt's portable key text
};

inline constexpr std::array<MenuEntry, 29> kMenus{{
    {"mnuFile", "", "ファイル(&F)", ""},
    {"mnuFileNew", "mnuFile", "新規ゲーム(&N)", ""},
    {"mnuFileNewSingle", "mnuFileNew", "SinglePlay", "Ctrl+N"},
    {"mnuFileNewMulti", "mnuFileNew", "MultiPlay", "Ctrl+M"},
    {"mnuFileOpen", "mnuFile", "保存されたゲーム(&O)...", ""},
    {"mnuFileDeckCreate", "mnuFile", "Deck作成(&D)", "Ctrl+D"},
    {"mnuFileHR", "mnuFile", "-", ""},
    {"mnuFileExit", "mnuFile", "終了(&X)", "Ctrl+Q"},
    {"mnuGame", "", "ゲーム(&G)", ""},
    {"mnuGameSave", "mnuGame", "セーブ(&S)", "Ctrl+S"},
    {"mnuGameTurnEnd", "mnuGame", "ターン終了(&E)", "Ctrl+E"},
    {"mnuGameGameEnd", "mnuGame", "ゲーム終了(&G)", ""},
    {"mnuOperate", "", "ゲーム開始処理(&C)", ""},
    {"mnuOperateStart", "mnuOperate", "Game開始(&S)", "F4"},
    {"mnuOperateMap", "mnuOperate", "Map設定(&M)", "F1"},
    {"mnuOperateDeck", "mnuOperate", "Deckを開く(&D)", "F2"},
    {"mnuOpe", "", "操作(&O)", ""},
    {"mnuOpeMove", "mnuOpe", "移動(&M)", ""},
    {"mnuOpeAttack", "mnuOpe", "攻撃(&A)", ""},
    {"mnuOpeSummon", "mnuOpe", "召喚(&S)", ""},
    {"mnuOpeRepair", "mnuOpe", "回復(&R)", ""},
    {"mnuOpeHr1", "mnuOpe", "-", ""},
    {"mnuOpeData", "mnuOpe", "詳細情報(&D)", ""},
    {"mnuWindow", "", "ウィンドウ(&W)", ""},
    {"mnuWindowMap", "mnuWindow", "マップ表示切換(&M)", "Ctrl+B"},
    {"mnuWindowAllStatus", "mnuWindow", "情報ウィンドウ表示切換(&A)", "Ctrl+A"},
    {"mnuWindowCombat", "mnuWindow", "戦闘結果表示切換(&C)", "Ctrl+R"},
    {"mnuHelp", "", "ヘルプ(&H)", ""},
    {"mnuHelpAbout", "mnuHelp", "バージョン情報(&A)", ""},
}};

// Status bar panels, left to right, with their first texts.
struct PanelEntry {
    std::string_view key;
    std::string_view initialText;
};
inline constexpr std::array<PanelEntry, 3> kPanels{{
    {"map", "Map: 未設定"},
    {"deck", "Deck: 未設定"},
    {"status", "Ready"},
}};

// The "status" panel's word for each command mode; any mode not listed shows "".
struct ModeWord {
    int mode;
    std::string_view word;
};
inline constexpr std::array<ModeWord, 10> kModeWords{{
    {board::cmStartGame, "Game Start"},
    {board::cmIdle, "GO!"},
    {board::cmOtherTurn, "View"},
    {board::cmMove, "Move"},
    {board::cmAttack, "Attack"},
    {board::cmSummon, "Summon"},
    {board::cmRepair, "Repair"},
    {board::cmTurnEnd, "Turn Change"},
    {board::cmTurnEndFromNetwork, "Turn Change"},
    {board::cmGameOver, "End Game."},
}};

inline constexpr std::string_view kCloseQuestion = "ゲームを終了します。よろしいですか？";
inline constexpr std::string_view kCloseTitle = "終了確認";

// Closing a game.
inline constexpr std::string_view kGameEndQuestion = "ゲーム画面を閉じます。よろしいですか？";

// Loading a saved game.
inline constexpr std::string_view kLoadFailed = "データのロードに失敗しました。";
inline constexpr std::string_view kErrorTitle = "エラー発生";

// The local set-up: panel texts, pieces joined around the map's and the deck's values.
inline constexpr std::string_view kMapPanelStart = "Map: ";
inline constexpr std::string_view kMapPanelMiddle = " （最大召喚ユニット： ";
inline constexpr std::string_view kDeckPanelStart = "Deck: ";
inline constexpr std::string_view kDeckPanelMiddle = " （ユニット数： ";
inline constexpr std::string_view kPanelUnitEnd = "体）";
inline constexpr std::string_view kSetupReady = "GO!";
// The "deck" panel of a game whose decks came from elsewhere (a save file), not from the set-up.
inline constexpr std::string_view kDeckPanelReady = "Deck: 設定完了";

// The deck file dialog.
inline constexpr std::string_view kDeckDialogTitle = "Deckを開く";
inline constexpr std::string_view kDeckExtension = ".dec";
inline constexpr std::string_view kDeckFilter = "Deckファイル(*.dec)|*.dec";
// A deck file the set-up cannot take: the reader's reason, then this line.
inline constexpr std::string_view kDeckRefused = "このデッキは使えません。";
inline constexpr std::string_view kDeckEmpty = "デッキにユニットがありません。";

}  // namespace vasq::ui::frmMainTexts
