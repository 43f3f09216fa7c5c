/*
 * Reads scores from JSON into exact GMP fractions, adds them and prints them. Objects go through
 * readExact and numbers through readNumber, and both paths end in the private constructor, which
 * reduces the fraction. Digit strings are measured before they become big integers, and a decimal
 * text once more after its exponent is applied. Rounding happens only in display, so sums carry no
 * rounding error.
 */
#include "tournament_score.h"

#include <QJsonObject>
#include <QLocale>
#include <QVariant>

#include <cmath>

namespace velmarisa {

namespace {

// Compares with '0' to '9' because QChar::isDigit also accepts digits of other scripts. Empty text
// gives false, which lets the callers use front() after this test.
bool isAsciiDigits(QStringView text) {
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return !text.isEmpty();
}

// "^-?(0|[1-9][0-9]*)$"
bool isNumeratorText(QStringView text) {
    if (text.startsWith(u'-'))
        text = text.mid(1);
    // The size test lets a single zero pass: "0" and "-0" are accepted, "007" and "-" are not.
    return isAsciiDigits(text) && (text.size() == 1 || text.front() != u'0');
}

// "^[1-9][0-9]*$"
bool isDenominatorText(QStringView text) {
    return isAsciiDigits(text) && text.front() != u'0';
}

// Expects digits with an optional minus, as mpz_class throws on other text. The explicit base
// matters: "0.12" arrives as "012", which must be 12, while GMP's automatic base would read it as
// octal 10.
mpz_class integerOf(QStringView digits) {
    return mpz_class(digits.toLatin1().toStdString(), 10);
}

mpz_class powerOfTen(unsigned long exponent) {
    mpz_class result;
    mpz_ui_pow_ui(result.get_mpz_t(), 10, exponent);
    return result;
}

// Takes the absolute value so that a minus sign does not count as a digit.
bool withinMaxDigits(const mpq_class& value) {
    return qsizetype(mpz_class(abs(value.get_num())).get_str().size()) <= TournamentScore::kMaxDigits &&
           qsizetype(value.get_den().get_str().size()) <= TournamentScore::kMaxDigits;
}

std::optional<TournamentScore> readExact(const QJsonObject& object) {
    const QJsonValue numerator = object.value(QLatin1String("numerator"));
    const QJsonValue denominator = object.value(QLatin1String("denominator"));
    if (!numerator.isString() || !denominator.isString())
        return std::nullopt;
    const QString n = numerator.toString();
    const QString d = denominator.toString();
    // Checked before the digits are scanned or converted. The minus sign counts towards the length
    // here.
    if (n.size() > TournamentScore::kMaxDigits || d.size() > TournamentScore::kMaxDigits)
        return std::nullopt;
    if (!isNumeratorText(n) || !isDenominatorText(d))
        return std::nullopt;
    return TournamentScore::fromFraction(integerOf(n), integerOf(d));
}

std::optional<TournamentScore> readNumber(const QJsonValue& value) {
    // Integers that the JSON text carried exactly stay exact; everything else is a double.
    const QVariant stored = value.toVariant();
    if (stored.typeId() == QMetaType::LongLong)
        return TournamentScore::fromFraction(mpz_class(QString::number(stored.toLongLong()).toStdString()),
                                             1);
    const double number = value.toDouble();
    if (!std::isfinite(number))
        return std::nullopt;
    // The shortest text that reads back as the same double: its value is what a JSON printer writes.
    return TournamentScore::fromDecimalText(QString::number(number, 'g', QLocale::FloatingPointShortest));
}

} // namespace

// GMP expects reduced fractions with a positive denominator for arithmetic and comparison, and
// building one from two integers does not reduce it. Without this step 2/4 and 1/2 would compare
// as different.
TournamentScore::TournamentScore(mpq_class value) : m_value(std::move(value)) {
    m_value.canonicalize();
}

std::optional<TournamentScore> TournamentScore::fromFraction(const mpz_class& numerator,
                                                             const mpz_class& denominator) {
    // Must come before construction, because reducing a fraction with a zero denominator is a
    // division by zero.
    if (denominator == 0)
        return std::nullopt;
    return TournamentScore(mpq_class(numerator, denominator));
}

std::optional<TournamentScore> TournamentScore::tryRead(const QJsonValue& value) {
    if (value.isObject())
        return readExact(value.toObject());
    if (value.isDouble())
        return readNumber(value);
    return std::nullopt;
}

std::optional<TournamentScore> TournamentScore::fromDecimalText(QStringView text) {
    // The views below point into this string, so it has to outlive them. Lower-casing lets one
    // search find both "e" and "E".
    const QString lower = text.toString().toLower();
    QStringView mantissa = lower;
    int exponent = 0;
    if (const qsizetype e = lower.indexOf(u'e'); e >= 0) {
        mantissa = QStringView(lower).left(e);
        QStringView exponentText = QStringView(lower).mid(e + 1);
        bool negative = false;
        if (exponentText.startsWith(u'+') || exponentText.startsWith(u'-')) {
            negative = exponentText.front() == u'-';
            exponentText = exponentText.mid(1);
        }
        // More than a handful of digits cannot be within range; checked before converting.
        if (!isAsciiDigits(exponentText) || exponentText.size() > 6)
            return std::nullopt;
        exponent = exponentText.toInt();
        if (negative)
            exponent = -exponent;
        if (exponent < -kMaxExponent || exponent > kMaxExponent)
            return std::nullopt;
    }
    bool negative = false;
    if (mantissa.startsWith(u'-')) {
        negative = true;
        mantissa = mantissa.mid(1);
    }
    QStringView integerDigits = mantissa;
    QStringView fractionDigits;
    if (const qsizetype dot = mantissa.indexOf(u'.'); dot >= 0) {
        integerDigits = mantissa.left(dot);
        fractionDigits = mantissa.mid(dot + 1);
    }
    // Joining both sides of the point drops it: "12.5" gives "125". One side may be empty, so ".5"
    // and "5." are read, but "." alone leaves no digits and is refused.
    const QString digits = integerDigits.toString() + fractionDigits.toString();
    if (!isAsciiDigits(digits) || digits.size() > kMaxDigits)
        return std::nullopt;
    if ((!integerDigits.isEmpty() && !isAsciiDigits(integerDigits)) ||
        (!fractionDigits.isEmpty() && !isAsciiDigits(fractionDigits)))
        return std::nullopt;

    mpz_class d = integerOf(digits);
    if (negative)
        d = -d;
    // The value is d times 10^(exponent - fractionCount). The power goes to the numerator or the
    // denominator so that it is never negative: "12.5" is 125/10, reduced to 25/2, and "1.2e-7" is
    // 12/10^8, reduced to 3/25000000.
    const int fractionCount = static_cast<int>(fractionDigits.size());
    TournamentScore score =
        exponent > fractionCount
            ? TournamentScore(mpq_class(d * powerOfTen(static_cast<unsigned long>(exponent - fractionCount))))
            : TournamentScore(mpq_class(d, powerOfTen(static_cast<unsigned long>(fractionCount - exponent))));
    // The exponent can lengthen the digits: beyond the bound the score could not travel as an exact object.
    if (!withinMaxDigits(score.value()))
        return std::nullopt;
    return score;
}

// Works on the absolute value in whole hundredths and adds the sign at the end, which makes halves
// round away from zero. For -201/200, 20100 / 200 gives q = 100 and r = 100; twice r reaches the
// denominator, so q becomes 101 and the text "-1,01".
QString TournamentScore::display() const {
    const mpz_class& numerator = m_value.get_num();
    const mpz_class& denominator = m_value.get_den();
    mpz_class q;
    mpz_class r;
    const mpz_class scaled = abs(numerator) * 100;
    mpz_fdiv_qr(q.get_mpz_t(), r.get_mpz_t(), scaled.get_mpz_t(), denominator.get_mpz_t());
    if (2 * r >= denominator)
        ++q;
    const mpz_class integerPart = q / 100;
    const unsigned long hundredths = mpz_class(q % 100).get_ui();
    // Padding keeps 5 hundredths as "05" rather than "5", which would read as five tenths. Then 50
    // becomes "5", and "00" becomes empty, so no comma is written.
    QString fraction = QStringLiteral("%1").arg(hundredths, 2, 10, QLatin1Char('0'));
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    QString text;
    // Tests the rounded value as well, so -1/1000 shows as "0" and not "-0".
    if (numerator < 0 && q != 0)
        text += u'-';
    text += QString::fromStdString(integerPart.get_str());
    if (!fraction.isEmpty())
        text += u',' + fraction;
    return text;
}

QString TournamentScore::numerator() const {
    return QString::fromStdString(m_value.get_num().get_str());
}

QString TournamentScore::denominator() const {
    return QString::fromStdString(m_value.get_den().get_str());
}

TournamentScore TournamentScore::operator+(const TournamentScore& other) const {
    // GMP's sum is an unevaluated expression; mpq_class turns it into the value that the
    // constructor takes.
    return TournamentScore(mpq_class(m_value + other.m_value));
}

QString formatTournamentScore(const QJsonValue& plain, const QJsonValue& exact) {
    // A missing or malformed exact value is not an error here; it simply leaves the choice to the
    // plain one.
    auto score = TournamentScore::tryRead(exact);
    if (!score)
        score = TournamentScore::tryRead(plain);
    return score ? score->display() : QStringLiteral("—");
}

} // namespace velmarisa
