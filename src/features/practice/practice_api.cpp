/*
 * Runs the practice session over HTTP and keeps its recovery state in one stored JSON record. open
 * comes first: it takes the session from memory or storage, or makes one, and writes the record
 * before sending. command needs the sessionId that open obtained, and stores its pending command
 * before sendPending posts it. Requests pass through send, which adds the capability and the time
 * limit, and exchange, which turns the reply into an object or an exception. An exception from
 * send leaves m_session and m_pending in place, so the next open continues from them.
 */
#include "practice_api.h"

#include "async/with_timeout.h"
#include "network/api_client.h"
#include "network/api_failures.h"
#include "network/unexpected_errors.h"

#include <QCoro/QCoroNetworkReply>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <stdexcept>

namespace velmarisa {

namespace {

// These keys serve both the stored record and the request bodies, since a pending command is
// posted as it was stored. Renaming one changes the wire format and the reading of existing
// records.
const QString kRequestIdKey = QStringLiteral("requestId");
const QString kCapabilityKey = QStringLiteral("capability");
const QString kSessionIdKey = QStringLiteral("sessionId");
const QString kKindKey = QStringLiteral("kind");
const QString kQuestionIndexKey = QStringLiteral("questionIndex");
const QString kOptionKeyKey = QStringLiteral("optionKey");

// Keeps the low 8 bits of one system random draw per byte and writes the high half first, so 0xA7
// becomes "a7".
QString randomHex(int bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    QString text;
    text.reserve(2 * qsizetype(bytes));
    for (int i = 0; i < bytes; ++i) {
        const quint32 byte = QRandomGenerator::system()->generate() & 0xFF;
        text += QLatin1Char(digits[byte >> 4]);
        text += QLatin1Char(digits[byte & 0x0F]);
    }
    return text;
}

// A missing key gives an undefined value, which is not a string, so it fails just as an empty text
// does.
bool isText(const QJsonObject& object, const QString& key) {
    return object.value(key).isString() && !object.value(key).toString().isEmpty();
}

// A stored session record: a request id and a capability of 64 hexadecimal digits, and the session id
// once the service gave one.
bool validSession(const QJsonObject& session) {
    // Upper-case digits do not match; randomHex writes lower case.
    static const QRegularExpression capability(QStringLiteral("^[0-9a-f]{64}$"));
    return isText(session, kRequestIdKey) && session.value(kCapabilityKey).isString() &&
           capability.match(session.value(kCapabilityKey).toString()).hasMatch() &&
           (!session.contains(kSessionIdKey) || isText(session, kSessionIdKey));
}

// Mirrors newCommand: ANSWER needs a non-empty optionKey, while SKIP and NEXT must have none. The
// index must be whole and not negative: for 2.5, toInteger falls back to 0, the comparison with
// 2.5 fails and the command is rejected.
bool validPending(const QJsonObject& pending) {
    const QString kind = pending.value(kKindKey).toString();
    const QJsonValue index = pending.value(kQuestionIndexKey);
    const bool answer = kind == QLatin1String("ANSWER");
    return isText(pending, kRequestIdKey) &&
           (answer || kind == QLatin1String("SKIP") || kind == QLatin1String("NEXT")) && index.isDouble() &&
           index.toDouble() == static_cast<double>(index.toInteger()) && index.toInteger() >= 0 &&
           (answer ? isText(pending, kOptionKeyKey) : !pending.contains(kOptionKeyKey));
}

// Has no sessionId yet; open takes that absence to mean the service has not confirmed the session.
QJsonObject newSession() {
    return {{kRequestIdKey, PracticeApi::uuid()}, {kCapabilityKey, PracticeApi::capability()}};
}

// Draws a new request id on every call, so a repeat has to reuse the stored object instead of
// building the command again.
QJsonObject newCommand(const QString& kind, int questionIndex, const std::optional<QString>& optionKey) {
    QJsonObject command{
        {kRequestIdKey, PracticeApi::uuid()}, {kKindKey, kind}, {kQuestionIndexKey, questionIndex}};
    if (optionKey)
        command.insert(kOptionKeyKey, *optionKey);
    return command;
}

QJsonObject creationBody(const QJsonObject& session) {
    return {{kRequestIdKey, session.value(kRequestIdKey)}, {kCapabilityKey, session.value(kCapabilityKey)}};
}

QNetworkRequest networkRequest(const QUrl& url, const QString& capability) {
    QNetworkRequest request(url);
    request.setRawHeader("content-type", "application/json");
    if (!capability.isEmpty())
        request.setRawHeader("x-practice-token", capability.toLatin1());
    return request;
}

// One exchange; the network manager is held until the reply is in, even when the caller has stopped waiting.
QCoro::Task<QJsonObject> exchange(std::shared_ptr<QNetworkAccessManager> network, QNetworkRequest request,
                                  QByteArray method, std::optional<QByteArray> body) {
    std::unique_ptr<QNetworkReply> reply(body ? network->sendCustomRequest(request, method, *body)
                                              : network->sendCustomRequest(request, method));
    co_await reply.get();
    // Read before the reply's error, because Qt reports an HTTP 4xx or 5xx as a reply error too.
    // An invalid status means that no HTTP answer arrived.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        // Without a status the exchange has failed even if the reply reports NoError, so the
        // exception then carries UnknownNetworkError.
        const auto error =
            reply->error() == QNetworkReply::NoError ? QNetworkReply::UnknownNetworkError : reply->error();
        throw TransportError(error, reply->errorString());
    }
    if (status.toInt() >= 400)
        throw PracticeFailure(status.toInt());
    const QByteArray answer = reply->readAll();
    co_return ApiClient::decodeObject(answer);
}

} // namespace

