// What any process on the machine may send to the loopback listener: the bytes of one connection (as far
// as the listener reads them) are framed into a head, parsed, and decided on. A head is within the
// listener's bounds; a parsed request holds only what a plain HTTP/1.x head may; only a GET of the
// callback path to our own host and port that carries our state yields a code or a cancellation, and
// nothing is delivered twice.
#include "fuzz_check.h"

#include "features/auth/loopback_callback_listener.h"

#include <algorithm>

using namespace velmarisa;
using Listener = LoopbackCallbackListener;

namespace {

const QString kState = QStringLiteral("fz-state_0123456789abcdefghijklmnopqrstuvwxyzABCDEFGH");
constexpr quint16 kPort = 49217;

bool isClean(const QByteArray& text) {
    return std::none_of(text.cbegin(), text.cend(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t') || byte == 0x7f;
    });
}

void checkRequest(const CallbackRequest& request) {
    FUZZ_CHECK(!request.method.isEmpty() && isClean(request.method) && !request.method.contains(' '));
    FUZZ_CHECK(request.target.startsWith('/') && isClean(request.target) && !request.target.contains(' '));
    FUZZ_CHECK(std::none_of(request.target.cbegin(), request.target.cend(),
                            [](char c) { return static_cast<unsigned char>(c) > 0x7e; }));
    // The request line: method, target and the version, two spaces between them.
    FUZZ_CHECK(request.method.size() + request.target.size() + 10 <= Listener::maximumRequestLine);
    FUZZ_CHECK(request.headers.size() <= Listener::maximumHeaderCount);
    for (const auto& [name, value] : request.headers) {
        FUZZ_CHECK(!name.isEmpty() && isClean(name) && !name.contains(':') && !name.contains(' '));
        FUZZ_CHECK(isClean(value) && value == value.trimmed());
    }
}

void checkDecision(const CallbackRequest& request, const CallbackDecision& decision) {
    if (decision.verdict == CallbackVerdict::refused) {
        FUZZ_CHECK(decision.code.isEmpty());
        return;
    }
    FUZZ_CHECK(request.method == "GET");
    FUZZ_CHECK(request.target.startsWith(QByteArray(Listener::callbackPath) + '?'));
    FUZZ_CHECK(request.target.contains("state="));
    const QByteArray host = "127.0.0.1:" + QByteArray::number(kPort);
    FUZZ_CHECK(std::count_if(request.headers.cbegin(), request.headers.cend(), [&](const auto& header) {
                   return header.first.compare("host", Qt::CaseInsensitive) == 0;
               }) == 1);
    FUZZ_CHECK(std::any_of(request.headers.cbegin(), request.headers.cend(), [&](const auto& header) {
        return header.first.compare("host", Qt::CaseInsensitive) == 0 && header.second == host;
    }));
    if (decision.verdict == CallbackVerdict::code) {
        FUZZ_CHECK(!decision.code.isEmpty() && decision.code.size() <= 4096);
        FUZZ_CHECK(request.target.contains("code="));
    } else {
        FUZZ_CHECK(decision.code.isEmpty());
        FUZZ_CHECK(request.target.contains("error=access_denied"));
    }
    // Another state, or a callback after the first, is refused.
    FUZZ_CHECK(decideCallback(request, kState + u'x', kPort, false).verdict == CallbackVerdict::refused);
    FUZZ_CHECK(decideCallback(request, kState, kPort, true).verdict == CallbackVerdict::refused);
    FUZZ_CHECK(decideCallback(request, kState, kPort + 1, false).verdict == CallbackVerdict::refused);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The listener reads at most one byte more than a head may hold.
    const QByteArray buffer(reinterpret_cast<const char*>(data),
                            qsizetype(std::min<size_t>(size, Listener::maximumHead + 1)));
    const CallbackHeadScan scan = scanCallbackBuffer(buffer);
    switch (scan.state) {
    case CallbackHeadScan::State::incomplete:
        FUZZ_CHECK(buffer.size() <= Listener::maximumHead);
        FUZZ_CHECK(!buffer.contains("\n\n") && !buffer.contains("\r\n\r\n"));
        return 0;
    case CallbackHeadScan::State::oversized:
        FUZZ_CHECK(buffer.size() > Listener::maximumHead ||
                   buffer.indexOf('\n') > Listener::maximumRequestLine ||
                   (!buffer.contains('\n') && buffer.size() > Listener::maximumRequestLine));
        return 0;
    case CallbackHeadScan::State::head:
        FUZZ_CHECK(scan.head.size() <= Listener::maximumHead && buffer.startsWith(scan.head));
        FUZZ_CHECK(!scan.head.contains("\n\n") && !scan.head.contains("\r\n\r\n"));
        FUZZ_CHECK(buffer.mid(scan.head.size()).startsWith("\n\n") ||
                   buffer.mid(scan.head.size()).startsWith("\r\n\r\n"));
        break;
    }

    const std::optional<CallbackRequest> request = parseCallbackHead(scan.head);
    if (!request)
        return 0;
    checkRequest(*request);
    checkDecision(*request, decideCallback(*request, kState, kPort, false));
    return 0;
}
