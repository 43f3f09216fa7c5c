#pragma once

#include <QDate>
#include <QString>

namespace velmarisa {

// A birth date as the player reads it: "05.03.2012" (day and month with two digits, the year as it is).
[[nodiscard]] QString birthDateText(QDate date);
// A birth date as the service takes it: "2012-03-05".
[[nodiscard]] QString birthDatePayload(QDate date);

} // namespace velmarisa
