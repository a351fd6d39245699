/*
 * Holds the fixed wording for dialogs, message boxes, captions and panels as inline constants, so
 * that several source files can include it and share one definition of each. Some are whole texts.
 * Others are fragments with a space at one end, where the caller joins on a name or an address.
 */
#pragma once
// The network client's own texts.

namespace vasq::net::Texts {

inline constexpr char kProgramTitle[] = "Vasq";
inline constexpr char kSocketError[] = "Error !";
// The second line of that box: why the connection failed or broke.
inline constexpr char kSocketRefused[] = "サーバーに接続を拒否されました。";
inline constexpr char kSocketHostNotFound[] = "サーバーが見つかりません。";
inline constexpr char kSocketTimedOut[] = "サーバーへの接続がタイムアウトしました。";
inline constexpr char kSocketTooLong[] = "サーバーから終わりのないメッセージを受信しました。";
inline constexpr char kSocketOther[] = "通信エラーが発生しました。";
// The window's address follows the trailing space, as in "Vasq_Client - Opened [host:port]".
inline constexpr char kCaptionOpened[] = "Vasq_Client - Opened ";
inline constexpr char kCaptionClosed[] = "Closed - Vasq_Client";
inline constexpr char kErrorReceivedTitle[] = "Vasq_Client エラーを受信しました";
// The leading space parts this from the name put in front.
inline constexpr char kNameTakenPrompt[] = " は既に使われているようです。\r\nハンドルネームを変えて下さい。";
inline constexpr char kNameTakenTitle[] = "Vasq ハンドルネームの変更";
inline constexpr char kRefused[] = " が否定されました。";
inline constexpr char kMemberConnected[] = " が接続しました。";
inline constexpr char kMemberDisconnected[] = " が切断しました。";
// Pairs with kLeaveClose to set a text in corner brackets; change both together.
inline constexpr char kLeaveOpen[] = " 「";
inline constexpr char kLeaveClose[] = "」 切断しました。";
inline constexpr char kPlayerJoined[] = " が参加しました。";
inline constexpr char kPlayerLeft[] = " が退出しました。";

// Game set-up.
inline constexpr char kDeckExt[] = ".dec";
// Both patterns spell out the value of kDeckExt, so a new extension must be changed here too.
inline constexpr char kDeckFilter[] = "Deckファイル(*.dec)|*.dec";
inline constexpr char kFileMissing[] = "指定されたファイルは存在しません。";
inline constexpr char kErrorTitle[] = "エラー発生";
inline constexpr char kDeckRefused[] = " のデッキは不正なため受け付けませんでした。";
inline constexpr char kStartRefused[] = "マップまたはデッキが揃っていないため、ゲームを開始できません。";

// Network game on the main window.
inline constexpr char kConfirmTitle[] = "確認";
// Shown with Yes and No buttons, where Yes agrees to the replacement.
inline constexpr char kSaveMismatch[] = "セーブデータの整合性がありません。\r\n受信したデータに置き換えますか？";
inline constexpr char kLoadFailed[] = "エラーが発生しました。\r\nデータが不正なためロードできません。切断します。";
inline constexpr char kBadCommand[] = "不正なコマンドを受信しました。";
inline constexpr char kGameEnded[] = "ゲームが終了しました。";
inline constexpr char kDeckPanelReady[] = "Deck: 設定完了";

// Connection dialog.
inline constexpr char kDialogCaption[] = "Connection Dialog";
inline constexpr char kServerIP[] = "Server IP";
inline constexpr char kServerPort[] = "Server Port";
inline constexpr char kYourHN[] = "Your HN";
inline constexpr char kOK[] = "OK";
inline constexpr char kCancel[] = "Cancel";
// Shown when ReadPortText returns no port, so the range named here must match what that accepts.
inline constexpr char kBadPort[] = "ポート番号には 1 から 65535 までの整数を入力して下さい。";

}  // namespace vasq::net::Texts
