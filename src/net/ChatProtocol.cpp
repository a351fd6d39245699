/*
 * Builds outgoing command lines as text and turns incoming lines into typed values, keeping no
 * state between calls. ReadServerLine yields a line's word and raw argument, ActsInMode looks that
 * pair up in kModeTable for a given lobby mode, and the Read functions split the argument into its
 * fields. They share the splitters for blanks and line breaks and the two number readers. Where a
 * Read function returns an optional, a misfit gives nothing at all, so a caller never gets a
 * half-filled result.
 */
#include "net/ChatProtocol.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "model/TextFields.h"
#include "platform/AsciiCase.h"

namespace vasq::net {

namespace {

// Used both for building lines and for splitting them; its size also sets how far SplitLines and
// ReadDeck step past a break.
constexpr std::string_view kCrLf = "\r\n";

// The blank depends on the line built so far, not on the part, so an empty part still keeps its
// place: "/connect", "" and "Vasq" give "/connect", two blanks and "Vasq", and an empty last part
// leaves a trailing blank.
std::string Fields(std::initializer_list<std::string_view> parts) {
    std::string line;
    for (std::string_view part : parts) {
        if (!line.empty()) line += ' ';
        line += part;
    }
    return line;
}

}  // namespace

// --- Lines the client sends --------------------------------------------------------------

namespace ClientLine {

std::string Connect(std::string_view handleName) { return Fields({"/connect", handleName, "Vasq"}); }
std::string ConnectRetry(std::string_view handleName) {
    return Fields({"/connect", handleName, "test"});
}
std::string Disconnect(std::string_view leaveMessage) { return Fields({"/disconnect", leaveMessage}); }
std::string List() { return "/list"; }
std::string Member() { return "/member"; }
std::string Member(std::string_view gameName) { return Fields({"/member", gameName}); }
std::string StatusMap() { return "/status map"; }
std::string StatusMode() { return "/status mode"; }
std::string Status(std::string_view gameName) { return Fields({"/status", gameName}); }
std::string StatusGameMap(std::string_view gameName) { return Fields({"/status", gameName, "map"}); }
std::string Create(std::string_view gameName, float version) {
    // The text from VersionText is a temporary that Fields sees through a string_view. It lives
    // until the end of this return statement, by which time Fields has copied it; a view of it
    // kept in a variable would dangle. The to_string calls below rely on the same rule.
    return Fields({"/create", gameName, VersionText(version)});
}
std::string Resume(std::string_view gameName, float version, std::string_view saveText) {
    return Fields({"/resume", gameName, VersionText(version), saveText});
}
std::string Join(std::string_view gameName, float version) {
    return Fields({"/join", gameName, VersionText(version)});
}
std::string Exit() { return "/exit"; }
std::string Team(std::int32_t team) { return "/team " + std::to_string(team); }
std::string Team(std::int32_t team, std::string_view playerName) {
    return Fields({"/team", std::to_string(team), playerName});
}
std::string Map(std::string_view name, std::string_view version, std::string_view author,
                std::string_view armies) {
    std::string line = "/map ";
    line.append(name).append(kCrLf).append(version).append(kCrLf).append(author).append(kCrLf);
    line.append(armies);
    return line;
}
std::string Visible() { return "/visible"; }
std::string Unvisible() { return "/unvisible"; }
std::string Start() { return "/start"; }
std::string Ack() { return "/ack"; }
std::string Nak() { return "/nak"; }
// With the count text "2" and the ids 17 and 40 the line is "/deck 2 1 17", CR LF, "2 40", CR LF.
// The last unit ends with a break too, and an empty list leaves just the count and its blank. The
// count text is not compared with the number of ids.
std::string Deck(std::string_view countText, const std::vector<std::int32_t>& unitIds) {
    std::string line = "/deck ";
    line.append(countText).append(" ");
    for (std::size_t i = 0; i < unitIds.size(); ++i) {
        line += std::to_string(i + 1) + " " + std::to_string(unitIds[i]);
        line.append(kCrLf);
    }
    return line;
}
std::string Turn() { return "/turn"; }
std::string Change(std::int32_t turnCount, std::string_view saveText) {
    return Fields({"/change", std::to_string(turnCount), saveText});
}
std::string Game(const board::GameCommand& command) {
    return "/game " + board::FormatGameCommand(command);
}
std::string AckSave() { return "/ack save"; }
std::string NakSave() { return "/nak save"; }
std::string Chat(std::int32_t channel, std::string_view text) {
    return Fields({"/chat", std::to_string(channel), text});
}

std::string VersionText(float version) {
    char text[32];
    // A float holds 0.0602 only approximately, and widened to double it would show the error in
    // later digits. Rounding to seven digits gives 0.06020000, from which %g strips the zeros.
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(version));
    return text;
}

}  // namespace ClientLine

