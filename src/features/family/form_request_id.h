#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace velmarisa {

// The request id of a form's submission: a new one only when the input differs from the previous attempt,
// so that repeating a failed submission with unchanged input is recognised by the service as the same.
class FormRequestId {
public:
    // The id for this input (its field values in order).
    QString forInput(const QStringList& fields);
    void forget() {
        m_fingerprint.reset();
        m_requestId.reset();
    }

private:
    std::optional<QString> m_fingerprint;
    std::optional<QString> m_requestId;
};

} // namespace velmarisa
