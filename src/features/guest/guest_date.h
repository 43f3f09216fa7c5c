#pragma once

#include <QJsonValue>
#include <QString>
#include <QTimeZone>

namespace velmarisa {

// A tournament's start in the guest list: "05.03 · 09:30" in the given time zone (the machine's own by
// default), or "Время уточняется" when the start is absent or unreadable.
[[nodiscard]] QString guestDate(const QJsonValue& startAt,
                                const QTimeZone& zone = QTimeZone::systemTimeZone());

} // namespace velmarisa