std::string WrapChatLine(const std::string& text, bool teamChat, bool joinedGame) {
    if (!text.empty() && text.front() == '/') return text;
    // Team chat wins over the room test, so it goes to channel 2 even when joinedGame is false.
    // "hi" typed in a room without team chat becomes "/chat 1 hi"; an empty text becomes a chat
    // line with an empty last field.
    return ClientLine::Chat(teamChat ? 2 : joinedGame ? 1 : 0, text);
}

// --- Lines the client receives -----------------------------------------------------------

namespace {

constexpr std::array<ServerWord, kServerWordCount> kWords = {
    ServerWord::chat,        ServerWord::ack,         ServerWord::nak,    ServerWord::system,
    ServerWord::connect,     ServerWord::disconnect,  ServerWord::list,   ServerWord::status,
    ServerWord::member,      ServerWord::join,        ServerWord::exit,   ServerWord::team,
    ServerWord::map,         ServerWord::mapconfirm,  ServerWord::deckconfirm,
    ServerWord::deck,        ServerWord::start,       ServerWord::turn,   ServerWord::saveconfirm,
    ServerWord::change,      ServerWord::game,        ServerWord::end,
};

// Indexed by the enumerator's value, so the order must be that of ServerWord. A new word needs an
// entry here, in kWords and in kModeTable, and a higher kServerWordCount; a slot left unfilled
// here would be a null pointer, which the comparison in ReadServerLine cannot take.
constexpr std::array<const char*, kServerWordCount> kWordNames = {
    "chat", "ack",   "nak",  "system", "connect", "disconnect", "list",        "status",
    "member", "join", "exit", "team",  "map",     "mapconfirm", "deckconfirm", "deck",
    "start", "turn", "saveconfirm", "change", "game", "end",
};

}  // namespace

const char* ServerWordName(ServerWord word) { return kWordNames[static_cast<std::size_t>(word)]; }
const std::array<ServerWord, kServerWordCount>& ServerWords() { return kWords; }

std::optional<ServerLine> ReadServerLine(std::string_view line) {
    const FirstBlankSplit head = SplitFirstBlank(line);
    // An empty line or one that starts with a blank has no head, and substr(1) on an empty view
    // would throw. A head of a single character passes, but leaves an empty word that matches no
    // entry.
    if (head.first.empty()) return std::nullopt;
    const std::string word = platform::AsciiLower(std::string_view(head.first).substr(1));
    for (ServerWord candidate : kWords) {
        if (word == ServerWordName(candidate)) return ServerLine{candidate, head.rest.value_or("")};
    }
    return std::nullopt;
}

