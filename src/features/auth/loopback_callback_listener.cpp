/*
 * Receives Google's redirect on a loopback port and turns it into one code or one failure. accept
 * registers a connection and starts its idle timer, receive collects bytes until
 * scanCallbackBuffer finds a whole head, and handle passes that head through parseCallbackHead and
 * decideCallback, answers the browser and then reports to CallbackOutcome. m_connections is the
 * shared register: a socket no longer in it is ignored by receive, answer and drop. listen must
 * succeed before redirectUri is used, because it chooses the port.
 */
#include "loopback_callback_listener.h"

#include <QHostAddress>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QTimer>

namespace velmarisa {

namespace {

const QString codeReceivedText =
    QStringLiteral("Ответ Google получен. Вернитесь в Велмарису для завершения входа.");
const QString notCompletedText = QStringLiteral("Вход не завершён. Вернитесь в Велмарису.");

constexpr qsizetype maximumCodeLength = 4096;

// Letters, digits and the punctuation that HTTP allows in a method or a header name; space and
// colon are not among them.
bool isTokenChar(char c) {
    static constexpr char extra[] = "!#$%&'*+-.^_`|~";
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c != '\0' && std::char_traits<char>::find(extra, sizeof(extra) - 1, c) != nullptr);
}

bool isToken(const QByteArray& text) {
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), isTokenChar);
}

// Control characters (other than tab) have no place in a request head; a stray CR could smuggle a line.
bool hasControlCharacter(const QByteArray& line) {
    return std::any_of(line.cbegin(), line.cend(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t') || byte == 0x7f;
    });
}

// Gives 0 to 15, or -1 for a character that is no hex digit, which makes decodeComponent give up.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Form-style decoding ("+" is a space); a broken escape or invalid UTF-8 gives none.
std::optional<QString> decodeComponent(QByteArrayView text) {
    // Bytes are collected first and decoded as a whole, because one character may span several
    // escapes: "%D0%B4" is two bytes but the single letter "д".
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            bytes += ' ';
        } else if (c == '%') {
            // Both digits must be present: "%4" is refused, while "%41" gives 4 * 16 + 1 = 65, the
            // letter A.
            if (i + 2 >= text.size())
                return std::nullopt;
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            bytes += char(high * 16 + low);
            i += 2;
        } else {
            bytes += c;
        }
    }
    // Stateless makes a sequence cut off at the end an error instead of keeping it for a next
    // call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

// Compares without an early exit, so that timing does not reveal how much of the state matched.
bool sameSecret(const QString& given, const QString& expected) {
    // The length may end the comparison early: a state from randomUrlSafeText has 43 characters
    // each time, so its length reveals nothing.
    if (given.size() != expected.size())
        return false;
    char16_t difference = 0;
    for (qsizetype i = 0; i < given.size(); ++i)
        difference |= given[i].unicode() ^ expected[i].unicode();
    return difference == 0;
}

QByteArray reasonPhrase(int status) {
    return status == 200 ? QByteArrayLiteral("OK") : QByteArrayLiteral("Bad Request");
}

} // namespace

void CallbackOutcome::deliverCode(const QString& code) {
    if (isDelivered())
        return;
    // Stored before the signal, since whoever reacts to the signal reads it through takeCode.
    m_result = code;
    Q_EMIT delivered();
}

void CallbackOutcome::deliverFailure(const QString& code) {
    if (isDelivered())
        return;
    m_result = AuthFailure(code);
    Q_EMIT delivered();
}

QString CallbackOutcome::takeCode() const {
    // Does not clear the result: a second call returns the same code or throws the same failure.
    // Before any delivery it throws PROVIDER_UNAVAILABLE.
    if (const auto* failure = std::get_if<AuthFailure>(&m_result))
        throw *failure;
    if (const auto* code = std::get_if<QString>(&m_result))
        return *code;
    throw AuthFailure(QStringLiteral("PROVIDER_UNAVAILABLE"));
}