PracticeRecord PracticeRecord::fromText(const QString& text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw FormatError("the stored practice record is not a JSON object");
    // A missing key gives an undefined value, neither null nor an object, so "{}" raises TypeError
    // while {"session":null,"pending":null} is an empty record.
    const QJsonValue session = document.object().value(QStringLiteral("session"));
    const QJsonValue pending = document.object().value(QStringLiteral("pending"));
    if (!(session.isNull() || (session.isObject() && validSession(session.toObject()))) ||
        !(pending.isNull() || (pending.isObject() && validPending(pending.toObject()))) ||
        (session.isNull() && !pending.isNull()))
        throw TypeError("the stored practice record has another shape");
    PracticeRecord record;
    if (session.isObject())
        record.session = session.toObject();
    if (pending.isObject())
        record.pending = pending.toObject();
    return record;
}

// An absent part is written as null, not left out, because fromText rejects a record that lacks
// either key.
QString PracticeRecord::toText() const {
    const QJsonObject record{{QStringLiteral("session"), session ? QJsonValue(*session) : QJsonValue()},
                             {QStringLiteral("pending"), pending ? QJsonValue(*pending) : QJsonValue()}};
    return QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact));
}

PracticeApi::PracticeApi(AppConfig config, std::shared_ptr<QNetworkAccessManager> network,
                         std::shared_ptr<SecureStorage> storage, std::chrono::milliseconds requestTimeout)
    : m_config(std::move(config)), m_storage(std::move(storage)), m_requestTimeout(requestTimeout),
      m_network(std::move(network)) {}

PracticeApi::~PracticeApi() = default;

// Digits 12 and 16 of the 32 drawn, counted from 0, give way to the fixed 4 and 8, which leaves 30
// random digits.
QString PracticeApi::uuid() {
    const QString h = randomHex(16);
    return h.mid(0, 8) + QLatin1Char('-') + h.mid(8, 4) + QStringLiteral("-4") + h.mid(13, 3) +
           QStringLiteral("-8") + h.mid(17, 3) + QLatin1Char('-') + h.mid(20, 12);
}

QString PracticeApi::capability() {
    return randomHex(32);
}

// With nothing stored the members stay as they are. fromText runs before either is assigned, so a
// record it rejects changes nothing in memory.
QCoro::Task<> PracticeApi::load() {
    const std::optional<QString> stored = co_await m_storage->read(QString::fromLatin1(kStorageKey));
    if (!stored)
        co_return;
    PracticeRecord record = PracticeRecord::fromText(*stored);
    m_session = std::move(record.session);
    m_pending = std::move(record.pending);
}