namespace {

// Mode n becomes bit n, so modes 4 and 5 together give 16 + 32 = 48. LobbyModes has 16 bits, which
// limits mode numbers to 0 to 15.
constexpr LobbyModes Modes(std::initializer_list<std::int32_t> modes) {
    LobbyModes set = 0;
    for (std::int32_t mode : modes) set |= static_cast<LobbyModes>(1u << mode);
    return set;
}

constexpr LobbyModes kEveryMode = Modes({LobbyOffline, LobbyInLobby, LobbyGameRoom, LobbyMapConfirm,
                                         LobbyDeckConfirm, LobbyPlaying, LobbyAfterGame});
constexpr LobbyModes kLoggedOn = Modes({LobbyInLobby, LobbyGameRoom, LobbyMapConfirm,
                                        LobbyDeckConfirm, LobbyPlaying, LobbyAfterGame});
constexpr LobbyModes kInRoom =
    Modes({LobbyGameRoom, LobbyMapConfirm, LobbyDeckConfirm, LobbyPlaying, LobbyAfterGame});

// The modes in which each received word acts. "ack" rows are keyed by the accepted word (any
// case), "nak" rows by the whole refused argument; a row without a subject holds the word's
// other lines. The order of the messages that the client relies on decides each row: the logon
// is accepted before the lobby, a room is entered from the lobby, the set-up runs map
// confirmation (4), deck confirmation (5) and start, the play words belong to a running game.
struct ModeRow {
    ServerWord word;
    std::string_view subject;
    LobbyModes modes;
};

// ActsInMode stops at the first row that fits, so rows with a subject must stand above the row of
// the same word without one. Placed below it they would never be reached, and "ack join" would act
// in every mode.
constexpr ModeRow kModeTable[] = {
    {ServerWord::chat, {}, kEveryMode},
    {ServerWord::ack, "connect", Modes({LobbyOffline})},
    {ServerWord::ack, "join", Modes({LobbyInLobby})},
    {ServerWord::ack, "create", Modes({LobbyInLobby})},
    {ServerWord::ack, "resume", Modes({LobbyInLobby})},
    {ServerWord::ack, "exit", kInRoom},
    {ServerWord::ack, {}, kEveryMode},
    {ServerWord::nak, "start", Modes({LobbyGameRoom, LobbyMapConfirm, LobbyDeckConfirm, LobbyAfterGame})},
    {ServerWord::nak, "change", Modes({LobbyPlaying})},
    {ServerWord::nak, {}, kEveryMode},
    {ServerWord::system, {}, kEveryMode},
    {ServerWord::connect, {}, Modes({LobbyInLobby})},
    {ServerWord::disconnect, {}, kLoggedOn},
    {ServerWord::list, {}, Modes({LobbyInLobby})},
    {ServerWord::status, {}, kLoggedOn},
    {ServerWord::member, {}, kLoggedOn},
    {ServerWord::join, {}, kInRoom},
    {ServerWord::exit, {}, kInRoom},
    {ServerWord::team, {}, kInRoom},
    {ServerWord::map, {}, kInRoom},
    {ServerWord::mapconfirm, {}, Modes({LobbyGameRoom, LobbyMapConfirm, LobbyDeckConfirm, LobbyAfterGame})},
    {ServerWord::deckconfirm, {}, Modes({LobbyMapConfirm})},
    {ServerWord::deck, {}, Modes({LobbyDeckConfirm})},
    {ServerWord::start, {}, Modes({LobbyDeckConfirm})},
    {ServerWord::turn, {}, Modes({LobbyPlaying})},
    // Before the start (after the decks) or during play.
    {ServerWord::saveconfirm, {}, Modes({LobbyDeckConfirm, LobbyPlaying})},
    {ServerWord::change, {}, Modes({LobbyPlaying})},
    {ServerWord::game, {}, Modes({LobbyPlaying})},
    // Also after a refused turn hand-over, while the game is still on the board.
    {ServerWord::end, {}, Modes({LobbyPlaying, LobbyAfterGame})},
};

// What a row's subject is compared with.
std::string ModeTableSubject(const ServerLine& line) {
    // SplitEveryBlank returns at least one part, so front() is valid even for an "ack" without an
    // argument. For "Join room1" the subject is "join".
    if (line.word == ServerWord::ack) return platform::AsciiLower(SplitEveryBlank(line.argument).front());
    if (line.word == ServerWord::nak) return line.argument;
    return {};
}

}  // namespace

bool ActsInMode(const ServerLine& line, std::int32_t mode) {
    // Keeps the shift below within the bits of LobbyModes; a negative shift count would be
    // undefined.
    if (mode < 0 || mode >= 16) return false;
    const std::string subject = ModeTableSubject(line);
    for (const ModeRow& row : kModeTable) {
        // "ack team" fits none of the "ack" rows with a subject and falls through to the one
        // without, which allows every listed mode. "nak start now" likewise misses the "start"
        // row, because the whole argument is compared.
        if (row.word != line.word || (!row.subject.empty() && row.subject != subject)) continue;
        return (row.modes & (1u << mode)) != 0;
    }
    return false;
}

// An absent rest and an empty one differ: "1" has no rest, while "1" followed by a blank has an
// empty one. ReadChat and ReadTurnSave refuse the first and accept the second. Further blanks stay
// in the rest, so "a b c" gives "a" and "b c".
FirstBlankSplit SplitFirstBlank(std::string_view text) {
    const std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos) return {std::string(text), std::nullopt};
    return {std::string(text.substr(0, blank)), std::string(text.substr(blank + 1))};
}

std::vector<std::string> SplitEveryBlank(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t blank = text.find(' ', start);
        if (blank == std::string_view::npos) break;
        parts.emplace_back(text.substr(start, blank - start));
        start = blank + 1;
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

// Only the full CR LF pair separates; a lone CR or LF stays in the line. Text that ends with a
// break gives an empty last part, which counts in the callers' tests for three lines.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(kCrLf, start);
        if (end == std::string_view::npos) break;
        lines.emplace_back(text.substr(start, end - start));
        start = end + kCrLf.size();
    }
    lines.emplace_back(text.substr(start));
    return lines;
}

