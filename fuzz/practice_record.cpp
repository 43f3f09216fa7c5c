// The practice record kept in secure storage: any stored text reads as a record or fails with a decode
// error (the screen then offers a new practice); a record that reads is one the client could have written,
// and writes back as text that reads as the same record.
#include "fuzz_check.h"

#include "features/practice/practice_api.h"
#include "network/unexpected_errors.h"

#include <QRegularExpression>

using namespace velmarisa;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    PracticeRecord record;
    try {
        record = PracticeRecord::fromText(text);
    } catch (const DecodeError&) {
        return 0;
    }
    // A command waits only within a session, whose capability is 64 lower-case hexadecimal digits.
    FUZZ_CHECK(record.session || !record.pending);
    if (record.session) {
        static const QRegularExpression capability(QStringLiteral("^[0-9a-f]{64}$"));
        FUZZ_CHECK(
            capability.match(record.session->value(QLatin1String("capability")).toString()).hasMatch());
        FUZZ_CHECK(!record.session->value(QLatin1String("requestId")).toString().isEmpty());
    }
    if (record.pending) {
        const QString kind = record.pending->value(QLatin1String("kind")).toString();
        FUZZ_CHECK(kind == QLatin1String("ANSWER") || kind == QLatin1String("SKIP") ||
                   kind == QLatin1String("NEXT"));
        FUZZ_CHECK(record.pending->value(QLatin1String("questionIndex")).toInteger(-1) >= 0);
    }

    const QString written = record.toText();
    PracticeRecord again;
    try {
        again = PracticeRecord::fromText(written);
    } catch (const DecodeError&) {
        FUZZ_CHECK(!"a record that was read does not read back");
    }
    FUZZ_CHECK(again == record);
    FUZZ_CHECK(again.toText() == written);
    return 0;
}
