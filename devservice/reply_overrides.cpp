/*
 * Keeps arranged replies and delays in one list, in the order they were added, and uses them up as
 * matching requests arrive. An entry holds either a reply or a delay, told apart by whether its
 * reply is set.
 */
#include "reply_overrides.h"

#include "tournament_wire.h"

namespace devservice {

void ReplyOverrides::respondNext(const QByteArray& method, const QString& path, Reply reply, int times) {
    m_overrides.append({method, path, std::move(reply), 0, times});
}

void ReplyOverrides::delayNext(const QByteArray& method, const QString& path, int milliseconds) {
    m_overrides.append({method, path, std::nullopt, milliseconds, 1});
}

void ReplyOverrides::failNext(const QByteArray& method, const QString& path, int status, const QString& code,
                              int times) {
    respondNext(method, path, problem(status, code, QStringLiteral("Сервис временно недоступен")), times);
}

ReplyOverrides::Pending ReplyOverrides::take(const QByteArray& method, const QString& path) {
    Pending pending;
    // The first pass looks for a reply, the second for a delay. Each takes the oldest match, so
    // replies queued for one path serve successive requests, and breaks at once because removeAt
    // shifts the indexes.
    for (const bool wantsReply : {true, false}) {
        for (qsizetype i = 0; i < m_overrides.size(); ++i) {
            Override& candidate = m_overrides[i];
            if (candidate.method != method || candidate.path != path ||
                candidate.reply.has_value() != wantsReply)
                continue;
            if (wantsReply)
                pending.reply = candidate.reply;
            else
                pending.delayMs = candidate.delayMs;
            if (--candidate.remaining <= 0)
                m_overrides.removeAt(i);
            break;
        }
    }
    return pending;
}

} // namespace devservice