CallbackHeadScan scanCallbackBuffer(const QByteArray& buffer) {
    using Limits = LoopbackCallbackListener;
    // The head ends at the first blank line, written with CRLF or with bare LF, whichever comes
    // earlier. The returned head leaves that terminator out.
    qsizetype end = buffer.indexOf("\r\n\r\n");
    const qsizetype bareEnd = buffer.indexOf("\n\n");
    if (end < 0 || (bareEnd >= 0 && bareEnd < end))
        end = bareEnd;
    if (end >= 0 && end <= Limits::maximumHead)
        return {CallbackHeadScan::State::head, buffer.left(end)};
    // Without a line break yet, all bytes so far count as the request line, so an overlong one is
    // refused before its end arrives.
    const qsizetype firstLineEnd = buffer.indexOf('\n');
    const qsizetype requestLineSize = firstLineEnd < 0 ? buffer.size() : firstLineEnd;
    if (requestLineSize > Limits::maximumRequestLine || buffer.size() > Limits::maximumHead)
        return {CallbackHeadScan::State::oversized, {}};
    return {};
}

std::optional<CallbackRequest> parseCallbackHead(const QByteArray& head) {
    QList<QByteArray> lines = head.split('\n');
    for (QByteArray& line : lines) {
        // One CR belongs to the line ending and is removed before the check; a further CR, as in
        // "a\r\r", then counts as a control character.
        if (line.endsWith('\r'))
            line.chop(1);
        if (hasControlCharacter(line))
            return std::nullopt;
    }
    // The request line is measured again because scanCallbackBuffer returns a complete head before
    // it looks at that limit. The header count leaves out the request line.
    if (lines.isEmpty() || lines.first().size() > LoopbackCallbackListener::maximumRequestLine ||
        lines.size() - 1 > LoopbackCallbackListener::maximumHeaderCount)
        return std::nullopt;

    // Splitting at each single space makes "GET  / HTTP/1.1", with two spaces, four parts, which
    // is refused.
    const QList<QByteArray> parts = lines.first().split(' ');
    if (parts.size() != 3 || !isToken(parts[0]) || !parts[1].startsWith('/') ||
        (parts[2] != "HTTP/1.1" && parts[2] != "HTTP/1.0"))
        return std::nullopt;
    // The control check above lets bytes over 0x7f through; in the target they must come
    // percent-encoded.
    if (std::any_of(parts[1].cbegin(), parts[1].cend(),
                    [](char c) { return static_cast<unsigned char>(c) > 0x7e; }))
        return std::nullopt;

    CallbackRequest request{parts[0], parts[1], {}};
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        // Folded continuation lines and nameless fields are refused rather than guessed at.
        if (colon <= 0 || !isToken(line.left(colon)))
            return std::nullopt;
        request.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }
    return request;
}

