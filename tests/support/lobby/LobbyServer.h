#pragma once
// A small chat and lobby server for the network tests: it speaks the lobby protocol from the
// server's side over real TCP on 127.0.0.1, in the test's own thread, on the Qt event loop (the
// test pumps events, e.g. with WaitForLine or PumpUntil; there is no extra thread).
//
//   LobbyServer server;                       // link the target lobbyserver
//   ASSERT_TRUE(server.Start());              // then connect clients to 127.0.0.1:Port()
//   server.SetDelivery(LobbyServer::Delivery::OneByte);
//   ASSERT_TRUE(server.WaitForLine("Ann", "/list"));
//   server.Cut(server.ConnectionOf("Ann"));
//
// ---------------------------------------------------------------------------------------------
// Wire: every message is its text in CP932 followed by one NUL byte, both ways. The texts below
// are UTF-8 here and are converted at the socket. "\r\n" is CR LF. <x> is a field, [x] optional.
//
// Server lines: "/" (the marker), the word, and when there is an argument one blank and the
// argument. An empty argument is sent as the word alone ("/list", "/status", "/team 3").
// Client words are compared exactly (lower case, as the client sends them). The lines of one
// connection are handled in order, each as soon as its NUL arrives; what one line causes is
// queued to every receiver before the next line is handled.
//
// System codes of refusals ("/nak <word>" then "/system <code> <text>", both to the sender):
//   1 bad line: unknown word, missing or malformed field, reserved or unsafe name; a line
//     that does not begin with "/" gets "/nak" with no word
//   2 not now: not logged on, already logged on, not in a room, already in a room, the room
//     is busy setting up or playing, no map set, a seat is free, not seated
//   3 unknown game or player
//   4 handle name in use (the client then asks for another name and logs on with "test")
//   5 game name in use
//   6 version differs from the room's
//   7 not the room's owner (only with Options::ownerOnly)
// The texts are short Japanese sentences (CP932 on the wire); tests should match the code.
//
// Logon
//   "/connect <name> Vasq" or "/connect <name> test"   (another product word: code 1)
//     ok:    "/ack connect" to the sender; "/connect <name>" to every other logged-on user
//            who is in the lobby (not in a room).
//     taken: "/nak connect" then "/system 4 <text>" (name compared exactly, case counts).
//     A name with a tab, CR, LF, NUL or comma, or empty: code 1.
//   Before logon every other line is refused with code 2.
//
// Lobby
//   "/list"                 -> "/list <game>\r\n<game>..." visible rooms in creation order
//                              ("/list" alone when there is none).
//   "/member"               -> in a room: "/member <n1>\r\n<n2>..." the room's members in
//                              join order; in the lobby: every logged-on user in logon order.
//   "/member <game>"        -> the members of that room; unknown game: code 3.
//   "/status <game>"        -> "/status <game> <state>" (state 0 to 6, below).
//   "/status <game> map"    -> "/status <game> <map info>"; no map set: code 2.
//   "/status mode"          -> in a room: "/status <own game> <state>", or with
//                              Options::statusAsSystemLine the system line
//                              "/system 0 ゲーム <own game> の状態は <state name> です。" (state
//                              name as below: Create, MapConfirm, ...); in the lobby: code 2.
//   "/status map"           -> in a room: "/status <map info>" (no game name, as the client in
//                              a room reads the whole argument as map information), or
//                              "/status" alone when no map is set; in the lobby: code 2.
//   Game states: 0 Create (open), 2 MapConfirm, 3 DeckConfirm, 4 SaveDataConfirm,
//   5 PlayGame, 6 EndGame (after "end"); 1 is never used.
//
// Chat "/chat <channel> <text>" is relayed as "/chat <channel> <<sender>> <text>", i.e. the
// text gets the sender's handle in angle brackets and a blank in front: "/chat 0 <Ann> hi"
// (with Options::chatHandleInBrackets false the handle goes bare: "/chat 0 Ann hi").
//   0 lobby: every logged-on user who is not in a room, and the sender (also when he is in a
//     room and typed the line by hand).
//   1 room: every member of the sender's room, sender included. Not in a room: code 2.
//   2 team: the members of the sender's room on his side, sender included. Sides are the two
//     fixed alliances: seats 1 and 3 (Blue, Yellow) and seats 2 and 4 (Red, Green); a member
//     without a seat chats with the other members without a seat. Not in a room: code 2.
//   Another channel: code 1.
//
// Rooms (game names: no tab, CR, LF; "map" and "mode" are refused with code 1 because
// "/status map" and "/status mode" could not reach them)
//   "/create <game> <version>"            -> "/ack create"; the sender is the first member.
//   "/resume <game> <version> <save text>" -> "/ack resume"; the room keeps the save text
//                                           (multi-line, to the end of the message).
//   "/join <game> <version>"              -> "/ack join" to the joiner, "/join <name>" to the
//                                           other members. The version must equal the room's
//                                           (compared as numbers, else as text): code 6.
//                                           Only while the room is in state 0 or 6: code 2.
//   The owner of a room is its first member in join order (the creator, then whoever joined
//   next once he has gone).
//   "/exit"                               -> "/ack exit" to the leaver, then to the others
//                                           "/exit <name>", "/team 0 <name>" when he had a
//                                           seat, and "/end" (game running) or "/nak start"
//                                           (set-up running). An empty room is removed.
//   "/visible", "/unvisible"              -> "/ack visible" / "/ack unvisible"; a hidden room
//                                           is left out of "/list".
//
// Seats (a player sits in at most one seat; seating him elsewhere takes him out of the old one)
//   "/team <n>" (n 1 to 4)        -> to the sender: "/team <n> <player>", or "/team <n>" when
//                                   the seat is free.
//   "/team <n> <player>" (0 to 4) -> to every member: "/team <n> <player>"; 0 takes him out of
//                                   every seat. The player must be a member of the room
//                                   (code 3); n above the map's army count: code 1; only in
//                                   state 0 or 6 (code 2). Anyone in the room may seat anyone.
//   "/map <name>\r\n<version>\r\n<author>\r\n<armies>" (four non-empty lines, armies 1 to 4)
//                                 -> "/map <same text>" to every member, then "/team <k>" for
//                                   every seat k above the new army count that was taken.
//                                   Only in state 0 or 6. Anyone in the room may set the map
//                                   (with Options::ownerOnly only the owner, else code 7).
//
// Leaving
//   "/disconnect [<message>]" -> "/ack disconnect" to the sender; he leaves his room as for
//                                "/exit" (without the ack); "/disconnect <name> <message>"
//                                ("/disconnect <name>" without a message) to every other
//                                logged-on user; once the ack is written the server closes
//                                the connection.
//   A connection that closes or is cut without "/disconnect" is handled the same way with no
//   message.
//
// Game set-up and play (all in the sender's room; refusals are code 2 unless noted)
//   "/start"        needs state 0 or 6, a map, and every seat 1 to the army count taken, else
//                   "/nak start" + system to the sender (with Options::ownerOnly a start by
//                   another member is refused with code 7). Then "/mapconfirm <map info>" to
//                   every member (state 2).
//   Every "/nak start" (a refused or an aborted start) is followed, with
//   Options::roomAgainAfterAbort, by the room view to the same receivers: "/map <map info>"
//   when a map is set, then "/team <k>[ <player>]" for k = 1 to 4.
//   "/ack", "/nak"  each member's answer. All answered "/ack": "/deckconfirm <s1> <s2> <s3> <s4>"
//                   to every member (state 3): seats 1 to 4 joined by single blanks, an empty
//                   part for a free seat ("Ann  Bob " for Ann in 1, Bob in 3). One "/nak":
//                   "/nak start" to every member (state 0).
//   "/deck <count> <unit lines>"   from a seated player (once): "/deck <name> <count> <unit
//                   lines>" to every member, sender included; the deck itself is not checked.
//                   When every seat has a deck:
//                     a new room:     "/start" to every member (state 5).
//                     a resumed room: "/start" to every member, then "/saveconfirm <turn>
//                                     <save text>" (state 4; turn read from line 4 of the save
//                                     text, 0 when it has none). Every member answers
//                                     "/ack save" or "/nak save"; all ack: state 5; one nak:
//                                     "/end" to every member (state 6).
//                     With Options::saveConfirmBeforeStart the confirmation comes before
//                     "/start" instead (state 4, then "/start" when all ack, "/nak start" and
//                     state 0 on a nak).
//   "/game <verb and numbers>"   -> "/game <same>" to every member, sender included.
//   "/turn"                      -> "/turn" to every member, sender included.
//   "/change <turn> <save text>" -> "/change <turn> <save text>" to every member but the
//                                   sender; the room keeps it as its latest save text. A turn
//                                   that is not a whole number: code 1.
//   These three act in state 5 (and 4 after "/start"); otherwise "/nak <word>" + system.
//   "/ack" and "/nak" (with or without "save") that answer nothing pending are ignored: they
//   can cross a refusal on the way.
//   Someone who leaves, disconnects or loses the connection (after "/exit <name>" and
//   "/team 0 <name>"): while the room is being set up, any member: "/nak start" to the others
//   (state 0); while it plays, a seated player, or any member during a save confirmation:
//   "/end" to the others (state 6). A watcher (no seat) leaving a running game ends nothing.
//   A resumed room resumes until its first game ends; a later "/start" begins a new game.
//   RequestSaveConfirm(game) sends "/saveconfirm <turn> <save text>" with the room's latest
//   save text (from "/resume" or the last "/change"; a new game starts with none) during
//   play, answered as above.
//
// Every line received is logged (Received, LinesFrom), also the lines of a connection that is
// leaving, which are not handled any more. A peer that sends 8 MiB without a NUL is cut.
//
// Not supported: several rooms per user, kicking, passwords, persistence, game
// rules (whose turn it is, whether a command or deck is valid), anything beyond the words
// above (an unknown word is refused with code 1).
// ---------------------------------------------------------------------------------------------

