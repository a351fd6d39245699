// A hostile server never crashes or hangs the client: random bytes, huge lines, lines with
// missing or non-numeric fields, and every word of the table with bad arguments. A fixed seed
// keeps every run the same.

#include <gtest/gtest.h>

#include <random>

#include "net/ClientRig.h"

namespace vasq::net {
namespace {

using namespace std::string_literals;

std::string RandomBytes(std::mt19937& random, std::size_t length, bool withNul) {
    std::uniform_int_distribution<int> byte(withNul ? 0 : 1, 255);
    std::string bytes(length, '\0');
    for (char& c : bytes) c = static_cast<char>(byte(random));
    return bytes;
}

// Arguments that break each word's split: nothing, blanks, text for numbers, huge numbers,
// stray line breaks, invalid code page bytes.
const std::vector<std::string>& BadArguments() {
    static const std::vector<std::string> kBad = {
        "", " ", "  ", "x", "x y z", "-1", "99999999999", "4 ", " 4", "4\r\n", "\r\n\r\n\r\n",
        "1.5e308", "nan", "-0", "0x10", "\x81", "\xff\xfe", "3 ", "1 a\r\nb", "2147483647 x",
        "-2147483648", "a  b   c", "\t", "Move", "Move 1 2 3", "Summon -1 -1",
    };
    return kBad;
}

TEST(HostileServer, FramerSurvivesRandomChunksAndHugeLines) {
    std::mt19937 random(20261219);
    MessageFramer framer;
    std::size_t delivered = 0;
    int overflows = 0;
    framer.OnMessage = [&](const std::string& m) { delivered += m.size() + 1; };
    framer.OnOverflow = [&] {
        ++overflows;
        framer.Reset();
    };
    std::uniform_int_distribution<std::size_t> length(0, 4096);
    for (int round = 0; round < 2000; ++round) framer.Receive(RandomBytes(random, length(random), true));
    framer.Receive(std::string(MessageFramer::kMaxMessageBytes + 1, 'h'));
    EXPECT_EQ(overflows, 1);
    framer.Receive("after\0"s);
    EXPECT_GT(delivered, 0u);
}

TEST(HostileServer, ClientSurvivesEveryWordWithBadArgumentsAndRandomLines) {
    test::ClientRig rig;
    rig.host.answerEverything = true;
    rig.Create();
    rig.Open();
    std::mt19937 random(9);
    auto reopenIfClosed = [&] {
        if (rig.client->CTVC() == nullptr || rig.socket->state != sckConnected) rig.Open();
    };
    std::vector<std::string> lines;
    for (ServerWord word : ServerWords()) {
        for (const std::string& bad : BadArguments()) {
            lines.push_back(std::string("/") + ServerWordName(word) + " " + bad);
            lines.push_back(std::string("/") + ServerWordName(word) + bad);
        }
    }
    for (int i = 0; i < 3000; ++i) {
        const ServerWord word = ServerWords()[random() % kServerWordCount];
        lines.push_back(std::string("/") + ServerWordName(word) + " " +
                        RandomBytes(random, random() % 64, false));
        lines.push_back(RandomBytes(random, random() % 64, false));
    }
    // The modes the handlers depend on: lobby, room, after a refused change.
    const char* modeLines[] = {"/ack connect", "/ack join", "/nak change", "/ack exit"};
    std::size_t count = 0;
    for (const std::string& line : lines) {
        if (count++ % 97 == 0) rig.Arrive(modeLines[(count / 97) % 4]);
        rig.Arrive(line);
        reopenIfClosed();
    }
    // A huge line ends the connection; random chunks with NULs are framed like any other.
    rig.ArriveBytes(std::string(MessageFramer::kMaxMessageBytes + 10, 'x'));
    EXPECT_EQ(rig.window->mode, 0);
    reopenIfClosed();
    for (int i = 0; i < 500; ++i) {
        rig.ArriveBytes(RandomBytes(random, random() % 300, true));
        reopenIfClosed();
    }
    // The client still works: a NUL ends whatever random rest is buffered.
    rig.ArriveBytes("\0"s);
    rig.Arrive("/ack connect");
    EXPECT_EQ(rig.window->mode, 1);
}

}  // namespace
}  // namespace vasq::net