QCoro::Task<> PracticeApi::store() {
    // The text is built before the wait, so the write holds the state as of this point.
    const QString text = PracticeRecord{m_session, m_pending}.toText();
    co_await m_storage->write(QString::fromLatin1(kStorageKey), text);
}

// A session already in memory is used without reading storage. A stored record that fromText
// rejects makes the plain path throw; restart gets past it because it does not call load.
QCoro::Task<QJsonObject> PracticeApi::open(bool restart) {
    if (restart) {
        // The record is replaced below, before anything is sent.
        m_session.reset();
        m_pending.reset();
    } else if (!m_session) {
        co_await load();
    }
    if (!m_session) {
        // A pending command belongs to its session, so a new session starts without one.
        m_session = newSession();
        m_pending.reset();
    }
    co_await store();

    // True for a new session and for one whose creation was never confirmed; both post the
    // identifiers just stored.
    if (!m_session->contains(kSessionIdKey)) {
        const QJsonObject body = creationBody(*m_session);
        QJsonObject created = co_await send("POST", QStringLiteral("sessions"), body);
        // Checked before the insert, so an answer without an id leaves the session unconfirmed and
        // the next open posts the creation again.
        if (!isText(created, kSessionIdKey))
            throw TypeError("the creation answer has no sessionId");
        m_session->insert(kSessionIdKey, created.value(kSessionIdKey));
        co_await store();
        co_return created;
    }
    // The answer to the resent command serves as the state, so no GET follows.
    if (m_pending)
        co_return co_await sendPending();
    const QString path =
        QStringLiteral("sessions/") + ApiClient::segment(m_session->value(kSessionIdKey).toString());
    co_return co_await send("GET", path, std::nullopt);
}

QCoro::Task<QJsonObject> PracticeApi::command(QString kind, int questionIndex,
                                              std::optional<QString> optionKey) {
    if (!m_session || !m_session->contains(kSessionIdKey))
        throw std::logic_error("a practice command before the session was opened");
    // With a command already pending, the arguments of this call are not used.
    if (!m_pending)
        m_pending = newCommand(kind, questionIndex, optionKey);
    co_await store();
    co_return co_await sendPending();
}

QCoro::Task<QJsonObject> PracticeApi::sendPending() {
    if (!m_pending || !m_session)
        throw std::logic_error("no pending practice command to send");
    // A copy, because m_pending can be replaced while the answer is awaited; the ids are compared
    // afterwards.
    const QJsonObject command = *m_pending;
    const QString path = QStringLiteral("sessions/") +
                         ApiClient::segment(m_session->value(kSessionIdKey).toString()) +
                         QStringLiteral("/commands");
    // If this throws, the reset below is not reached and the command stays pending.
    QJsonObject answer = co_await send("POST", path, command);
    // Only the command that was sent is settled; one made meanwhile stays.
    if (m_pending && m_pending->value(kRequestIdKey) == command.value(kRequestIdKey)) {
        m_pending.reset();
        co_await store();
    }
    co_return answer;
}

QCoro::Task<QJsonObject> PracticeApi::send(QByteArray method, QString path, std::optional<QJsonObject> body) {
    // The leading slash makes this path replace the one in the base URL: with a base path of /app,
    // "sessions" still resolves to /v1/practice/sessions.
    const QUrl url =
        m_config.apiBaseUrl().resolved(QUrl(QStringLiteral("/v1/practice/") + path, QUrl::StrictMode));
    // open fills m_session before it posts the creation, so that request carries the capability
    // header too.
    const QString token = m_session ? m_session->value(kCapabilityKey).toString() : QString();
    std::optional<QByteArray> encoded;
    if (body)
        encoded = QJsonDocument(*body).toJson(QJsonDocument::Compact);
    co_return co_await withTimeout(exchange(m_network, networkRequest(url, token), method, encoded),
                                   m_requestTimeout);
}

} // namespace velmarisa