#include <QByteArray>
#include <QObject>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace vasq::testsupport {

class LobbyServer : public QObject {
    Q_OBJECT

public:
    // How the server writes its output to a connection.
    enum class Delivery {
        Whole,      // every message in its own write, flushed at once
        OneByte,    // every byte in its own write, flushed, the event loop turning in between
        Coalesced,  // everything queued during one pass of the event loop in one write
    };

    // One line as the server received it, without its NUL.
    struct ReceivedLine {
        int connection = 0;  // 1, 2, ... in the order the connections were accepted
        std::string handle;  // the sender's handle at the time, empty before logon
        std::string text;    // UTF-8
    };

    // The choices that a lobby server may make either way; the defaults are the plain server.
    struct Options {
        // A resumed room confirms its save text before "/start" rather than after it.
        bool saveConfirmBeforeStart = false;
        // "/status mode" is answered with a system line rather than a "/status" line.
        bool statusAsSystemLine = false;
        // An aborted or refused start is followed by the room's map and seats.
        bool roomAgainAfterAbort = false;
        // Only the room's owner may set the map and start.
        bool ownerOnly = false;
        // Relayed chat names the sender as "<Ann>" rather than "Ann".
        bool chatHandleInBrackets = true;
    };

    // Room states as "/status" reports them.
    enum RoomState { StateCreate = 0, StateMapConfirm = 2, StateDeckConfirm = 3,
                     StateSaveConfirm = 4, StatePlayGame = 5, StateEndGame = 6 };

