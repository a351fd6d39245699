// The protocol table: every line the client sends, and how each received word splits its
// argument.

#include <gtest/gtest.h>

#include "net/ChatProtocol.h"

namespace vasq::net {
namespace {

// Checks the pure text functions on both sides of the chat protocol, without a socket. Outgoing
// lines are compared whole with what the builders return. An incoming line goes first through
// ReadServerLine, which yields a word and its raw argument, and then the reader for that word
// splits the argument. Readers answer a malformed argument with an empty optional, so refusals are
// tested as false. The tests share no state and can run in any order.
TEST(ChatProtocol, ClientLinesHaveTheirFieldsInOrder) {
    // Floats must come out as short decimals: 0.0602f gives 0.0602, not the longer digits of its
    // widened double. In a deck line each unit gets its position, counted from 1, and a closing CR
    // LF, the last unit too, whereas the map's four fields have CR LF only between them.
    const struct {
        std::string line;
        std::string expected;
    } cases[] = {
        {ClientLine::Connect("Bob"), "/connect Bob Vasq"},
        {ClientLine::ConnectRetry("Rob"), "/connect Rob test"},
        {ClientLine::Disconnect("bye"), "/disconnect bye"},
        {ClientLine::List(), "/list"},
        {ClientLine::Member(), "/member"},
        {ClientLine::Member("g1"), "/member g1"},
        {ClientLine::StatusMap(), "/status map"},
        {ClientLine::StatusMode(), "/status mode"},
        {ClientLine::Status("g1"), "/status g1"},
        {ClientLine::StatusGameMap("g1"), "/status g1 map"},
        {ClientLine::Create("g1", 0.0602f), "/create g1 0.0602"},
        {ClientLine::Join("g1", 1.1203f), "/join g1 1.1203"},
        {ClientLine::Resume("g1", 0.0602f, "a b\r\nc"), "/resume g1 0.0602 a b\r\nc"},
        {ClientLine::Exit(), "/exit"},
        {ClientLine::Team(3), "/team 3"},
        {ClientLine::Team(0, "Ann"), "/team 0 Ann"},
        {ClientLine::Map("Isle", "1.5", "Me", "2"), "/map Isle\r\n1.5\r\nMe\r\n2"},
        {ClientLine::Visible(), "/visible"},
        {ClientLine::Unvisible(), "/unvisible"},
        {ClientLine::Start(), "/start"},
        {ClientLine::Ack(), "/ack"},
        {ClientLine::Nak(), "/nak"},
        {ClientLine::Deck("3", {12, 5, 40}), "/deck 3 1 12\r\n2 5\r\n3 40\r\n"},
        {ClientLine::Turn(), "/turn"},
        {ClientLine::Change(7, "x y\r\nz"), "/change 7 x y\r\nz"},
        {ClientLine::Game(board::GameCommand::Summon(2, 40)), "/game Summon 2 40"},
        {ClientLine::AckSave(), "/ack save"},
        {ClientLine::NakSave(), "/nak save"},
        {ClientLine::Chat(1, "hello there"), "/chat 1 hello there"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.line, c.expected);
}

TEST(ChatProtocol, PlainTextIsWrappedIntoAChatLineOfTheRightChannel) {
    // The last flag selects channel 1 and the first flag channel 2; with neither set the text goes
    // to channel 0.
    EXPECT_EQ(WrapChatLine("hi all", false, false), "/chat 0 hi all");
    EXPECT_EQ(WrapChatLine("hi all", false, true), "/chat 1 hi all");
    EXPECT_EQ(WrapChatLine("hi all", true, false), "/chat 2 hi all");
    // Text that already starts with a slash is a command and passes unchanged, whatever the flags.
    EXPECT_EQ(WrapChatLine("/list", true, true), "/list");
}

TEST(ChatProtocol, ServerWordIsTheHeadTokenWithoutItsMarkerInAnyCase) {
    // The first character is dropped whatever it is, and the rest up to the first blank is looked
    // up without regard to case. In " /chat 0" the dropped character is the blank, which leaves
    // "/chat", an unknown word. The argument is everything after that first blank, with later
    // double blanks kept.
    const struct {
        const char* line;
        std::optional<ServerWord> word;
        const char* argument;
    } cases[] = {
        {"/chat 0 hi", ServerWord::chat, "0 hi"},
        {"/CHAT 0 hi", ServerWord::chat, "0 hi"},
        {"#Chat 0 hi", ServerWord::chat, "0 hi"},
        {"chat 0 hi", std::nullopt, ""},     // read as "hat"
        {"/chats 0 hi", std::nullopt, ""},
        {"/start", ServerWord::start, ""},
        {"/end", ServerWord::end, ""},
        {"/", std::nullopt, ""},
        {"", std::nullopt, ""},
        {" /chat 0", std::nullopt, ""},
        {"/deckconfirm A  B", ServerWord::deckconfirm, "A  B"},
    };
    for (const auto& c : cases) {
        const std::optional<ServerLine> line = ReadServerLine(c.line);
        // Stops the test on a mismatch, so that below both optionals are known to be filled or
        // empty together.
        ASSERT_EQ(line.has_value(), c.word.has_value()) << c.line;
        if (line) {
            EXPECT_EQ(line->word, *c.word) << c.line;
            EXPECT_EQ(line->argument, c.argument) << c.line;
        }
    }
    // Every word of the table is known under its own name.
    for (ServerWord word : ServerWords()) {
        // The round trip fails if a name in the table is missing, misspelt or shared by two words.
        const auto line = ReadServerLine(std::string("/") + ServerWordName(word));
        ASSERT_TRUE(line);
        EXPECT_EQ(line->word, word);
    }
}

TEST(ChatProtocol, SplitsKeepEmptyPartsAndTheRest) {
    // Each blank cuts, so two in a row leave an empty part. Seat lists rely on this, as a part's
    // index is its seat.
    EXPECT_EQ(SplitEveryBlank("A  B"), (std::vector<std::string>{"A", "", "B"}));
    EXPECT_EQ(SplitEveryBlank(""), (std::vector<std::string>{""}));
    EXPECT_EQ(SplitLines("a\r\nb\r\n"), (std::vector<std::string>{"a", "b", ""}));
    // Only the pair CR LF ends a line; a lone LF stays in the text.
    EXPECT_EQ(SplitLines("a\nb"), (std::vector<std::string>{"a\nb"}));
    const FirstBlankSplit split = SplitFirstBlank("3 two words");
    EXPECT_EQ(split.first, "3");
    EXPECT_EQ(split.rest, "two words");
    // Without a blank there is no rest at all, which lets readers tell a missing field from a
    // present one.
    EXPECT_FALSE(SplitFirstBlank("3").rest);
    EXPECT_EQ(LinesToTabs("Isle\r\n1.5\r\nMe\r\n2"), "Isle\t1.5\tMe\t2");
}

TEST(ChatProtocol, NumbersAreWholeDecimalTextOnly) {
    EXPECT_EQ(ReadWholeNumber("42"), 42);
    EXPECT_EQ(ReadWholeNumber("-3"), -3);
    EXPECT_EQ(ReadWholeNumber("+3"), 3);
    // 2147483648 is one above the largest 32-bit value and is refused, not wrapped. At most one
    // sign may lead: a reader that skipped a plus and then parsed the remainder would take "+-5"
    // as -5.
    for (const char* bad : {"", "x", "4x", "4 ", " 4", "2147483648", "1.5", "+", "-", "+-5",
                            "-+5", "--5", "++5"}) {
        EXPECT_FALSE(ReadWholeNumber(bad)) << bad;
    }
    EXPECT_EQ(ReadRealNumber("2.5"), 2.5);
    EXPECT_EQ(ReadRealNumber("+2.5"), 2.5);
    EXPECT_EQ(ReadRealNumber("-2.5"), -2.5);
    // Exponents, infinities, NaN and hexadecimal are refused although the standard strtod would
    // accept them.
    for (const char* bad : {"", "1e3", "inf", "nan", "0x10", "1.2.3", "4x", "+-2.5", "--1", "1-2"}) {
        EXPECT_FALSE(ReadRealNumber(bad)) << bad;
    }
}

// Protocol arguments and game commands read numbers alike; a cell or slot takes no sign.
TEST(ChatProtocol, GameCommandsReadTheirNumbersAsArgumentsDoWithoutASign) {
    struct Row {
        const char* number;
        std::optional<std::int32_t> argument;  // a team number, say
        bool inGameCommand;
    };
    // "-0" shows that the sign counts, not the value: it is 0 as an argument but refused in a game
    // command.
    for (const Row& row : {Row{"5", 5, true}, Row{"0", 0, true}, Row{"+5", 5, false},
                           Row{"-5", -5, false}, Row{"-0", 0, false}, Row{"+-5", {}, false},
                           Row{"5x", {}, false}}) {
        SCOPED_TRACE(row.number);
        const std::optional<TeamArgs> team = ReadTeam(std::string(row.number) + " Bob");
        EXPECT_EQ(team ? std::optional<std::int32_t>(team->team) : std::nullopt, row.argument);
        // The number is tried as the only, the last and the first operand, with the other operand
        // valid, so a refusal can only come from the number.
        EXPECT_EQ(ReadGame(std::string("Heal ") + row.number).has_value(), row.inGameCommand);
        EXPECT_EQ(ReadGame(std::string("Summon 1 ") + row.number).has_value(), row.inGameCommand);
        EXPECT_EQ(ReadGame(std::string("Move ") + row.number + " 3").has_value(),
                  row.inGameCommand);
    }
}

TEST(ChatProtocol, ArgumentsWithAMissingOrNonNumericFieldAreRefused) {
    EXPECT_FALSE(ReadChat("x hello"));
    // A chat line needs its text, while a team line may lack the player, who is then empty.
    EXPECT_FALSE(ReadChat("1"));
    EXPECT_EQ(ReadChat("1 a  b")->text, "a  b");
    EXPECT_FALSE(ReadSystem("four oops"));
    EXPECT_FALSE(ReadTeam("three Bob"));
    EXPECT_EQ(ReadTeam("3")->player, "");
    EXPECT_EQ(ReadTeam("3 B")->player, "B");
    EXPECT_FALSE(ReadLobbyStatus("g1"));
    EXPECT_FALSE(ReadLobbyStatus("g1 five"));
    EXPECT_FALSE(ReadTurnSave("x save"));
    EXPECT_FALSE(ReadTurnSave("3"));
    EXPECT_FALSE(ReadGame("Move 1"));
    EXPECT_FALSE(ReadMapConfirm("Isle\r\nnew\r\nMe"));
}

TEST(ChatProtocol, SystemCodeRoundsToEven) {
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, where rounding half up would
    // give 3 and 4.
    EXPECT_EQ(ReadSystem("2.5 x")->code, 2);
    EXPECT_EQ(ReadSystem("3.5 x")->code, 4);
    EXPECT_EQ(ReadSystem("-1 x")->code, -1);
    EXPECT_EQ(ReadSystem("0")->message, "");
    EXPECT_EQ(ReadSystem("4 in use")->codeValue, 4.0);
}

TEST(ChatProtocol, LobbyStatusIsAStateOrAMap) {
    // What follows the game's name decides the kind: a whole number is a state, four CR LF fields
    // are a map, and a lone word such as "five" is refused.
    const auto state = ReadLobbyStatus("g1 5");
    ASSERT_TRUE(state && state->state);
    EXPECT_EQ(ServerGameStateName(*state->state), "PlayGame");
    const auto map = ReadLobbyStatus("g1 Isle\r\n1.5\r\nMe\r\n2");
    ASSERT_TRUE(map && map->mapName);
    EXPECT_EQ(*map->mapName, "Isle");
    EXPECT_EQ(ServerGameStateName(0), "Create");
    EXPECT_EQ(ServerGameStateName(6), "EndGame");
    // The names cover 0 to 6; a number on either side is shown as its own digits.
    EXPECT_EQ(ServerGameStateName(7), "7");
    EXPECT_EQ(ServerGameStateName(-1), "-1");
    EXPECT_EQ(ReadRoomStatusMap("Isle\r\n1.5\r\nMe\r\n2"), "Isle\t1.5\tMe\t2");
    EXPECT_FALSE(ReadRoomStatusMap("g1 5"));
}

TEST(ChatProtocol, SetUpAndPlayWordsSplitTheirArguments) {
    // The result has four seats whatever the line holds. The double blank leaves seat 2 empty and
    // keeps B in seat 3; the absent fourth is filled with an empty name.
    const auto players = ReadDeckConfirm("A  B");
    EXPECT_EQ(players, (std::array<std::string, 4>{"A", "", "B", ""}));

    const auto deck = ReadDeck("P 3 1 12\r\n2 5\r\n3 40\r\n");
    ASSERT_TRUE(deck);
    EXPECT_EQ(deck->player, "P");
    EXPECT_EQ(deck->units, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 12}, {2, 5}, {3, 40}}));
    EXPECT_FALSE(ReadDeck("P 3 1 12\r\n2 5\r\n"));      // a unit short
    EXPECT_FALSE(ReadDeck("P x 1 12\r\n"));
    EXPECT_FALSE(ReadDeck("P 1 1 twelve\r\n"));
    // Sizing a list from this count before comparing it with the single line present would ask for
    // over two billion entries.
    EXPECT_FALSE(ReadDeck("P 2147483647 1 1\r\n"));
    // A count of zero is a valid, empty deck, not a refusal.
    EXPECT_EQ(ReadDeck("P 0")->units.size(), 0u);

    // Only the first blank separates; later blanks and line breaks belong to the save text.
    const auto change = ReadTurnSave("12 line one\r\nline two");
    ASSERT_TRUE(change);
    EXPECT_EQ(change->turn, 12);
    EXPECT_EQ(change->saveText, "line one\r\nline two");

    const auto confirm = ReadMapConfirm("Isle\r\n1.5\r\nMe\r\n2");
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->version, 1.5);
    // The command word is matched without regard to case.
    EXPECT_EQ(ReadGame("move 3 4"), board::GameCommand::Move(3, 4));
}

}  // namespace
}  // namespace vasq::net
