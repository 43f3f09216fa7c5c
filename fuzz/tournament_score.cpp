// The exact-score reader: whatever the service sends, a score that reads is a reduced fraction within the
// digit bound that shows as a text and travels back as the same value.
#include "fuzz_check.h"
#include "json_input.h"

#include "format/tournament_score.h"

#include <QJsonObject>

using namespace velmarisa;

namespace {

void checkScore(const TournamentScore& score) {
    const mpq_class& value = score.value();
    FUZZ_CHECK(sgn(value.get_den()) > 0);
    mpz_class divisor;
    mpz_gcd(divisor.get_mpz_t(), value.get_num().get_mpz_t(), value.get_den().get_mpz_t());
    FUZZ_CHECK(divisor == 1);
    FUZZ_CHECK(!score.display().isEmpty());

    const QString numerator = score.numerator();
    const QString denominator = score.denominator();
    FUZZ_CHECK(numerator.size() - (numerator.startsWith(u'-') ? 1 : 0) <= TournamentScore::kMaxDigits);
    FUZZ_CHECK(denominator.size() <= TournamentScore::kMaxDigits);
    const std::optional<TournamentScore> again =
        TournamentScore::tryRead(QJsonObject{{"numerator", numerator}, {"denominator", denominator}});
    FUZZ_CHECK(again.has_value() && *again == score);
    FUZZ_CHECK(again->display() == score.display());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // The text of a JSON number.
    if (const std::optional<TournamentScore> score =
            TournamentScore::fromDecimalText(QString::fromUtf8(bytes)))
        checkScore(*score);

    // Any JSON value, or one nested in it, read as a score; sums of readable scores stay reduced.
    const std::optional<QJsonValue> root = jsonValueOf(bytes);
    if (!root)
        return 0;
    std::optional<TournamentScore> total;
    int budget = 200;
    forEachNestedValue(
        *root,
        [&](const QJsonValue& value) {
            const std::optional<TournamentScore> score = TournamentScore::tryRead(value);
            if (!score) {
                FUZZ_CHECK(formatTournamentScore(value, value) == QStringLiteral("—"));
                return;
            }
            checkScore(*score);
            FUZZ_CHECK(formatTournamentScore(QJsonValue(), value) == score->display());
            total = total ? *total + *score : *score;
            const mpq_class& sum = total->value();
            FUZZ_CHECK(sgn(sum.get_den()) > 0);
        },
        budget);
    return 0;
}
