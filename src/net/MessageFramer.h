#pragma once
// Message framing on the server connection: each message is its CP932 text followed by one NUL
// byte. One framer per connection keeps one receive buffer; arrivals append to it and complete
// messages are cut off its front in stream order, whatever the chunking.
//
// Deliveries never nest: bytes that arrive while a message is being handed on (a handler showing
// a modal box lets socket events run) are only appended, and the delivery already running hands
// their messages on afterwards, in order; so does the end of the stream, which comes after every
// complete message received before it. The framer may be destroyed from inside its own
// delivery; it then stops at once.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vasq::net {

class MessageFramer {
public:
    // A message whose terminator has not come after this many bytes ends the connection.
    static constexpr std::size_t kMaxMessageBytes = 4u * 1024u * 1024u;

    // One complete message, decoded to UTF-8, without its terminator.
    std::function<void(const std::string& message)> OnMessage;
    // The peer sent more than kMaxMessageBytes without a terminator. Raised once; the buffer is
    // dropped and later bytes are ignored until Reset.
    std::function<void()> OnOverflow;
    // The stream ended (ReceiveEnd) and every complete message before it has been handed on.
    std::function<void()> OnEnd;

    MessageFramer();
    ~MessageFramer();
    MessageFramer(const MessageFramer&) = delete;
    MessageFramer& operator=(const MessageFramer&) = delete;

    // Appends the bytes of one arrival and hands on every complete message (unless a delivery
    // is already running, which then does it).
    void Receive(std::string_view bytes);
    // The peer closed: the complete messages still buffered are handed on first (after the
    // running delivery, if one runs), then OnEnd; a message without its terminator is dropped.
    void ReceiveEnd();
    // Stops a running delivery after its current message and forgets every buffered byte and
    // an end not yet reported.
    void Reset();

    // Bytes buffered and not yet handed on.
    std::size_t Pending() const { return buffer_.size() - begin_; }

    // The bytes that carry one message: the text in CP932 and the terminator. A NUL inside the
    // text would end the message early on the peer's side and start a second one there, so the
    // text is cut at its first NUL.
    static std::string Frame(std::string_view utf8);

private:
    // Hands on every complete message, then the end when one is pending.
    void Deliver();

    std::string buffer_;
    std::size_t begin_ = 0;    // start of the first message not yet handed on
    std::size_t scanned_ = 0;  // bytes from begin_ known to hold no terminator
    std::size_t tail_ = 0;     // bytes after the last terminator received
    bool delivering_ = false;
    bool overflowed_ = false;
    bool ended_ = false;
    std::shared_ptr<bool> alive_;
};

}  // namespace vasq::net
