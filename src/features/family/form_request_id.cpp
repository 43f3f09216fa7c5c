/*
 * Keeps a form's request id for as long as the joined field values equal those of the previous
 * call.
 */
#include "form_request_id.h"

#include "network/request_id.h"

namespace velmarisa {

QString FormRequestId::forInput(const QStringList& fields) {
    // The NUL separator keeps the fields "ab", "c" apart from "a", "bc", which would otherwise
    // give one fingerprint.
    const QString fingerprint = fields.join(QChar(0));
    if (fingerprint != m_fingerprint || !m_requestId) {
        m_fingerprint = fingerprint;
        m_requestId = newRequestId();
    }
    return *m_requestId;
}

} // namespace velmarisa
