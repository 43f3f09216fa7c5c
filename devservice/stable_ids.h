#pragma once

#include <QString>
#include <QUuid>

namespace devservice {

// An id in the UUID form clients expect, made from a name, so the same thing has the same id on every start
// ("tournament/1001", "result/42").
[[nodiscard]] inline QString stableUuid(const QString& name) {
    static const QUuid space(QStringLiteral("{5b0f3c2e-8d1a-4c6e-9f7b-2a4d6e8c0b1f}"));
    return QUuid::createUuidV5(space, name).toString(QUuid::WithoutBraces);
}

} // namespace devservice
