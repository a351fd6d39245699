#pragma once
// The network client's own texts.

namespace vasq::net::Texts {

inline constexpr char kProgramTitle[] = "Vasq";
inline constexpr char kSocketError[] = "Error !";
inline constexpr char kCaptionOpened[] = "Vasq_Client - Opened ";
inline constexpr char kCaptionClosed[] = "Closed - Vasq_Client";
inline constexpr char kErrorReceivedTitle[] = "Vasq_Client エラーを受信しました";
inline constexpr char kNameTakenPrompt[] = " は既に使われているようです。\r\nハンドルネームを変えて下さい。";
inline constexpr char kNameTakenTitle[] = "Vasq ハンドルネームの変更";
inline constexpr char kRefused[] = " が否定されました。";
inline constexpr char kMemberConnected[] = " が接続しました。";
inline constexpr char kMemberDisconnected[] = " が切断しました。";
inline constexpr char kLeaveOpen[] = " 「";
inline constexpr char kLeaveClose[] = "」 切断しました。";
inline constexpr char kPlayerJoined[] = " が参加しました。";
inline constexpr char kPlayerLeft[] = " が退出しました。";

// Connection dialog.
inline constexpr char kDialogCaption[] = "Connection Dialog";
inline constexpr char kServerIP[] = "Server IP";
inline constexpr char kServerPort[] = "Server Port";
inline constexpr char kYourHN[] = "Your HN";
inline constexpr char kOK[] = "OK";
inline constexpr char kCancel[] = "Cancel";
inline constexpr char kBadPort[] = "ポート番号には 1 から 65535 までの整数を入力して下さい。";

}  // namespace vasq::net::Texts