    // Waits give up after this long: every test exchange takes a fraction of it.
    static constexpr int kDefaultWaitMs = 5000;

    explicit LobbyServer(QObject* parent = nullptr);
    ~LobbyServer() override;

    // Listens on 127.0.0.1 on a port the system picks. False when it cannot.
    bool Start();
    quint16 Port() const;
    // Drops every connection without notices and stops listening; every room is forgotten.
    void Stop();

    // Delivery for every connection, now and later (clears per-connection choices), or for one.
    void SetDelivery(Delivery mode);
    void SetDelivery(int connection, Delivery mode);
    // The server's choices, for every line handled from now on.
    void SetOptions(const Options& options) { options_ = options; }
    const Options& GetOptions() const { return options_; }

    // Queues a message (the NUL is added) or raw bytes (sent as they are) to a connection, in
    // order with the server's own output and with its delivery. False for no such connection.
    bool Send(int connection, const std::string& text);
    bool SendRaw(int connection, const QByteArray& bytes);
    // Cuts a connection at once (no flush, no goodbye); the others get the notices of a lost
    // connection. CutAll cuts every connection.
    void Cut(int connection);
    void CutAll();
    // Sends "/saveconfirm <turn> <latest save text>" to every member of a playing room; their
    // answers then count as after a resume (returns at once; the test pumps events). False
    // when the room is not playing or holds no save text yet.
    bool RequestSaveConfirm(const std::string& game);

