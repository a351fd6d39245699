// Framing of the server connection: whole messages in stream order whatever the chunking, no
// nested delivery, and an end to a message that never ends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/MessageFramer.h"

namespace vasq::net {
namespace {

using namespace std::string_literals;

// The handlers capture this, so a Recorder must stay where it was built: a copy would still record
// into the original. Tests that need another reaction assign OnMessage again and push into
// messages themselves.
struct Recorder {
    MessageFramer framer;
    std::vector<std::string> messages;
    int overflows = 0;
    Recorder() {
        framer.OnMessage = [this](const std::string& m) { messages.push_back(m); };
        framer.OnOverflow = [this] { ++overflows; };
    }
};

TEST(MessageFramer, EveryChunkingGivesTheSameMessages) {
    // The s suffix keeps the embedded NULs; a plain literal would end at the first one. Two NULs
    // in a row make an empty message, and a line break inside a message does not end it.
    const std::string stream = "/chat 0 a\0/list g1\r\ng2\0\0/ack connect\0"s;
    const std::vector<std::string> expected = {"/chat 0 a", "/list g1\r\ng2", "", "/ack connect"};
    // Chunk 1 delivers each terminator by itself; the last chunk size delivers the whole stream in
    // one arrival.
    for (std::size_t chunk = 1; chunk <= stream.size(); ++chunk) {
        Recorder r;
        for (std::size_t at = 0; at < stream.size(); at += chunk) {
            r.framer.Receive(std::string_view(stream).substr(at, chunk));
        }
        EXPECT_EQ(r.messages, expected) << "chunk " << chunk;
        EXPECT_EQ(r.framer.Pending(), 0u);
    }
}

TEST(MessageFramer, APartialMessageWaitsForItsRest) {
    Recorder r;
    r.framer.Receive("/cha");
    EXPECT_TRUE(r.messages.empty());
    r.framer.Receive("t 0 x\0/li"s);
    EXPECT_EQ(r.messages, (std::vector<std::string>{"/chat 0 x"}));
    // The three bytes of "/li" stay buffered, since no terminator has come for them.
    EXPECT_EQ(r.framer.Pending(), 3u);
}

TEST(MessageFramer, DecodesTheCodePage) {
    Recorder r;
    r.framer.Receive("\x82\xa0\x95\x5c\0"s);  // あ表 in CP932; 0x5C is the second byte of 表
    EXPECT_EQ(r.messages, (std::vector<std::string>{"あ表"}));
    EXPECT_EQ(MessageFramer::Frame("あ表"), "\x82\xa0\x95\x5c\0"s);
}

TEST(MessageFramer, FrameCutsTheTextAtANul) {
    // Without the cut, the receiver would take the text after the NUL for a second message,
    // "/disconnect".
    EXPECT_EQ(MessageFramer::Frame("hi\0/disconnect"s), "hi\0"s);
}

TEST(MessageFramer, AnArrivalDuringADeliveryIsDeliveredAfterItInOrder) {
    Recorder r;
    std::vector<std::string> order;
    r.framer.OnMessage = [&](const std::string& m) {
        // The begin and end pairs expose nesting: a nested delivery would put "begin three" ahead
        // of "end one". "two" was buffered before "three" arrived, so it keeps its place.
        order.push_back("begin " + m);
        // A modal box in the handler lets more socket data in.
        if (m == "one") r.framer.Receive("three\0four\0"s);
        order.push_back("end " + m);
    };
    r.framer.Receive("one\0two\0"s);
    EXPECT_EQ(order, (std::vector<std::string>{"begin one", "end one", "begin two", "end two",
                                               "begin three", "end three", "begin four",
                                               "end four"}));
}

TEST(MessageFramer, MayBeDestroyedByItsOwnDelivery) {
    auto framer = std::make_unique<MessageFramer>();
    int delivered = 0;
    // The handler destroys the framer that is calling it, so Receive may not touch its members
    // once the handler returns. The count goes up before the reset, and "b" is lost with the
    // framer.
    framer->OnMessage = [&](const std::string&) {
        ++delivered;
        framer.reset();
    };
    framer->Receive("a\0b\0"s);
    EXPECT_EQ(delivered, 1);
}

TEST(MessageFramer, ResetDuringADeliveryDropsTheRest) {
    Recorder r;
    r.framer.OnMessage = [&](const std::string& m) {
        r.messages.push_back(m);
        // "b" is already buffered with its terminator here, yet the reset discards it.
        r.framer.Reset();
    };
    r.framer.Receive("a\0b\0"s);
    EXPECT_EQ(r.messages, (std::vector<std::string>{"a"}));
}

TEST(MessageFramer, AMessageWithoutEndBeyondTheLimitOverflowsOnce) {
    Recorder r;
    const std::string piece(64 * 1024, 'x');
    r.framer.Receive("ok\0"s);
    // With <= the pieces always add up to more than the limit, even when the limit is a multiple
    // of the piece size.
    for (std::size_t sent = 0; sent <= MessageFramer::kMaxMessageBytes; sent += piece.size()) {
        r.framer.Receive(piece);
    }
    // After an overflow even a terminated message is neither delivered nor kept.
    r.framer.Receive("late\0"s);
    EXPECT_EQ(r.overflows, 1);
    EXPECT_EQ(r.messages, (std::vector<std::string>{"ok"}));
    EXPECT_EQ(r.framer.Pending(), 0u);
}

// Only the bytes after the last terminator count toward the limit.
TEST(MessageFramer, AMessageOfExactlyTheLimitIsDelivered) {
    const std::string big(MessageFramer::kMaxMessageBytes, 'y');
    struct Case {
        const char* name;
        std::vector<std::string> arrivals;
        std::vector<std::string> expected;
    };
    // The second case brings limit + 3 bytes in one arrival and the third limit + 4, so a check on
    // the size of the whole buffer would overflow wrongly.
    const Case cases[] = {
        {"alone, its terminator next", {big, "\0"s}, {big}},
        {"right after a terminator in the same arrival", {"ok\0"s + big, "\0"s}, {"ok", big}},
        {"after a terminator, with its own", {"ok\0"s + big + "\0"s}, {"ok", big}},
        {"after two short ones, in two arrivals", {"a\0b"s, "\0"s + big, "\0"s}, {"a", "b", big}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        for (const std::string& bytes : c.arrivals) r.framer.Receive(bytes);
        EXPECT_EQ(r.overflows, 0);
        // Comparing inside EXPECT_TRUE keeps the limit-sized strings out of a failure's output.
        EXPECT_TRUE(r.messages == c.expected) << r.messages.size() << " messages";
    }
}

TEST(MessageFramer, TheEndComesAfterTheMessagesBeforeIt) {
    struct Case {
        const char* name;
        bool duringADelivery;
        bool resetBeforeTheEnd;
        std::vector<std::string> expected;
    };
    for (const Case& c :
         {Case{"between arrivals", false, false, {"a", "b", "end"}},
          Case{"during a delivery", true, false, {"a", "b", "c", "end"}},
          Case{"during a delivery that is reset", true, true, {"a"}}}) {
        SCOPED_TRACE(c.name);
        Recorder r;
        r.framer.OnEnd = [&] { r.messages.push_back("end"); };
        r.framer.OnMessage = [&](const std::string& m) {
            r.messages.push_back(m);
            // Only "a" triggers the nested arrivals; otherwise "b" and "c" would each add more
            // data and another end.
            if (m != "a" || !c.duringADelivery) return;
            // A box in the handler: the rest of the stream and the close come in.
            r.framer.Receive("c\0partial"s);
            r.framer.ReceiveEnd();
            // The reset cancels the waiting end as well as "b" and "c", so only "a" is recorded.
            if (c.resetBeforeTheEnd) r.framer.Reset();
        };
        r.framer.Receive("a\0b\0"s);
        if (!c.duringADelivery) r.framer.ReceiveEnd();
        // In the second case "c" and the end both arrive while "a" is handled, but wait behind
        // "b". "partial" has no terminator: it is never delivered, and the end leaves nothing
        // pending.
        EXPECT_EQ(r.messages, c.expected);
        EXPECT_EQ(r.framer.Pending(), 0u);
    }
}

TEST(MessageFramer, OverflowIsFoundAlsoDuringADelivery) {
    Recorder r;
    const std::string piece(1024 * 1024, 'z');
    r.framer.OnMessage = [&](const std::string& m) {
        r.messages.push_back(m);
        if (m == "first") {
            // Five pieces of 1 MiB suffice only while the limit is below 5 MiB; a higher limit
            // needs more. The loop stops once the overflow is reported.
            for (int i = 0; i < 5 && r.overflows == 0; ++i) r.framer.Receive(piece);
        }
    };
    r.framer.Receive("first\0second\0"s);
    EXPECT_EQ(r.overflows, 1);
    // The connection ends: what was still buffered is not delivered.
    EXPECT_EQ(r.messages, (std::vector<std::string>{"first"}));
}

}  // namespace
}  // namespace vasq::net