CallbackDecision decideCallback(const CallbackRequest& request, const QString& expectedState, quint16 port,
                                bool alreadyDelivered) {
    // Returned by each check that fails. A code or a cancellation is reached only after method,
    // path, host and state have all matched.
    CallbackDecision refused;
    if (alreadyDelivered || request.method != "GET")
        return refused;

    // The path is compared as received, without decoding, so an escaped spelling of it does not
    // match.
    const qsizetype questionMark = request.target.indexOf('?');
    const QByteArrayView path =
        QByteArrayView(request.target).first(questionMark < 0 ? request.target.size() : questionMark);
    if (path != LoopbackCallbackListener::callbackPath)
        return refused;

    QList<QByteArray> hosts;
    for (const auto& [name, value] : request.headers) {
        if (name.compare("host", Qt::CaseInsensitive) == 0)
            hosts.append(value);
        // A callback is a bare GET; a body would be unread input.
        if (name.compare("transfer-encoding", Qt::CaseInsensitive) == 0 ||
            (name.compare("content-length", Qt::CaseInsensitive) == 0 && value != "0"))
            return refused;
    }
    // Exactly one Host header must name this address and port. A page that reaches the port under
    // another name, even "localhost", is refused.
    if (hosts.size() != 1 || hosts.first() != "127.0.0.1:" + QByteArray::number(port))
        return refused;

    // Values are gathered in lists so that a repeated parameter shows up as a count other than one
    // instead of one value silently winning.
    QStringList states;
    QStringList codes;
    QStringList errors;
    if (questionMark >= 0) {
        for (const QByteArray& pair : request.target.mid(questionMark + 1).split('&')) {
            if (pair.isEmpty())
                continue;
            // The split is at the first "=", so later ones stay in the value; a pair without "="
            // has an empty value. Keys are decoded before comparison, so "%73tate" counts as
            // "state". Unknown keys are ignored, but they too must decode.
            const qsizetype equals = pair.indexOf('=');
            const std::optional<QString> key =
                decodeComponent(QByteArrayView(pair).first(equals < 0 ? pair.size() : equals));
            const std::optional<QString> value =
                decodeComponent(equals < 0 ? QByteArrayView() : QByteArrayView(pair).sliced(equals + 1));
            if (!key || !value)
                return refused;
            if (*key == QLatin1String("state"))
                states.append(*value);
            else if (*key == QLatin1String("code"))
                codes.append(*value);
            else if (*key == QLatin1String("error"))
                errors.append(*value);
        }
    }
    // Checked before code and error are looked at, so a request without the right state can
    // neither supply a code nor cancel the attempt.
    if (states.size() != 1 || !sameSecret(states.first(), expectedState))
        return refused;
    // The length is that of the decoded text, and a code that comes together with an error is not
    // accepted.
    if (codes.size() == 1 && errors.isEmpty() && !codes.first().isEmpty() &&
        codes.first().size() <= maximumCodeLength)
        return {CallbackVerdict::code, codes.first()};
    if (errors.size() == 1 && errors.first() == QLatin1String("access_denied") && codes.isEmpty())
        return {CallbackVerdict::cancellation, {}};
    return refused;
}

LoopbackCallbackListener::LoopbackCallbackListener(QString state, CallbackOutcome* outcome,
                                                   std::chrono::milliseconds idleTimeout, QObject* parent)
    : QObject(parent), m_state(std::move(state)), m_outcome(outcome), m_idleTimeout(idleTimeout) {
    m_server.setMaxPendingConnections(maximumConnections);
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackCallbackListener::accept);
    // When the server can no longer accept connections the redirect may never arrive, so the
    // attempt ends now instead of at its time limit.
    connect(&m_server, &QTcpServer::acceptError, this, [this] {
        if (m_outcome)
            m_outcome->deliverFailure(QStringLiteral("PROVIDER_UNAVAILABLE"));
    });
}

LoopbackCallbackListener::~LoopbackCallbackListener() {
    close();
}

bool LoopbackCallbackListener::listen() {
    return m_server.listen(QHostAddress(QHostAddress::LocalHost), 0);
}

QString LoopbackCallbackListener::redirectUri() const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(QLatin1String(callbackPath));
}