    // Open connections, in accept order; the connection of a logged-on handle or -1.
    std::vector<int> Connections() const;
    int ConnectionOf(const std::string& handle) const;
    // Bytes and writes handed to a connection's socket so far (raw bytes included).
    std::size_t BytesWritten(int connection) const;
    std::size_t WriteCount(int connection) const;
    // Anything queued but not yet written to any socket.
    bool OutputPending() const;

    // Every line received, in arrival order, and the lines of the connection that last held
    // a handle (its lines before logon included).
    const std::vector<ReceivedLine>& Received() const { return received_; }
    std::vector<std::string> LinesFrom(const std::string& handle) const;
    // Every message the server queued to a connection (raw bytes not included).
    std::vector<std::string> SentTo(int connection) const;

    // Room queries; an unknown game gives empty results and state -1.
    std::vector<std::string> Games() const;
    std::vector<std::string> Members(const std::string& game) const;
    std::string Seat(const std::string& game, int seat) const;
    int State(const std::string& game) const;
    std::string LatestSaveText(const std::string& game) const;

    // Pumps the event loop until a received line at index from or later satisfies the
    // predicate; false after timeoutMs. The overload waits for an exact line from a handle.
    bool WaitForLine(const std::function<bool(const ReceivedLine&)>& predicate,
                     int timeoutMs = kDefaultWaitMs, std::size_t from = 0);
    bool WaitForLine(const std::string& handle, const std::string& text,
                     int timeoutMs = kDefaultWaitMs, std::size_t from = 0);
    // Pumps the event loop until everything queued is written.
    bool WaitForOutput(int timeoutMs = kDefaultWaitMs);
    // Pumps the event loop until the condition holds; false after timeoutMs.
    static bool PumpUntil(const std::function<bool()>& condition, int timeoutMs = kDefaultWaitMs);

signals:
    void ConnectionOpened(int connection);
    void ConnectionClosed(int connection);
    void LineReceived(int connection, const QString& text);

private:
    struct Connection;
    struct Room;

    void Accept();
    void Arrive(int id);
    void Lost(int id);
    void Drop(int id, const std::string& leaveMessage);
    void Handle(int id, const std::string& text);
    void Queue(Connection& c, QByteArray bytes);
    void Pump(int id);
    void Trickle(int id);
    void FlushCoalesced(int id);
    void WriteToSocket(Connection& c, const QByteArray& bytes);
    void CloseIfDrained(Connection& c);

    void Refuse(Connection& c, const std::string& word, int code, const std::string& text);
    void SendLine(Connection& c, const std::string& word, const std::string& argument = {});
    void ToRoom(Room& r, const std::string& word, const std::string& argument = {},
                const Connection* except = nullptr);

    void OnConnect(Connection& c, const std::string& arg);
    void OnStatus(Connection& c, const std::string& arg);
    void OnChat(Connection& c, const std::string& arg);
    void OnCreate(Connection& c, const std::string& word, const std::string& arg);
    void OnJoin(Connection& c, const std::string& arg);
    void OnTeam(Connection& c, const std::string& arg);
    void OnMap(Connection& c, const std::string& arg);
    void OnStart(Connection& c);
    void OnAnswer(Connection& c, const std::string& word, const std::string& arg);
    void OnDeck(Connection& c, const std::string& arg);
    void OnPlay(Connection& c, const std::string& word, const std::string& arg);
    void LeaveRoom(Connection& c);
    void SeatPlayer(Room& r, int seat, const std::string& player);
    void AllDecksIn(Room& r);
    void AbortStart(Room& r);
    void SendRoomView(Connection& c, const Room& r);
    void SendSaveConfirm(Room& r);
    void FinishSaveConfirm(Room& r, bool accepted);
    void EndGame(Room& r);

    Connection* Find(int id) const;
    Connection* FindHandle(const std::string& handle) const;
    Room* FindRoom(const std::string& game) const;
    Room* RoomOf(const Connection& c) const;
    std::vector<Connection*> LoggedOn() const;

    QTcpServer* listener_ = nullptr;
    std::map<int, std::unique_ptr<Connection>> connections_;
    std::vector<std::unique_ptr<Room>> rooms_;
    std::map<std::string, int> lastConnectionOf_;
    std::map<int, std::vector<std::string>> sent_;
    std::map<int, std::pair<std::size_t, std::size_t>> written_;
    std::vector<ReceivedLine> received_;
    Delivery delivery_ = Delivery::Whole;
    Options options_;
    int nextId_ = 1;
    long logonCounter_ = 0;
};

}  // namespace vasq::testsupport
