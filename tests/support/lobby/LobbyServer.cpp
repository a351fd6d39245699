/*
 * Runs a small game lobby on a local TCP port inside the test's own Qt event loop, so that network
 * clients can be exercised against it. Arrive collects bytes, cuts them into lines at NUL
 * characters and passes each line to Handle, which picks the handler for its command word. The
 * handlers change the rooms and answer through SendLine and Send, while Pump decides in what
 * portions the bytes reach the socket. Connections and rooms refer to each other by handle and
 * room name and look each other up when needed. Incoming lines are handled only while the event
 * loop runs, which the Wait functions see to.
 */
#include "LobbyServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <set>
#include <utility>

#include "platform/CodePage.h"

namespace vasq::testsupport {

namespace {

// A peer that sends this much without a NUL is cut, so a broken client cannot grow memory.
constexpr qsizetype kMaxMessageBytes = 8 * 1024 * 1024;

// The number goes out at the front of the "system" line that follows a "nak", so changing a value
// changes what clients receive. 0 is used by the plain information line in OnStatus.
enum RefusalCode { kBadLine = 1, kNotNow = 2, kUnknown = 3, kHandleTaken = 4, kGameTaken = 5,
                   kVersion = 6, kNotOwner = 7 };

const char* RefusalText(int code) {
    switch (code) {
    case kBadLine: return "コマンドが正しくありません。";
    case kNotNow: return "今は実行できません。";
    case kUnknown: return "ゲームまたはプレイヤーが見つかりません。";
    case kHandleTaken: return "そのハンドルネームは既に使われています。";
    case kGameTaken: return "同じ名前のゲームが既にあります。";
    case kVersion: return "バージョンが違います。";
    case kNotOwner: return "ゲームを作成した人だけが実行できます。";
    }
    return "";
}

const char* StateName(int state) {
    // Indexed by the room's state, so the order must follow the state numbers 0 to 6.
    static constexpr const char* kNames[] = {"Create", "StartConfirm", "MapConfirm", "DeckConfirm",
                                             "SaveDataConfirm", "PlayGame", "EndGame"};
    return state >= 0 && state <= 6 ? kNames[state] : "";
}

// Splits at the first blank; the second part keeps its blanks, has is false with no blank.
struct Split {
    std::string head;
    std::string rest;
    bool has = false;
};

// "0 hello there" gives head "0" and rest "hello there". "chat" and "chat " both give an empty
// rest, and only has tells them apart.
Split SplitFirst(const std::string& s) {
    const auto blank = s.find(' ');
    if (blank == std::string::npos) return {s, {}, false};
    return {s.substr(0, blank), s.substr(blank + 1), true};
}

// Keeps empty parts: "a,,b" split at "," gives three, and an empty text gives one empty part. The
// separator must not be empty, or start would never advance.
std::vector<std::string> SplitAt(const std::string& s, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const auto at = s.find(separator, start);
        if (at == std::string::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, at - start));
        start = at + separator.size();
    }
}

std::vector<std::string> Fields(const std::string& s) {
    // An empty argument has no fields, where SplitAt would report one. Two blanks in a row still
    // make an empty field, so "a  b" has three and fails the handlers' count checks.
    if (s.empty()) return {};
    return SplitAt(s, " ");
}

std::optional<long> WholeNumber(const std::string& s) {
    // Ten characters is the limit, the sign included. "-5" gives -5, while "-", "+5" and "5a" give
    // nothing. Where long has 32 bits, strtol clamps 9999999999 to the largest long.
    if (s.empty() || s.size() > 10) return std::nullopt;
    std::size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size()) return std::nullopt;
    for (std::size_t k = i; k < s.size(); ++k) {
        if (s[k] < '0' || s[k] > '9') return std::nullopt;
    }
    return std::strtol(s.c_str(), nullptr, 10);
}

bool HoldsAny(const std::string& s, const std::string& characters) {
    return s.find_first_of(characters) != std::string::npos;
}

bool ValidHandle(const std::string& name) {
    // The explicit length is needed because the list ends in a NUL, which a plain literal would
    // lose. Blanks need no check, since the name comes from Fields and was split at them.
    return !name.empty() && !HoldsAny(name, std::string("\t\r\n,\0", 5));
}

bool ValidGameName(const std::string& name) {
    // "status map" and "status mode" ask about the sender's own room, so a game with one of these
    // names could not be asked about by name.
    return !name.empty() && !HoldsAny(name, std::string("\t\r\n\0", 4)) && name != "map" &&
           name != "mode";
}

bool SameVersion(const std::string& a, const std::string& b) {
    char* endA = nullptr;
    char* endB = nullptr;
    const double x = std::strtod(a.c_str(), &endA);
    const double y = std::strtod(b.c_str(), &endB);
    // Versions that are numbers from start to end compare by value, so "1.0" equals "1.00". With
    // anything else in them, as in "1.0b", the texts must be identical.
    if (!a.empty() && !b.empty() && *endA == '\0' && *endB == '\0') return x == y;
    return a == b;
}

// Seats 1 and 3 play on one side, 2 and 4 on the other; -1 for no seat.
int SideOfSeat(int seat) { return seat == 0 ? -1 : (seat - 1) % 2; }

// The turn counter of a save text: the first field of its fourth line, 0 when it has none.
std::string TurnOfSaveText(const std::string& save) {
    // For a fourth line "12,3,0" the result is "12". Without a comma find gives npos and the whole
    // line is tried as the number.
    const auto lines = SplitAt(save, "\r\n");
    if (lines.size() < 4) return "0";
    const std::string turn = lines[3].substr(0, lines[3].find(','));
    return WholeNumber(turn) ? turn : "0";
}