std::string LinesToTabs(std::string_view text) {
    std::string joined;
    const std::vector<std::string> lines = SplitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) joined += '\t';
        joined += lines[i];
    }
    return joined;
}

std::optional<std::int32_t> ReadWholeNumber(std::string_view text) {
    return model::TextFields::ReadWholeNumber(text, model::TextFields::NumberSign::Allowed);
}

std::optional<double> ReadRealNumber(std::string_view text) {
    const model::TextFields::SignedDigits split =
        model::TextFields::SplitSign(text, model::TextFields::NumberSign::Allowed);
    // A sign alone or an empty text has no digits to read.
    if (split.digits.empty()) return std::nullopt;
    // Plain decimal only: one sign at most, no exponent, no "inf" or "nan".
    for (char c : split.digits) {
        if (!((c >= '0' && c <= '9') || c == '.')) return std::nullopt;
    }
    // from_chars takes a "-" but no "+".
    const std::string_view number = split.negative ? text : split.digits;
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value,
                                              std::chars_format::fixed);
    // The character test above lets several points through. In "1.2.3" the parse stops at the
    // second point, short of the end, so the text is refused here; a lone "." fails with an error
    // instead.
    if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
    return value;
}

std::optional<ChatArgs> ReadChat(std::string_view argument) {
    FirstBlankSplit split = SplitFirstBlank(argument);
    const std::optional<std::int32_t> channel = ReadWholeNumber(split.first);
    if (!channel || !split.rest) return std::nullopt;
    return ChatArgs{*channel, std::move(*split.rest)};
}

std::optional<SystemArgs> ReadSystem(std::string_view argument) {
    FirstBlankSplit split = SplitFirstBlank(argument);
    const std::optional<double> value = ReadRealNumber(split.first);
    // Bounds the value before the cast in the code below, as converting a double outside the
    // 32-bit range is undefined. The value is rounded afterwards, so 2.5 gives code 2 and 3.5
    // gives 4, while codeValue keeps the fraction.
    if (!value || std::fabs(*value) > 2147483647.0) return std::nullopt;
    SystemArgs args;
    args.codeValue = *value;
    args.code = static_cast<std::int32_t>(std::nearbyint(*value));  // default rounding: ties to even
    args.message = split.rest.value_or("");
    return args;
}

DisconnectArgs ReadDisconnect(std::string_view argument) {
    FirstBlankSplit split = SplitFirstBlank(argument);
    return {std::move(split.first), split.rest.value_or("")};
}

std::string ReadName(std::string_view argument) { return SplitFirstBlank(argument).first; }

std::vector<std::string> ReadNameLines(std::string_view argument) {
    std::vector<std::string> names;
    for (std::string& line : SplitLines(argument)) {
        // A closing line break or an empty argument yields an empty part, which would otherwise
        // become a nameless entry.
        if (!line.empty()) names.push_back(std::move(line));
    }
    return names;
}

std::optional<TeamArgs> ReadTeam(std::string_view argument) {
    FirstBlankSplit split = SplitFirstBlank(argument);
    const std::optional<std::int32_t> team = ReadWholeNumber(split.first);
    if (!team) return std::nullopt;
    // Only the first blank splits, so "2" gives team 2 with no player and "2 ann b" gives the
    // player "ann b".
    return TeamArgs{*team, split.rest.value_or("")};
}

std::optional<LobbyStatusArgs> ReadLobbyStatus(std::string_view argument) {
    FirstBlankSplit split = SplitFirstBlank(argument);
    if (split.first.empty() || !split.rest) return std::nullopt;
    std::vector<std::string> lines = SplitLines(*split.rest);
    LobbyStatusArgs args;
    args.gameName = std::move(split.first);
    // The number of lines tells the two forms apart. "g1 Big Isle" followed by two more lines
    // gives the map name "Big Isle", and the other lines are dropped; "g1 5" gives state 5.
    if (lines.size() >= 3) {
        args.mapName = std::move(lines.front());
        return args;
    }
    // Reads the whole rest, so two lines, or a number with text after it, are refused.
    args.state = ReadWholeNumber(*split.rest);
    if (!args.state) return std::nullopt;
    return args;
}

