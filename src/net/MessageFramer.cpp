/*
 * Cuts a byte stream into messages at each NUL and builds outgoing bytes the same way. While
 * delivering_ is set, Receive and ReceiveEnd leave the handing on to the loop in Deliver, which
 * looks at the buffer afresh after each handler. A shared flag tells that loop when a handler has
 * destroyed the framer.
 */
#include "net/MessageFramer.h"

#include <cstring>

#include "platform/CodePage.h"

namespace vasq::net {

MessageFramer::MessageFramer() : alive_(std::make_shared<bool>(true)) {}

MessageFramer::~MessageFramer() { *alive_ = false; }

void MessageFramer::Receive(std::string_view bytes) {
    if (overflowed_) return;
    buffer_.append(bytes);
    const void* last = bytes.empty() ? nullptr : memrchr(bytes.data(), '\0', bytes.size());
    // Without a NUL the open message grows by the whole arrival; otherwise only the bytes after
    // the last NUL count: "a", NUL, "bc" gives 4 - 1 - 1 = 2.
    tail_ = last == nullptr ? tail_ + bytes.size()
                            : bytes.size() - (static_cast<const char*>(last) - bytes.data()) - 1;
    if (tail_ > kMaxMessageBytes) {
        // Checked on every arrival, also during a delivery: memory never grows without bound.
        overflowed_ = true;
        buffer_.clear();
        buffer_.shrink_to_fit();
        begin_ = scanned_ = tail_ = 0;
        if (OnOverflow) OnOverflow();
        return;
    }
    if (delivering_) return;
    Deliver();
}

void MessageFramer::ReceiveEnd() {
    ended_ = true;
    if (!delivering_) Deliver();
}

void MessageFramer::Deliver() {
    const std::shared_ptr<bool> alive = alive_;
    delivering_ = true;
    for (;;) {
        const std::size_t from = begin_ + scanned_;
        const void* found = from < buffer_.size()
                                ? std::memchr(buffer_.data() + from, '\0', buffer_.size() - from)
                                : nullptr;
        if (found == nullptr) {
            scanned_ = buffer_.size() - begin_;
            break;
        }
        const std::size_t end = static_cast<const char*>(found) - buffer_.data();
        const std::string message = platform::AnsiToUtf8(
            std::string_view(buffer_).substr(begin_, end - begin_));
        // Moved on before the handler runs, because a handler may call Reset, whose zeros must
        // stand.
        begin_ = end + 1;
        scanned_ = 0;
        if (OnMessage) OnMessage(message);
        if (!*alive) return;
        if (overflowed_) break;
    }
    // Keep the buffer from growing by the delivered front.
    if (begin_ > 0 && begin_ * 2 >= buffer_.size()) {
        // Waits until half is delivered, so the bytes moved never outnumber those removed: of 10
        // bytes, 6 delivered moves 4.
        buffer_.erase(0, begin_);
        begin_ = 0;
    }
    delivering_ = false;
    if (ended_) {
        // Resets first, since OnEnd may destroy the framer; no member is touched after it.
        Reset();
        if (OnEnd) OnEnd();
    }
}

void MessageFramer::Reset() {
    buffer_.clear();
    begin_ = scanned_ = tail_ = 0;
    overflowed_ = false;
    ended_ = false;
}

std::string MessageFramer::Frame(std::string_view utf8) {
    std::string bytes = platform::Utf8ToAnsi(utf8.substr(0, utf8.find('\0')));
    bytes.push_back('\0');
    return bytes;
}

}  // namespace vasq::net