QByteArray Encode(const std::string& text) {
    // Texts are UTF-8 inside the server and in the ANSI code page on the wire. The NUL appended
    // below ends the message, as Arrive expects of incoming ones.
    const std::string ansi = platform::Utf8ToAnsi(text);
    QByteArray bytes(ansi.data(), static_cast<qsizetype>(ansi.size()));
    bytes.append('\0');
    return bytes;
}

}  // namespace

// The state of one client, kept from Accept until Lost or Stop. Timers and signal handlers hold
// its id and not its address, because the record may be gone when they run.
struct LobbyServer::Connection {
    int id = 0;
    QTcpSocket* socket = nullptr;
    // Bytes received but not yet cut into lines; between arrivals this is at most the start of an
    // unfinished line.
    QByteArray in;
    // Set while the loop in Arrive runs, so that a nested arrival does not handle lines out of
    // order.
    bool delivering = false;
    std::string handle;
    bool loggedOn = false;
    long logonOrder = 0;
    // Name of the joined room, empty when in none; it has to agree with that room's members.
    std::string room;
    // This client's own delivery mode; without one the server-wide delivery_ applies.
    std::optional<Delivery> delivery;
    // Output not yet handed to the socket.
    QByteArray out;
    // Set while a timer for Trickle is outstanding, so that there is one chain of timers per
    // client; flushScheduled does the same for FlushCoalesced.
    bool trickling = false;
    bool flushScheduled = false;
    bool closeWhenDrained = false;
    // Set once by Drop. From then on the client's lines are ignored and it is not announced as
    // gone a second time.
    bool leaving = false;
};

struct LobbyServer::Room {
    std::string name;
    std::string version;
    // Handles in order of joining. The first one counts as the owner, so ownership passes on when
    // that member leaves.
    std::vector<std::string> members;
    // Seat n is stored at index n - 1, and an empty string is a free seat.
    std::array<std::string, 4> seats;
    std::string mapInfo;
    // 0 until a map has been chosen, which keeps the game from starting.
    int armies = 0;
    bool visible = true;
    bool resumed = false;
    // Tells a save confirmation in a running game from one held before its start, as both use
    // StateSaveConfirm.
    bool started = false;
    std::string saveText;
    std::string saveTurn = "0";
    int state = StateCreate;
    std::set<std::string> answered;
    std::map<std::string, std::string> decks;

    int SeatOf(const std::string& player) const {
        // Returns 0 for a player without a seat. The handle must not be empty, or it would match a
        // free seat.
        for (int s = 1; s <= 4; ++s) {
            if (seats[s - 1] == player) return s;
        }
        return 0;
    }
    bool Playing() const { return state == StatePlayGame || (state == StateSaveConfirm && started); }
    bool SettingUp() const {
        return state == StateMapConfirm || state == StateDeckConfirm ||
               (state == StateSaveConfirm && !started);
    }
    // Only in these states may players join, change seats, choose a map or start, so a running
    // set-up or game keeps its line-up.
    bool Open() const { return state == StateCreate || state == StateEndGame; }
    bool AllAnswered() const {
        return std::all_of(members.begin(), members.end(),
                           [this](const std::string& m) { return answered.count(m) > 0; });
    }
};

LobbyServer::LobbyServer(QObject* parent) : QObject(parent) {}

LobbyServer::~LobbyServer() { Stop(); }

bool LobbyServer::Start() {
    // A second Start begins with no connections and no rooms.
    Stop();
    listener_ = new QTcpServer(this);
    connect(listener_, &QTcpServer::newConnection, this, &LobbyServer::Accept);
    // Port 0 lets the system pick a free port, which Port then reports, so servers running side by
    // side do not clash. The address limits the server to this machine.
    if (!listener_->listen(QHostAddress(QHostAddress::LocalHost), 0)) {
        delete listener_;
        listener_ = nullptr;
        return false;
    }
    return true;
}

quint16 LobbyServer::Port() const { return listener_ ? listener_->serverPort() : 0; }

void LobbyServer::Stop() {
    for (auto& [id, c] : connections_) {
        // Disconnected before abort, so that closing the socket does not call back into the server
        // for a record about to be cleared.
        c->socket->disconnect(this);
        c->socket->abort();
        // Later: Stop may run inside one of the socket's own signals.
        c->socket->deleteLater();
    }
    // The received, sent and written records stay for the test to read. Ids go on counting, so
    // connections after a new Start do not mix with the old entries.
    connections_.clear();
    rooms_.clear();
    delete listener_;
    listener_ = nullptr;
}

void LobbyServer::SetDelivery(Delivery mode) {
    delivery_ = mode;
    for (auto& [id, c] : connections_) {
        // The server-wide mode replaces modes set for single clients. Pump then gets output that
        // is already waiting moving in the new mode.
        c->delivery.reset();
        Pump(id);
    }
}

void LobbyServer::SetDelivery(int connection, Delivery mode) {
    if (Connection* c = Find(connection)) {
        c->delivery = mode;
        Pump(connection);
    }
}

bool LobbyServer::Send(int connection, const std::string& text) {
    Connection* c = Find(connection);
    if (!c) return false;
    // Logged when queued, not when written, so SentTo may list lines that are still waiting. Bytes
    // from SendRaw are not logged here.
    sent_[connection].push_back(text);
    Queue(*c, Encode(text));
    return true;
}

bool LobbyServer::SendRaw(int connection, const QByteArray& bytes) {
    Connection* c = Find(connection);
    if (!c) return false;
    Queue(*c, bytes);
    return true;
}