void LoopbackCallbackListener::close() {
    m_server.close();
    // The sockets are copied out and the register emptied first, so nothing below changes a
    // container that is being walked. Disconnecting before abort keeps the resulting disconnected
    // signal from calling drop.
    const QList<QTcpSocket*> sockets = m_connections.keys();
    m_connections.clear();
    for (QTcpSocket* socket : sockets) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void LoopbackCallbackListener::accept() {
    // One newConnection signal may stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        if (m_connections.size() >= maximumConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Bounds what Qt buffers for us: a head larger than this is refused anyway.
        socket->setReadBufferSize(maximumHead + 1);
        Connection connection;
        // The socket owns its timer, so deleting the socket deletes the timer too.
        connection.idleTimer = new QTimer(socket);
        connection.idleTimer->setSingleShot(true);
        connection.idleTimer->setInterval(m_idleTimeout);
        connect(connection.idleTimer, &QTimer::timeout, this, [this, socket] { drop(socket); });
        // Started once and not restarted by incoming data, so sending a byte now and then does not
        // keep a connection open longer.
        connection.idleTimer->start();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { receive(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { drop(socket); });
        m_connections.insert(socket, connection);
        // Data that came before readyRead was connected raises no signal for us and is read here.
        // The socket must be registered by now, as receive looks it up.
        if (socket->bytesAvailable() > 0)
            receive(socket);
    }
}

void LoopbackCallbackListener::receive(QTcpSocket* socket) {
    const auto found = m_connections.find(socket);
    if (found == m_connections.end())
        return;
    if (found->answered) {
        // One request per connection; anything after it is discarded.
        socket->readAll();
        return;
    }
    QByteArray& buffer = found->buffer;
    // The buffer grows to at most maximumHead + 1 bytes; that one extra byte is what lets the scan
    // recognise an oversized head.
    buffer += socket->read(maximumHead + 1 - buffer.size());

    const CallbackHeadScan scan = scanCallbackBuffer(buffer);
    if (scan.state == CallbackHeadScan::State::head)
        handle(socket, scan.head);
    else if (scan.state == CallbackHeadScan::State::oversized)
        answer(socket, 400, notCompletedText);
}

void LoopbackCallbackListener::handle(QTcpSocket* socket, const QByteArray& head) {
    try {
        const std::optional<CallbackRequest> request = parseCallbackHead(head);
        // A vanished outcome counts as already delivered, and a head that does not parse gets the
        // default decision.
        const CallbackDecision decision =
            request ? decideCallback(*request, m_state, port(), !m_outcome || m_outcome->isDelivered())
                    : CallbackDecision{};
        switch (decision.verdict) {
        case CallbackVerdict::code:
            // Answered before delivery, because delivery can end the attempt and close this
            // connection while the browser still waits for its page.
            answer(socket, 200, codeReceivedText);
            if (m_outcome)
                m_outcome->deliverCode(decision.code);
            break;
        case CallbackVerdict::cancellation:
            answer(socket, 200, notCompletedText);
            if (m_outcome)
                m_outcome->deliverFailure(QStringLiteral("PROVIDER_CANCELLED"));
            break;
        case CallbackVerdict::refused:
            // Nothing is delivered here: a stray request gets its 400 and the attempt goes on
            // waiting for the real redirect.
            answer(socket, 400, notCompletedText);
            break;
        }
    } catch (...) {
        // No exception may leave a slot into Qt's event loop. If the first answer was already
        // under way, the answered flag turns this one into nothing.
        try {
            answer(socket, 400, notCompletedText);
        } catch (...) {
        }
    }
}

void LoopbackCallbackListener::answer(QTcpSocket* socket, int status, const QString& text) {
    const auto found = m_connections.find(socket);
    if (found == m_connections.end() || found->answered)
        return;
    // Set before writing, so a connection gets one response at most, and receive discards whatever
    // still comes in.
    found->answered = true;
    found->buffer.clear();
    // Content-Length counts bytes, not characters: "Вход" has four letters but eight bytes in
    // UTF-8.
    const QByteArray body = text.toUtf8();
    QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    response += "Content-Type: text/plain; charset=utf-8\r\n"
                "Cache-Control: no-store\r\n"
                "Content-Security-Policy: default-src 'none'; frame-ancestors 'none'\r\n"
                "Referrer-Policy: no-referrer\r\n"
                "Connection: close\r\n"
                "Content-Length: " +
                QByteArray::number(body.size()) + "\r\n\r\n" + body;
    socket->write(response);
    // Handed to the system now: the attempt may end, and close every connection, before the loop runs again.
    socket->flush();
    // Closes once pending data is written; the disconnected signal then leads to drop, and the
    // idle timer does so if the browser never finishes.
    socket->disconnectFromHost();
}

void LoopbackCallbackListener::drop(QTcpSocket* socket) {
    // The idle timer and the disconnected signal may both call this for one socket; the second
    // call finds nothing to remove.
    if (!m_connections.remove(socket))
        return;
    // Must come before abort, which can emit disconnected and enter this method again. Deletion is
    // deferred because the call may come from a signal of this very socket or its timer.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

} // namespace velmarisa
