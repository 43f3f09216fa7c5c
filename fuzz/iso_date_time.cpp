// The ISO-8601 date-time reader: any text gives a valid value or none, and a value written back in our own
// form reads as the same instant.
#include "fuzz_check.h"

#include "time/iso_date_time.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QDateTime> parsed = velmarisa::parseIsoDateTime(text);
    if (!parsed)
        return 0;
    FUZZ_CHECK(parsed->isValid());

    const QString written = velmarisa::formatIsoDateTime(*parsed);
    const std::optional<QDateTime> again = velmarisa::parseIsoDateTime(written);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->toMSecsSinceEpoch() == parsed->toMSecsSinceEpoch());
    // Zoned values come back in UTC, local ones as local.
    FUZZ_CHECK((again->timeSpec() == Qt::LocalTime) == (parsed->timeSpec() == Qt::LocalTime));
    FUZZ_CHECK(velmarisa::formatIsoDateTime(*again) == written);
    return 0;
}