void LobbyServer::Cut(int connection) {
    Connection* c = Find(connection);
    // A socket that is already closed only waits for Lost, so a second Cut does nothing.
    if (!c || !c->socket->isOpen()) return;
    // The others hear of the departure as they would of a lost line. What this client had not been
    // sent yet is then thrown away.
    Drop(connection, {});
    c->out.clear();
    c->socket->abort();
    // The connection record goes once the current handlers have returned.
    QTimer::singleShot(0, this, [this, connection] { Lost(connection); });
}

void LobbyServer::CutAll() {
    // Connections returns a separate list of ids, so cutting does not disturb the loop.
    for (int id : Connections()) Cut(id);
}

bool LobbyServer::RequestSaveConfirm(const std::string& game) {
    Room* r = FindRoom(game);
    // Needs a running game without an open confirmation, and a save text to confirm.
    if (!r || r->state != StatePlayGame || r->saveText.empty()) return false;
    SendSaveConfirm(*r);
    return true;
}

std::vector<int> LobbyServer::Connections() const {
    std::vector<int> ids;
    for (const auto& [id, c] : connections_) {
        if (c->socket->isOpen()) ids.push_back(id);
    }
    return ids;
}

int LobbyServer::ConnectionOf(const std::string& handle) const {
    const Connection* c = FindHandle(handle);
    return c ? c->id : -1;
}

std::size_t LobbyServer::BytesWritten(int connection) const {
    // Entries outlive their connection, so the counts can be read after it has closed.
    const auto it = written_.find(connection);
    return it == written_.end() ? 0 : it->second.first;
}

std::size_t LobbyServer::WriteCount(int connection) const {
    const auto it = written_.find(connection);
    return it == written_.end() ? 0 : it->second.second;
}

bool LobbyServer::OutputPending() const {
    return std::any_of(connections_.begin(), connections_.end(), [](const auto& entry) {
        const Connection& c = *entry.second;
        // Output may wait in the server's own buffer or in the socket's, and both must be empty.
        // Closed sockets are left out, as their output will never drain.
        return c.socket->isOpen() && (!c.out.isEmpty() || c.socket->bytesToWrite() > 0);
    });
}

std::vector<std::string> LobbyServer::LinesFrom(const std::string& handle) const {
    std::vector<std::string> lines;
    // Goes by the handle's latest connection and not by the handle noted in each line, so the
    // lines sent before logging on are included. After a reconnect the older connection's lines no
    // longer count.
    const auto it = lastConnectionOf_.find(handle);
    if (it == lastConnectionOf_.end()) return lines;
    for (const ReceivedLine& line : received_) {
        if (line.connection == it->second) lines.push_back(line.text);
    }
    return lines;
}

std::vector<std::string> LobbyServer::SentTo(int connection) const {
    const auto it = sent_.find(connection);
    return it == sent_.end() ? std::vector<std::string>{} : it->second;
}

std::vector<std::string> LobbyServer::Games() const {
    std::vector<std::string> names;
    for (const auto& r : rooms_) names.push_back(r->name);
    return names;
}

std::vector<std::string> LobbyServer::Members(const std::string& game) const {
    const Room* r = FindRoom(game);
    return r ? r->members : std::vector<std::string>{};
}

std::string LobbyServer::Seat(const std::string& game, int seat) const {
    const Room* r = FindRoom(game);
    return r && seat >= 1 && seat <= 4 ? r->seats[seat - 1] : std::string{};
}

int LobbyServer::State(const std::string& game) const {
    const Room* r = FindRoom(game);
    return r ? r->state : -1;
}

std::string LobbyServer::LatestSaveText(const std::string& game) const {
    const Room* r = FindRoom(game);
    return r ? r->saveText : std::string{};
}

bool LobbyServer::WaitForLine(const std::function<bool(const ReceivedLine&)>& predicate,
                              int timeoutMs, std::size_t from) {
    // Kept across wake-ups, so each line is tested once. A caller passes the number of lines
    // already received as from to skip them.
    std::size_t checked = from;
    return PumpUntil(
        [&] {
            for (; checked < received_.size(); ++checked) {
                if (predicate(received_[checked])) return true;
            }
            return false;
        },
        timeoutMs);
}

bool LobbyServer::WaitForLine(const std::string& handle, const std::string& text, int timeoutMs,
                              std::size_t from) {
    return WaitForLine(
        [&](const ReceivedLine& line) {
            const auto it = lastConnectionOf_.find(handle);
            // The "connect" line is recorded before its handle is set, so it can only be matched
            // through the connection.
            const bool fromHandle =
                line.handle == handle ||
                (it != lastConnectionOf_.end() && it->second == line.connection);
            return fromHandle && line.text == text;
        },
        timeoutMs, from);
}

bool LobbyServer::WaitForOutput(int timeoutMs) {
    return PumpUntil([this] { return !OutputPending(); }, timeoutMs);
}