std::string ServerGameStateName(std::int32_t state) {
    static constexpr std::array<const char*, 7> kNames = {
        "Create", "StartConfirm", "MapConfirm", "DeckConfirm", "SaveDataConfirm", "PlayGame",
        "EndGame"};
    if (state < 0 || state >= static_cast<std::int32_t>(kNames.size())) return std::to_string(state);
    return kNames[static_cast<std::size_t>(state)];
}

std::optional<std::string> ReadRoomStatusMap(std::string_view argument) {
    if (SplitLines(argument).size() < 3) return std::nullopt;
    return LinesToTabs(argument);
}

std::optional<MapConfirmArgs> ReadMapConfirm(std::string_view argument) {
    MapConfirmArgs args;
    args.lines = SplitLines(argument);
    if (args.lines.size() < 3) return std::nullopt;
    const std::optional<double> version = ReadRealNumber(args.lines[1]);
    if (!version) return std::nullopt;
    // Copied, not moved, because args.lines must still hold every line for showing.
    args.mapName = args.lines[0];
    args.version = *version;
    args.author = args.lines[2];
    return args;
}

std::array<std::string, 4> ReadDeckConfirm(std::string_view argument) {
    std::array<std::string, 4> players;
    std::vector<std::string> parts = SplitEveryBlank(argument);
    // Stops at whichever runs out first: parts beyond the fourth are ignored and missing ones stay
    // empty. "ann", two blanks and "bob" put bob on team 3, since the empty part holds the place
    // of team 2.
    for (std::size_t i = 0; i < players.size() && i < parts.size(); ++i) {
        players[i] = std::move(parts[i]);
    }
    return players;
}

// For "ann 2 1 17", CR LF, "2 40", CR LF, the player is "ann", the count 2 and the rest starts at
// "1 17". The first pass cuts off "1 17", the last takes "2 40" without its break, giving the
// pairs (1, 17) and (2, 40). Positions are passed on as read, in line order, without a check
// against the count.
std::optional<DeckArgs> ReadDeck(std::string_view argument) {
    FirstBlankSplit byPlayer = SplitFirstBlank(argument);
    if (byPlayer.first.empty() || !byPlayer.rest) return std::nullopt;
    FirstBlankSplit byCount = SplitFirstBlank(*byPlayer.rest);
    const std::optional<std::int32_t> count = ReadWholeNumber(byCount.first);
    if (!count || *count < 0) return std::nullopt;
    DeckArgs args;
    args.player = std::move(byPlayer.first);
    args.count = *count;
    // Returns before the test for a rest, so "ann 0" is accepted with or without anything behind
    // the count.
    if (*count == 0) return args;
    if (!byCount.rest) return std::nullopt;
    // At most count lines: the last keeps whatever follows it, its line break included.
    std::string_view units = *byCount.rest;
    // The count only bounds the loop and reserves no memory; a count larger than the number of
    // lines ends at the first missing break with nullopt.
    for (std::int32_t i = 0; i < *count; ++i) {
        std::string_view line = units;
        if (i + 1 < *count) {
            const std::size_t end = units.find(kCrLf);
            if (end == std::string_view::npos) return std::nullopt;
            line = units.substr(0, end);
            units.remove_prefix(end + kCrLf.size());
        } else if (line.size() >= kCrLf.size() && line.substr(line.size() - kCrLf.size()) == kCrLf) {
            line.remove_suffix(kCrLf.size());
        }
        const FirstBlankSplit fields = SplitFirstBlank(line);
        const std::optional<std::int32_t> position = ReadWholeNumber(fields.first);
        const std::optional<std::int32_t> id =
            fields.rest ? ReadWholeNumber(*fields.rest) : std::nullopt;
        // One bad line refuses the whole deck, including units already read. Lines beyond the
        // count end up here too: they stay in the last line's id field, which is then no number.
        if (!position || !id) return std::nullopt;
        args.units.emplace_back(*position, *id);
    }
    return args;
}

std::optional<TurnSaveArgs> ReadTurnSave(std::string_view argument) {
    FirstBlankSplit split = SplitFirstBlank(argument);
    const std::optional<std::int32_t> turn = ReadWholeNumber(split.first);
    // The save text is everything behind the first blank, so its own blanks and line breaks
    // survive; it may be empty, but the blank before it must be there.
    if (!turn || !split.rest) return std::nullopt;
    return TurnSaveArgs{*turn, std::move(*split.rest)};
}

std::optional<board::GameCommand> ReadGame(std::string_view argument) {
    return board::ParseGameCommand(argument);
}

}  // namespace vasq::net
