#pragma once
// The chat and lobby protocol in one place: every line the client sends, and every word it
// understands with the way that word splits its argument. Pure text functions; the socket and
// the framing are elsewhere (MessageFramer, CTalkvineClient).
//
// Client lines are "/" + word, each field after one blank; the last field of some lines runs to
// the end of the message and may hold blanks and CR LF. Server lines are a marker character, the
// word (any case) and, when there is an argument, one blank and the argument.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/GameCommand.h"
#include "net/LobbyWindowPort.h"

namespace vasq::net {

// --- Lines the client sends --------------------------------------------------------------

namespace ClientLine {

std::string Connect(std::string_view handleName);          // "/connect <name> Vasq"
std::string ConnectRetry(std::string_view handleName);     // "/connect <name> test"
std::string Disconnect(std::string_view leaveMessage);     // "/disconnect <message>"
std::string List();                                         // "/list"
std::string Member();                                       // "/member"
std::string Member(std::string_view gameName);             // "/member <game>"
std::string StatusMap();                                    // "/status map"
std::string StatusMode();                                   // "/status mode"
std::string Status(std::string_view gameName);             // "/status <game>"
std::string StatusGameMap(std::string_view gameName);      // "/status <game> map"
std::string Create(std::string_view gameName, float version);  // "/create <game> <version>"
std::string Resume(std::string_view gameName, float version, std::string_view saveText);
std::string Join(std::string_view gameName, float version);    // "/join <game> <version>"
std::string Exit();                                         // "/exit"
std::string Team(std::int32_t team);                        // "/team <k>"
std::string Team(std::int32_t team, std::string_view playerName);  // "/team <k> <player>"
// Map name, version text, author and number of armies joined by CR LF.
std::string Map(std::string_view name, std::string_view version, std::string_view author,
                std::string_view armies);
std::string Visible();                                      // "/visible"
std::string Unvisible();                                    // "/unvisible"
std::string Start();                                        // "/start"
std::string Ack();                                          // "/ack"
std::string Nak();                                          // "/nak"
// "/deck <count> " then "i id" CR LF for each unit, i from 1. The count text is sent as read
// from the deck file.
std::string Deck(std::string_view countText, const std::vector<std::int32_t>& unitIds);
std::string Turn();                                         // "/turn"
std::string Change(std::int32_t turnCount, std::string_view saveText);  // "/change <t> <save>"
std::string Game(const board::GameCommand& command);       // "/game <verb> <numbers>"
std::string AckSave();                                      // "/ack save"
std::string NakSave();                                      // "/nak save"
std::string Chat(std::int32_t channel, std::string_view text);  // "/chat <channel> <text>"

// The version field: at most seven significant digits, no trailing zeros (0.0602).
std::string VersionText(float version);

}  // namespace ClientLine

// Plain text typed by the user becomes a chat line: channel 2 for team chat, else 1 in a game
// room and 0 in the lobby. A text beginning with "/" is a command and goes out unchanged.
std::string WrapChatLine(const std::string& text, bool teamChat, bool joinedGame);

// --- Lines the client receives -----------------------------------------------------------

// In the order in which a received word is compared.
enum class ServerWord {
    chat,
    ack,
    nak,
    system,
    connect,
    disconnect,
    list,
    status,
    member,
    join,
    exit,
    team,
    map,
    mapconfirm,
    deckconfirm,
    deck,
    start,
    turn,
    saveconfirm,
    change,
    game,
    end,
};

inline constexpr std::size_t kServerWordCount = 22;
// The word as written in the table, lower case.
const char* ServerWordName(ServerWord word);
const std::array<ServerWord, kServerWordCount>& ServerWords();

struct ServerLine {
    ServerWord word = ServerWord::chat;
    // Everything behind the first blank; empty when there is none.
    std::string argument;
};

// The head token up to the first blank, its first character dropped and the rest lower-cased,
// compared exactly with the table. nullopt for a word the client does not know.
std::optional<ServerLine> ReadServerLine(std::string_view line);

// Whether a received line acts in a lobby mode (LobbyMode, the lobby window's myChatGameMode).
// Outside its modes a line changes nothing: it is only written to the command log (and a save
// confirmation is refused, so that no server waits for an answer). "ack" and "nak" act by the
// word they answer, so "ack join" is in the lobby only and "nak change" during play only.
using LobbyModes = std::uint16_t;
bool ActsInMode(const ServerLine& line, std::int32_t mode);

// Argument splits.
struct FirstBlankSplit {
    std::string first;
    std::optional<std::string> rest;  // absent when there is no blank
};
FirstBlankSplit SplitFirstBlank(std::string_view text);
// One part more than there are blanks; two blanks in a row give an empty part.
std::vector<std::string> SplitEveryBlank(std::string_view text);
// One part per CR LF separated line (an empty text gives one empty part).
std::vector<std::string> SplitLines(std::string_view text);
// The lines joined by tabs in place of CR LF (how received map information is shown).
std::string LinesToTabs(std::string_view text);

// A whole decimal 32-bit number with one optional sign and nothing else (the protocol's one
// number reader, which game commands use without the sign).
std::optional<std::int32_t> ReadWholeNumber(std::string_view text);
// A decimal number with one optional sign and a fraction and nothing else.
std::optional<double> ReadRealNumber(std::string_view text);

// The argument of each word as its handler reads it. nullopt: a field is missing or holds text
// where a number is read; such a line changes nothing.
struct ChatArgs {
    std::int32_t channel = 0;
    std::string text;
};
std::optional<ChatArgs> ReadChat(std::string_view argument);

struct SystemArgs {
    double codeValue = 0;      // the code as read
    std::int32_t code = 0;     // rounded to the nearest whole number, ties to even
    std::string message;
};
std::optional<SystemArgs> ReadSystem(std::string_view argument);

struct DisconnectArgs {
    std::string name;
    std::string message;  // empty when absent
};
DisconnectArgs ReadDisconnect(std::string_view argument);

// "connect", "join", "exit": the name up to the first blank.
std::string ReadName(std::string_view argument);
// "list", "member": the non-empty lines in order.
std::vector<std::string> ReadNameLines(std::string_view argument);

struct TeamArgs {
    std::int32_t team = 0;
    std::string player;  // empty for a free seat
};
std::optional<TeamArgs> ReadTeam(std::string_view argument);

// "status" in the lobby: a game's state (state set) or its map name (mapName set).
struct LobbyStatusArgs {
    std::string gameName;
    std::optional<std::int32_t> state;
    std::optional<std::string> mapName;
};
std::optional<LobbyStatusArgs> ReadLobbyStatus(std::string_view argument);
// The name of a server game state 0 to 6; any other number is shown as its number.
std::string ServerGameStateName(std::int32_t state);
// "status" in a game room: the map information as four tab-separated fields, when the argument
// has three or more lines.
std::optional<std::string> ReadRoomStatusMap(std::string_view argument);

// "mapconfirm": map name, version (number), author; further lines are only shown.
struct MapConfirmArgs {
    std::string mapName;
    double version = 0;
    std::string author;
    std::vector<std::string> lines;  // every line, for showing
};
std::optional<MapConfirmArgs> ReadMapConfirm(std::string_view argument);

// "deckconfirm": the players of teams 1 to 4, empty for a free seat.
std::array<std::string, 4> ReadDeckConfirm(std::string_view argument);

// "deck": the player, the count and the unit ids by deck position.
struct DeckArgs {
    std::string player;
    std::int32_t count = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> units;  // position, unit id
};
std::optional<DeckArgs> ReadDeck(std::string_view argument);

// "saveconfirm", "change": the turn counter and the save text.
struct TurnSaveArgs {
    std::int32_t turn = 0;
    std::string saveText;
};
std::optional<TurnSaveArgs> ReadTurnSave(std::string_view argument);

// "game": the relayed game command.
std::optional<board::GameCommand> ReadGame(std::string_view argument);

}  // namespace vasq::net