bool LobbyServer::PumpUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    // The tick wakes the waiting event loop now and then, so the clock is read.
    QTimer tick;
    tick.start(10);
    // Tested before any event is processed, so a condition that already holds returns at once.
    // After the time limit it gets one last test.
    while (!condition()) {
        if (clock.elapsed() > timeoutMs) return condition();
        // Waits for the next event instead of spinning.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// ---- connections --------------------------------------------------------------------------

void LobbyServer::Accept() {
    while (QTcpSocket* socket = listener_->nextPendingConnection()) {
        const int id = nextId_++;
        // A socket starts as a child of the listener and would die with it in Stop, which wants it
        // deleted later.
        socket->setParent(this);
        // Turns off the merging of small writes, which would work against one-byte delivery.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        auto c = std::make_unique<Connection>();
        c->id = id;
        c->socket = socket;
        connections_[id] = std::move(c);
        written_[id] = {0, 0};
        connect(socket, &QTcpSocket::readyRead, this, [this, id] { Arrive(id); });
        // Queued: a close that a handler causes must not pull the record from under it.
        connect(socket, &QTcpSocket::disconnected, this, [this, id] { Lost(id); },
                Qt::QueuedConnection);
        emit ConnectionOpened(id);
        // Bytes that came in before readyRead was connected would otherwise lie unnoticed until
        // the next arrival.
        if (socket->bytesAvailable() > 0) Arrive(id);
    }
}

void LobbyServer::Arrive(int id) {
    Connection* c = Find(id);
    if (!c) return;
    c->in.append(c->socket->readAll());
    // An arrival while this connection's lines are being handled only appends; the running
    // loop below hands the new lines on in order.
    if (c->delivering) return;
    c->delivering = true;
    for (;;) {
        // Looked up anew in each round, since handling a line may have removed the record.
        c = Find(id);
        if (!c) return;
        const qsizetype nul = c->in.indexOf('\0');
        // After the bytes "/list", NUL, "/ex", the first round handles "/list" and the second
        // stops here, leaving "/ex" for the next arrival.
        if (nul < 0) break;
        const std::string raw(c->in.constData(), static_cast<std::size_t>(nul));
        c->in.remove(0, nul + 1);
        const std::string text = platform::AnsiToUtf8(raw);
        // Recorded before Handle runs, so the entry carries the handle the client had when the
        // line came in.
        received_.push_back({id, c->handle, text});
        emit LineReceived(id, QString::fromStdString(text));
        Handle(id, text);
    }
    c = Find(id);
    if (!c) return;
    c->delivering = false;
    // Only the unfinished remainder is measured; many complete lines arriving together do not
    // count against the limit.
    if (c->in.size() > kMaxMessageBytes) Cut(id);
}

void LobbyServer::Lost(int id) {
    auto it = connections_.find(id);
    // Cut and the disconnected signal can both lead here for one connection; the later call finds
    // nothing to do.
    if (it == connections_.end()) return;
    // Needs the record, so it comes before the erase. After a "disconnect" line or a Cut it
    // returns at once.
    Drop(id, {});
    QTcpSocket* socket = it->second->socket;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    connections_.erase(it);
    // Emitted last, so a receiver already sees the server without this connection.
    emit ConnectionClosed(id);
}

void LobbyServer::Drop(int id, const std::string& leaveMessage) {
    Connection* c = Find(id);
    if (!c || c->leaving) return;
    const bool wasLoggedOn = c->loggedOn;
    LeaveRoom(*c);
    c->leaving = true;
    // Cleared before the broadcast, so LoggedOn leaves this client out and the handle is free
    // again.
    c->loggedOn = false;
    if (!wasLoggedOn) return;
    // For example "Anna bye", or just "Anna" without a message.
    const std::string notice = leaveMessage.empty() ? c->handle : c->handle + " " + leaveMessage;
    for (Connection* other : LoggedOn()) SendLine(*other, "disconnect", notice);
}

// ---- output -------------------------------------------------------------------------------

void LobbyServer::Queue(Connection& c, QByteArray bytes) {
    // Output for a closed socket is dropped silently; Send still logs it and returns true.
    if (!c.socket->isOpen()) return;
    c.out.append(bytes);
    Pump(c.id);
}

void LobbyServer::Pump(int id) {
    Connection* c = Find(id);
    if (!c || c->out.isEmpty()) return;
    // Whole writes at once. The other two modes only schedule a timer, so the caller returns
    // before anything is written.
    switch (c->delivery.value_or(delivery_)) {
    case Delivery::Whole:
        WriteToSocket(*c, c->out);
        c->out.clear();
        CloseIfDrained(*c);
        break;
    case Delivery::OneByte:
        if (!c->trickling) {
            c->trickling = true;
            QTimer::singleShot(0, this, [this, id] { Trickle(id); });
        }
        break;
    case Delivery::Coalesced:
        if (!c->flushScheduled) {
            // Everything queued until the timer fires goes out in a single write, so a client may
            // receive several lines in one read.
            c->flushScheduled = true;
            QTimer::singleShot(0, this, [this, id] { FlushCoalesced(id); });
        }
        break;
    }
}

void LobbyServer::Trickle(int id) {
    Connection* c = Find(id);
    if (!c) return;
    // Cleared first, because Pump schedules a new timer only when the flag is down.
    c->trickling = false;
    // The mode may have changed since the timer was set; Pump then sends the rest in the new way.
    if (c->delivery.value_or(delivery_) != Delivery::OneByte) {
        Pump(id);
        return;
    }
    if (c->out.isEmpty() || !c->socket->isOpen()) return;
    // One byte goes out per timer, so "/ack exit" with its NUL takes ten writes.
    WriteToSocket(*c, c->out.left(1));
    c->out.remove(0, 1);
    if (c->out.isEmpty()) {
        CloseIfDrained(*c);
        return;
    }
    c->trickling = true;
    QTimer::singleShot(0, this, [this, id] { Trickle(id); });
}

void LobbyServer::FlushCoalesced(int id) {
    Connection* c = Find(id);
    if (!c) return;
    c->flushScheduled = false;
    if (c->delivery.value_or(delivery_) != Delivery::Coalesced) {
        Pump(id);
        return;
    }
    if (c->out.isEmpty() || !c->socket->isOpen()) return;
    WriteToSocket(*c, c->out);
    c->out.clear();
    CloseIfDrained(*c);
}

void LobbyServer::WriteToSocket(Connection& c, const QByteArray& bytes) {
    c.socket->write(bytes);
    // Tries to send now and not at the next turn of the event loop, which would merge separate
    // writes in the socket's buffer.
    c.socket->flush();
    // Counts what was handed to the socket, not what the client has read.
    written_[c.id].first += static_cast<std::size_t>(bytes.size());
    written_[c.id].second += 1;
}

void LobbyServer::CloseIfDrained(Connection& c) {
    // disconnectFromHost lets the socket finish its pending writes first, so the last answer still
    // gets out.
    if (c.closeWhenDrained && c.out.isEmpty()) c.socket->disconnectFromHost();
}

void LobbyServer::SendLine(Connection& c, const std::string& word, const std::string& argument) {
    // No blank follows the word when the argument is empty: "/list" for no games, "/team 2" for a
    // free seat.
    Send(c.id, "/" + word + (argument.empty() ? std::string{} : " " + argument));
}

void LobbyServer::Refuse(Connection& c, const std::string& word, int code,
                         const std::string& text) {
    // A refusal is two lines, such as "/nak join" and then "/system" with the number and the
    // reason.
    SendLine(c, "nak", word);
    SendLine(c, "system", std::to_string(code) + " " + text);
}

void LobbyServer::ToRoom(Room& r, const std::string& word, const std::string& argument,
                         const Connection* except) {
    for (const std::string& member : r.members) {
        // A member whose handle is no longer logged on is skipped.
        Connection* m = FindHandle(member);
        if (m && m != except) SendLine(*m, word, argument);
    }
}

// ---- lines --------------------------------------------------------------------------------

void LobbyServer::Handle(int id, const std::string& text) {
    Connection* found = Find(id);
    if (!found || found->leaving) return;
    Connection& c = *found;
    if (text.empty() || text[0] != '/') {
        // There is no command word to return here, so the client gets a bare "/nak".
        Refuse(c, "", kBadLine, RefusalText(kBadLine));
        return;
    }
    const Split line = SplitFirst(text.substr(1));
    // The word goes back in "nak"; a line break in it would start a second message.
    const std::string word = line.head.substr(0, line.head.find_first_of("\r\n\t"));
    const std::string& arg = line.rest;
    auto refuse = [&](int code) { Refuse(c, word, code, RefusalText(code)); };

    // Comes before the logon check below, so a client that never logged on can say goodbye too.
    if (word == "disconnect") {
        SendLine(c, "ack", "disconnect");
        Drop(id, arg);
        // Set only after the acknowledgement is queued. In Whole mode the buffer is already empty
        // by now, so CloseIfDrained is called here; the other modes call it after their last byte.
        c.closeWhenDrained = true;
        CloseIfDrained(c);
        return;
    }
    if (word == "connect") {
        OnConnect(c, arg);
        return;
    }
    if (!c.loggedOn) {
        refuse(kNotNow);
        return;
    }
    Room* room = RoomOf(c);
    if (word == "list") {
        std::string list;
        for (const auto& r : rooms_) {
            // A hidden room is only missing from the list; OnJoin still admits anyone who knows
            // its name.
            if (!r->visible) continue;
            list += (list.empty() ? "" : "\r\n") + r->name;
        }
        SendLine(c, "list", list);
    } else if (word == "member") {
        std::vector<std::string> names;
        // A named game lists its members, no name means the sender's own room, and outside a room
        // everyone logged on is listed.
        if (!arg.empty()) {
            const Room* listed = FindRoom(arg);
            if (!listed) return refuse(kUnknown);
            names = listed->members;
        } else if (room) {
            names = room->members;
        } else {
            for (const Connection* u : LoggedOn()) names.push_back(u->handle);
        }
        std::string joined;
        for (const std::string& n : names) joined += (joined.empty() ? "" : "\r\n") + n;
        SendLine(c, "member", joined);
    } else if (word == "status") {
        OnStatus(c, arg);
    } else if (word == "chat") {
        OnChat(c, arg);
    } else if (word == "create" || word == "resume") {
        OnCreate(c, word, arg);
    } else if (word == "join") {
        OnJoin(c, arg);
    } else if (word == "exit") {
        if (!room) return refuse(kNotNow);
        // Sent first, so the client sees its own answer before anything its departure sets off.
        SendLine(c, "ack", "exit");
        LeaveRoom(c);
    } else if (word == "visible" || word == "unvisible") {
        if (!room) return refuse(kNotNow);
        room->visible = word == "visible";
        SendLine(c, "ack", word);
    } else if (word == "team") {
        OnTeam(c, arg);
    } else if (word == "map") {
        OnMap(c, arg);
    } else if (word == "start") {
        OnStart(c);
    } else if (word == "ack" || word == "nak") {
        OnAnswer(c, word, arg);
    } else if (word == "deck") {
        OnDeck(c, arg);
    } else if (word == "game" || word == "turn" || word == "change") {
        OnPlay(c, word, arg);
    } else {
        refuse(kBadLine);
    }
}

void LobbyServer::OnConnect(Connection& c, const std::string& arg) {
    const auto fields = Fields(arg);
    auto refuse = [&](int code) { Refuse(c, "connect", code, RefusalText(code)); };
    // One logon per connection; changing the handle takes a new connection.
    if (c.loggedOn) return refuse(kNotNow);
    if (fields.size() != 2 || (fields[1] != "Vasq" && fields[1] != "test") ||
        !ValidHandle(fields[0])) {
        return refuse(kBadLine);
    }
    const std::string& name = fields[0];
    if (FindHandle(name)) return refuse(kHandleTaken);
    c.loggedOn = true;
    c.handle = name;
    c.logonOrder = ++logonCounter_;
    // Replaces an earlier connection of this handle, so the line queries follow the newest one.
    lastConnectionOf_[name] = c.id;
    SendLine(c, "ack", "connect");
    for (Connection* other : LoggedOn()) {
        // Users inside a room are not told about newcomers to the lobby.
        if (other != &c && other->room.empty()) SendLine(*other, "connect", name);
    }
}

void LobbyServer::OnStatus(Connection& c, const std::string& arg) {
    const auto fields = Fields(arg);
    auto refuse = [&](int code) { Refuse(c, "status", code, RefusalText(code)); };
    Room* own = RoomOf(c);
    if (fields.size() == 1 && (fields[0] == "map" || fields[0] == "mode")) {
        if (!own) return refuse(kNotNow);
        // Before a map is chosen this answers with a bare "/status", whereas asking for another
        // game's map is refused below.
        if (fields[0] == "map") return SendLine(c, "status", own->mapInfo);
        if (options_.statusAsSystemLine) {
            return SendLine(c, "system", "0 ゲーム " + own->name + " の状態は " +
                                             StateName(own->state) + " です。");
        }
        return SendLine(c, "status", own->name + " " + std::to_string(own->state));
    }
    if (fields.empty() || fields.size() > 2 || (fields.size() == 2 && fields[1] != "map")) {
        return refuse(kBadLine);
    }
    const Room* r = FindRoom(fields[0]);
    if (!r) return refuse(kUnknown);
    if (fields.size() == 1) return SendLine(c, "status", r->name + " " + std::to_string(r->state));
    if (r->mapInfo.empty()) return refuse(kNotNow);
    SendLine(c, "status", r->name + " " + r->mapInfo);
}

void LobbyServer::OnChat(Connection& c, const std::string& arg) {
    const Split parts = SplitFirst(arg);
    auto refuse = [&](int code) { Refuse(c, "chat", code, RefusalText(code)); };
    // The first field is the audience: "0" for the lobby, "1" for the room and "2" for the
    // sender's side within it.
    if (!parts.has || (parts.head != "0" && parts.head != "1" && parts.head != "2")) {
        return refuse(kBadLine);
    }
    const std::string sender = options_.chatHandleInBrackets ? "<" + c.handle + ">" : c.handle;
    const std::string relayed = parts.head + " " + sender + " " + parts.rest;
    Room* room = RoomOf(c);
    if (parts.head == "0") {
        for (Connection* u : LoggedOn()) {
            // The sender gets a copy even when in a room, as a client hears its own words back in
            // every audience.
            if (u->room.empty() || u == &c) SendLine(*u, "chat", relayed);
        }
        return;
    }
    if (!room) return refuse(kNotNow);
    const int side = SideOfSeat(room->SeatOf(c.handle));
    for (const std::string& member : room->members) {
        // Members without a seat share side -1, so their side chat reaches only each other. A
        // player in seat 1 reaches seats 1 and 3.
        if (parts.head == "2" && SideOfSeat(room->SeatOf(member)) != side) continue;
        if (Connection* m = FindHandle(member)) SendLine(*m, "chat", relayed);
    }
}

void LobbyServer::OnCreate(Connection& c, const std::string& word, const std::string& arg) {
    auto refuse = [&](int code) { Refuse(c, word, code, RefusalText(code)); };
    if (RoomOf(c)) return refuse(kNotNow);
    std::string game;
    std::string version;
    std::string save;
    if (word == "create") {
        const auto fields = Fields(arg);
        if (fields.size() != 2) return refuse(kBadLine);
        game = fields[0];
        version = fields[1];
    } else {
        // A save text contains blanks and line breaks of its own, so only the first two blanks
        // separate fields and the rest is taken as it stands.
        const Split first = SplitFirst(arg);
        const Split second = SplitFirst(first.rest);
        if (!second.has || second.rest.empty()) return refuse(kBadLine);
        game = first.head;
        version = second.head;
        save = second.rest;
    }
    // All checks come before the room is built, so a refusal leaves nothing behind.
    if (!ValidGameName(game) || version.empty()) return refuse(kBadLine);
    if (FindRoom(game)) return refuse(kGameTaken);
    auto room = std::make_unique<Room>();
    room->name = game;
    room->version = version;
    // The creator becomes the first member and thereby the owner.
    room->members.push_back(c.handle);
    room->resumed = word == "resume";
    room->saveText = save;
    room->saveTurn = TurnOfSaveText(save);
    rooms_.push_back(std::move(room));
    c.room = game;
    SendLine(c, "ack", word);
}

void LobbyServer::OnJoin(Connection& c, const std::string& arg) {
    const auto fields = Fields(arg);
    auto refuse = [&](int code) { Refuse(c, "join", code, RefusalText(code)); };
    if (fields.size() != 2) return refuse(kBadLine);
    if (RoomOf(c)) return refuse(kNotNow);
    Room* r = FindRoom(fields[0]);
    if (!r) return refuse(kUnknown);
    if (!SameVersion(fields[1], r->version)) return refuse(kVersion);
    if (!r->Open()) return refuse(kNotNow);
    r->members.push_back(c.handle);
    c.room = r->name;
    SendLine(c, "ack", "join");
    // The newcomer has had its acknowledgement and is left out; only those already present are
    // told.
    ToRoom(*r, "join", c.handle, &c);
}

void LobbyServer::OnTeam(Connection& c, const std::string& arg) {
    const auto fields = Fields(arg);
    auto refuse = [&](int code) { Refuse(c, "team", code, RefusalText(code)); };
    Room* r = RoomOf(c);
    if (!r) return refuse(kNotNow);
    const auto seat = fields.empty() ? std::nullopt : WholeNumber(fields[0]);
    if (!seat || fields.size() > 2) return refuse(kBadLine);
    // One field asks who sits there, two fields assign the seat.
    if (fields.size() == 1) {
        if (*seat < 1 || *seat > 4) return refuse(kBadLine);
        const std::string& player = r->seats[*seat - 1];
        return SendLine(c, "team", fields[0] + (player.empty() ? "" : " " + player));
    }
    const std::string& player = fields[1];
    // Seat 0 takes a player out of any seat. On a map for two armies "team 3 Anna" is refused;
    // before a map is chosen all four seats can be given.
    if (*seat < 0 || *seat > 4 || (r->armies > 0 && *seat > r->armies)) return refuse(kBadLine);
    if (!r->Open()) return refuse(kNotNow);
    if (std::find(r->members.begin(), r->members.end(), player) == r->members.end()) {
        return refuse(kUnknown);
    }
    SeatPlayer(*r, static_cast<int>(*seat), player);
    ToRoom(*r, "team", std::to_string(*seat) + " " + player);
}

void LobbyServer::SeatPlayer(Room& r, int seat, const std::string& player) {
    // Clearing the old seat first keeps a player from holding two. Whoever sat in the new seat is
    // left without one.
    for (std::string& s : r.seats) {
        if (s == player) s.clear();
    }
    if (seat >= 1) r.seats[seat - 1] = player;
}

void LobbyServer::OnMap(Connection& c, const std::string& arg) {
    auto refuse = [&](int code) { Refuse(c, "map", code, RefusalText(code)); };
    Room* r = RoomOf(c);
    if (!r) return refuse(kNotNow);
    if (options_.ownerOnly && r->members.front() != c.handle) return refuse(kNotOwner);
    if (!r->Open()) return refuse(kNotNow);
    const auto lines = SplitAt(arg, "\r\n");
    // The description must be four lines, none empty, with the number of armies (1 to 4) on the
    // last.
    const long armies = lines.size() == 4 ? WholeNumber(lines[3]).value_or(0) : 0;
    const bool filled = std::none_of(lines.begin(), lines.end(),
                                     [](const std::string& l) { return l.empty(); });
    if (armies < 1 || armies > 4 || !filled) return refuse(kBadLine);
    r->mapInfo = arg;
    r->armies = static_cast<int>(armies);
    ToRoom(*r, "map", arg);
    // Seats beyond the new map's armies are emptied and announced. Going from four armies to two
    // sends "/team 3" and "/team 4" if both were taken.
    for (int s = r->armies + 1; s <= 4; ++s) {
        if (r->seats[s - 1].empty()) continue;
        r->seats[s - 1].clear();
        ToRoom(*r, "team", std::to_string(s));
    }
}

void LobbyServer::OnStart(Connection& c) {
    Room* r = RoomOf(c);
    auto refuse = [&](int code) {
        Refuse(c, "start", code, RefusalText(code));
        // With this option a refused start is followed by the map and seats as the server holds
        // them.
        if (r && options_.roomAgainAfterAbort) SendRoomView(c, *r);
    };
    if (!r) return refuse(kNotNow);
    if (options_.ownerOnly && r->members.front() != c.handle) return refuse(kNotOwner);
    if (!r->Open() || r->armies == 0) return refuse(kNotNow);
    for (int s = 1; s <= r->armies; ++s) {
        if (r->seats[s - 1].empty()) return refuse(kNotNow);
    }
    r->state = StateMapConfirm;
    r->started = false;
    // A resumed game keeps the text it was created with for the confirmation later on; a new game
    // must not inherit the previous one's.
    if (!r->resumed) {
        r->saveText.clear();
        r->saveTurn = "0";
    }
    // Answers and decks of an aborted attempt would otherwise count for this one.
    r->answered.clear();
    r->decks.clear();
    ToRoom(*r, "mapconfirm", r->mapInfo);
}

// Answers that fit no pending confirmation are ignored: they can cross a refusal on the way.
void LobbyServer::OnAnswer(Connection& c, const std::string& word, const std::string& arg) {
    Room* r = RoomOf(c);
    if (!r) return;
    const bool accepted = word == "ack";
    if (arg.empty() && r->state == StateMapConfirm) {
        // A single refusal ends the attempt for the whole room.
        if (!accepted) return AbortStart(*r);
        r->answered.insert(c.handle);
        // Members without a seat have to answer as well.
        if (!r->AllAnswered()) return;
        r->state = StateDeckConfirm;
        // All four seats are sent by position, so free ones leave their blanks: with two players
        // the line ends in two blanks.
        ToRoom(*r, "deckconfirm",
               r->seats[0] + " " + r->seats[1] + " " + r->seats[2] + " " + r->seats[3]);
    } else if (arg == "save" && r->state == StateSaveConfirm) {
        if (!accepted) return FinishSaveConfirm(*r, false);
        r->answered.insert(c.handle);
        if (r->AllAnswered()) FinishSaveConfirm(*r, true);
    }
}

void LobbyServer::OnDeck(Connection& c, const std::string& arg) {
    auto refuse = [&](int code) { Refuse(c, "deck", code, RefusalText(code)); };
    Room* r = RoomOf(c);
    // Accepts one deck from each seated player; spectators and second decks are refused.
    if (!r || r->state != StateDeckConfirm || r->SeatOf(c.handle) == 0 ||
        r->decks.count(c.handle) > 0) {
        return refuse(kNotNow);
    }
    if (arg.empty()) return refuse(kBadLine);
    r->decks[c.handle] = arg;
    ToRoom(*r, "deck", c.handle + " " + arg);
    // Returns while an army's player still owes a deck.
    for (int s = 1; s <= r->armies; ++s) {
        if (r->decks.count(r->seats[s - 1]) == 0) return;
    }
    AllDecksIn(*r);
}

void LobbyServer::AllDecksIn(Room& r) {
    // A new game starts here at once. A resumed one either starts and is then asked about its save
    // text, or with the option is asked first and started by FinishSaveConfirm.
    if (!r.resumed || !options_.saveConfirmBeforeStart) {
        r.started = true;
        r.state = StatePlayGame;
        ToRoom(r, "start");
    }
    if (r.resumed) SendSaveConfirm(r);
}

void LobbyServer::SendSaveConfirm(Room& r) {
    r.state = StateSaveConfirm;
    // The answers to the map confirmation are still in the set and would count as consent.
    r.answered.clear();
    ToRoom(r, "saveconfirm", r.saveTurn + " " + r.saveText);
}

void LobbyServer::FinishSaveConfirm(Room& r, bool accepted) {
    if (accepted) {
        // Only a game still waiting for its start is announced; one interrupted by the question
        // simply goes on.
        if (!r.started) {
            r.started = true;
            ToRoom(r, "start");
        }
        r.state = StatePlayGame;
    } else if (r.started) {
        EndGame(r);
    } else {
        AbortStart(r);
    }
}

void LobbyServer::AbortStart(Room& r) {
    // Map, seats and members stay, so the start can be tried again.
    r.state = StateCreate;
    ToRoom(r, "nak", "start");
    if (!options_.roomAgainAfterAbort) return;
    for (const std::string& member : r.members) {
        if (Connection* m = FindHandle(member)) SendRoomView(*m, r);
    }
}

void LobbyServer::SendRoomView(Connection& c, const Room& r) {
    if (!r.mapInfo.empty()) SendLine(c, "map", r.mapInfo);
    // Free seats are sent too, so that a client can clear names it still shows.
    for (int s = 1; s <= 4; ++s) {
        const std::string& player = r.seats[s - 1];
        SendLine(c, "team", std::to_string(s) + (player.empty() ? "" : " " + player));
    }
}

// A resumed room resumes until its first game ends; the next one starts new.
void LobbyServer::EndGame(Room& r) {
    // The room opens again for another start. The save text stays readable until OnStart clears
    // it.
    r.state = StateEndGame;
    r.started = false;
    r.resumed = false;
    ToRoom(r, "end");
}

void LobbyServer::OnPlay(Connection& c, const std::string& word, const std::string& arg) {
    auto refuse = [&](int code) { Refuse(c, word, code, RefusalText(code)); };
    Room* r = RoomOf(c);
    // Play goes on while a confirmation is open in a running game.
    if (!r || !r->Playing()) return refuse(kNotNow);
    // "turn" and "game" go back to the sender too, while "change" further down skips the one who
    // supplied the text.
    if (word == "turn") return ToRoom(*r, "turn");
    if (word == "game") {
        if (arg.empty()) return refuse(kBadLine);
        return ToRoom(*r, "game", arg);
    }
    const Split parts = SplitFirst(arg);
    if (!parts.has || !WholeNumber(parts.head)) return refuse(kBadLine);
    // Kept as the latest position, which the next save confirmation sends out.
    r->saveTurn = parts.head;
    r->saveText = parts.rest;
    ToRoom(*r, "change", arg, &c);
}

void LobbyServer::LeaveRoom(Connection& c) {
    Room* r = RoomOf(c);
    if (!r) return;
    const std::string name = c.handle;
    // Noted before the seat is cleared, since the messages and the end of the game depend on it.
    const bool seated = r->SeatOf(name) != 0;
    // Removed before the notices, so the leaver does not receive them.
    r->members.erase(std::remove(r->members.begin(), r->members.end(), name), r->members.end());
    r->answered.erase(name);
    c.room.clear();
    if (seated) SeatPlayer(*r, 0, name);
    ToRoom(*r, "exit", name);
    if (seated) ToRoom(*r, "team", "0 " + name);
    // Anyone leaving breaks off a set-up, because every member's answer may be needed. In play
    // only a seated player's departure ends the game, but during a confirmation anyone's does.
    if (r->SettingUp()) {
        AbortStart(*r);
    } else if ((r->state == StatePlayGame && seated) ||
               (r->state == StateSaveConfirm && r->started)) {
        EndGame(*r);
    }
    // Comes last, as the steps above still use the room; r must not be used after the erase.
    if (r->members.empty()) {
        rooms_.erase(std::find_if(rooms_.begin(), rooms_.end(),
                                  [r](const auto& owned) { return owned.get() == r; }));
    }
}

// ---- look-ups -----------------------------------------------------------------------------

LobbyServer::Connection* LobbyServer::Find(int id) const {
    const auto it = connections_.find(id);
    return it == connections_.end() ? nullptr : it->second.get();
}

LobbyServer::Connection* LobbyServer::FindHandle(const std::string& handle) const {
    for (const auto& [id, c] : connections_) {
        // A departed client keeps its handle in the record until Lost, so the logon flag has to be
        // checked too.
        if (c->loggedOn && c->handle == handle) return c.get();
    }
    return nullptr;
}

LobbyServer::Room* LobbyServer::FindRoom(const std::string& game) const {
    for (const auto& r : rooms_) {
        if (r->name == game) return r.get();
    }
    return nullptr;
}

LobbyServer::Room* LobbyServer::RoomOf(const Connection& c) const {
    return c.room.empty() ? nullptr : FindRoom(c.room);
}

std::vector<LobbyServer::Connection*> LobbyServer::LoggedOn() const {
    std::vector<Connection*> users;
    for (const auto& [id, c] : connections_) {
        if (c->loggedOn) users.push_back(c.get());
    }
    // Clients may log on in another order than they connected, and both the member list and the
    // broadcasts follow the logon order.
    std::sort(users.begin(), users.end(),
              [](const Connection* a, const Connection* b) { return a->logonOrder < b->logonOrder; });
    return users;
}

}  // namespace vasq::testsupport
