// Exact scores: reading hostile and ordinary service values, display rounding, sums, and the public name.
#include "format/public_player_name.h"
#include "format/tournament_score.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <limits>

using namespace velmarisa;

namespace {

// A JSON value written as JSON text; the empty text stands for an absent value.
QJsonValue js(const QByteArray& text) {
    // JSON text cannot express an absent value, so it gets a case of its own.
    if (text.isEmpty())
        return QJsonValue(QJsonValue::Undefined);
    // The brackets let a bare scalar be parsed as a document: `12` becomes `[12]`, and element 0
    // is handed back.
    const QJsonDocument document = QJsonDocument::fromJson("[" + text + "]");
    // A broken fixture stops the run. Otherwise it would turn into an undefined value, and a row
    // expecting "none" would pass for the wrong reason.
    if (!document.isArray())
        qFatal("bad fixture: %s", text.constData());
    return document.array().at(0);
}

// Both parts are texts, because they may have far more digits than a JSON number can carry
// exactly.
QJsonValue exact(const QString& numerator, const QString& denominator) {
    return QJsonObject{{"numerator", numerator}, {"denominator", denominator}};
}

// "n/d" of a read score, or "none".
QString fraction(const std::optional<TournamentScore>& score) {
    // The raw numerator and denominator are shown, so the tests also see whether a score is in
    // lowest terms.
    return score ? score->numerator() + "/" + score->denominator() : QStringLiteral("none");
}

} // namespace

// Tests are tables of input and expected text, with no state shared between them. Most compare
// through `fraction`, where "none" stands for a refused value, so a refusal and a wrong result can
// be told apart in the same column.
class TestTournamentScore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readExact_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("expected");
        // A one followed by 8191 zeros is 8192 characters long, the longest part accepted; the
        // next line makes one of 8193, the shortest refused.
        const QString digits8192 = "1" + QString(8191, '0');
        const QString digits8193 = "1" + QString(8192, '0');
        // Scores are kept in lowest terms with the sign on the numerator: 14/6 shares the factor 2
        // and becomes 7/3.
        QTest::newRow("reduced") << exact("14", "6") << "7/3";
        QTest::newRow("negative reduced") << exact("-10", "4") << "-5/2";
        // Zero has a single form, 0/1, whatever its denominator or sign was.
        QTest::newRow("zero") << exact("0", "7") << "0/1";
        QTest::newRow("minus zero") << exact("-0", "5") << "0/1";
        // Each part has one permitted spelling, so `06` is refused and not read as 6.
        QTest::newRow("leading zero numerator") << exact("06", "1") << "none";
        QTest::newRow("leading zero denominator") << exact("6", "01") << "none";
        QTest::newRow("zero denominator") << exact("6", "0") << "none";
        // The sign belongs to the numerator alone; a negative denominator is refused, not
        // normalised.
        QTest::newRow("negative denominator") << exact("6", "-2") << "none";
        QTest::newRow("plus sign") << exact("+6", "1") << "none";
        QTest::newRow("lone minus") << exact("-", "1") << "none";
        QTest::newRow("empty numerator") << exact("", "1") << "none";
        QTest::newRow("spaces") << exact(" 6", "1") << "none";
        QTest::newRow("decimal point") << exact("1.5", "1") << "none";
        QTest::newRow("exponent") << exact("1e3", "1") << "none";
        // These characters are digits by Unicode, but only 0 to 9 are accepted.
        QTest::newRow("Arabic-Indic digits") << exact(u"\u0661\u0662"_qs, "1") << "none";
        // Inside an object the two parts have to be texts; JSON numbers are refused there,
        // although a bare number is a valid score.
        QTest::newRow("numbers instead of texts")
            << QJsonValue(QJsonObject{{"numerator", 6}, {"denominator", 1}}) << "none";
        QTest::newRow("denominator missing") << QJsonValue(QJsonObject{{"numerator", "6"}}) << "none";
        QTest::newRow("8192-digit numerator") << exact(digits8192, "1") << digits8192 + "/1";
        QTest::newRow("8193-digit numerator") << exact(digits8193, "1") << "none";
        QTest::newRow("8192-digit denominator") << exact("3", digits8192) << "3/" + digits8192;
        QTest::newRow("8193-digit denominator") << exact("3", digits8193) << "none";
        // The sign counts towards the limit: a minus and 8191 digits make 8192 characters and
        // pass, while one more digit is refused.
        QTest::newRow("8192 characters with the sign")
            << exact("-" + QString(8191, '7'), "1") << "-" + QString(8191, '7') + "/1";
        QTest::newRow("8193 characters with the sign") << exact("-" + QString(8192, '7'), "1") << "none";
    }
    void readExact() {
        QFETCH(QJsonValue, value);
        QFETCH(QString, expected);
        QCOMPARE(fraction(TournamentScore::tryRead(value)), expected);
    }

    // Numbers as the service's JSON carries them, and values that are not scores at all.
    void readValue_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("integer") << QByteArray("12") << "12/1";
        // How a whole number was written leaves no trace: `100.0` and `100` both give 100/1.
        QTest::newRow("integer written with a fraction") << QByteArray("100.0") << "100/1";
        QTest::newRow("one decimal") << QByteArray("12.5") << "25/2";
        // The double nearest to 0.1 is not exactly a tenth. Going through its shortest decimal
        // text gives 1/10 instead of a huge binary fraction.
        QTest::newRow("shortest text, not the binary value") << QByteArray("0.1") << "1/10";
        // -1.005 is -1005/1000, and dividing both by 5 gives -201/200.
        QTest::newRow("negative") << QByteArray("-1.005") << "-201/200";
        QTest::newRow("minus zero") << QByteArray("-0.0") << "0/1";
        QTest::newRow("1e+21") << QByteArray("1e21") << "1000000000000000000000/1";
        // 1.5e-7 is 15/10^8, which reduces by 5 to 3/20000000.
        QTest::newRow("1.5e-7") << QByteArray("1.5e-7") << "3/20000000";
        QTest::newRow("1.2e-7") << QByteArray("0.00000012") << "3/25000000";
        // The smallest positive double: 5/10^324 equals 1/(2·10^323), hence a 2 followed by 323
        // zeros.
        QTest::newRow("smallest normal exponent") << QByteArray("5e-324") << "1/2" + QString(323, '0');
        // Sixteen of the 308 decimal places are used up by the digits after the point, which
        // leaves 292 zeros to append.
        QTest::newRow("large double")
            << QByteArray("1.7976931348623157e308") << "17976931348623157" + QString(292, '0') + "/1";
        // This is 2^53 + 1, which a double cannot hold: read as a double it would end in 2.
        // Integers therefore have to be taken as 64-bit integers.
        QTest::newRow("64-bit integer stays exact") << QByteArray("9007199254740993") << "9007199254740993/1";
        // A text counts only as part of an exact object; by itself it is not a score, even when it
        // spells a number.
        QTest::newRow("text of a number") << QByteArray(R"("12")") << "none";
        QTest::newRow("null") << QByteArray("null") << "none";
        QTest::newRow("absent") << QByteArray() << "none";
        QTest::newRow("true") << QByteArray("true") << "none";
        QTest::newRow("array") << QByteArray("[1, 2]") << "none";
    }
    void readValue() {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(fraction(TournamentScore::tryRead(js(json))), expected);
    }

    void nonFinite_data() {
        QTest::addColumn<double>("number");
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity();
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
    }
    void nonFinite() {
        QFETCH(double, number);
        // JSON text has no infinity or NaN, so these values are built directly and not through
        // `js`.
        QVERIFY(!TournamentScore::tryRead(QJsonValue(number)));
    }

    // A double's shortest text must give the value a JSON printer writes, whatever the magnitude.
    void doubleMatchesItsJsonText_data() {
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("jsonText");
        // Numbers switch to exponent form from 1e21 upwards and below 0.000001, so the rows stand
        // on both sides of each switch.
        QTest::newRow("12.5") << 12.5 << "12.5";
        QTest::newRow("100") << 100.0 << "100";
        QTest::newRow("1e+21") << 1e21 << "1e+21";
        QTest::newRow("just below 1e21") << 999999999999999900000.0 << "999999999999999900000";
        QTest::newRow("1.2e-7") << 1.2e-7 << "1.2e-7";
        QTest::newRow("0.000001") << 0.000001 << "0.000001";
        // The double is read by its sixteen printed digits, so the result is
        // 3333333333333333/10^16 and not 1/3.
        QTest::newRow("one third") << 1.0 / 3.0 << "0.3333333333333333";
        QTest::newRow("-1.005") << -1.005 << "-1.005";
        QTest::newRow("123456.789") << 123456.789 << "123456.789";
    }
    void doubleMatchesItsJsonText() {
        QFETCH(double, number);
        QFETCH(QString, jsonText);
        const auto fromDouble = TournamentScore::tryRead(QJsonValue(number));
        const auto fromText = TournamentScore::fromDecimalText(jsonText);
        // Two refusals would compare equal as "none", so both readings must succeed first.
        QVERIFY(fromDouble && fromText);
        QCOMPARE(fraction(fromDouble), fraction(fromText));
    }

    void decimalText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("upper-case E") << "2.5E+2"
                                      << "250/1";
        QTest::newRow("exponent with leading zeros") << "1.2e-07"
                                                     << "3/25000000";
        // The exponent may run from -1000 to 1000, both included; this row and the next three pin
        // down each end.
        QTest::newRow("exponent 1000") << "1e1000"
                                       << "1" + QString(1000, '0') + "/1";
        QTest::newRow("exponent 1001") << "1e1001"
                                       << "none";
        QTest::newRow("exponent -1000") << "1e-1000"
                                        << "1/1" + QString(1000, '0');
        QTest::newRow("exponent -1001") << "1e-1001"
                                        << "none";
        // This exponent does not fit in 32 bits and must be refused, not wrapped round to a small
        // one.
        QTest::newRow("huge exponent") << "1e99999999999"
                                       << "none";
        // The exponent may not carry the digits past what an exact object holds.
        QTest::newRow("longest digits with exponent 1000")
            << QString(TournamentScore::kMaxDigits, '7') + "e1000"
            << "none";
        // `kMaxDigits - 1000` sevens and 1000 zeros add up to exactly `kMaxDigits` digits, the
        // longest numerator allowed.
        QTest::newRow("exponent 1000 up to the longest numerator")
            << QString(TournamentScore::kMaxDigits - 1000, '7') + "e1000"
            << QString(TournamentScore::kMaxDigits - 1000, '7') + QString(1000, '0') + "/1";
        // There are `kMaxDigits - 1` digits after the point, so the denominator is a 1 with that
        // many zeros: exactly `kMaxDigits` digits long.
        QTest::newRow("longest fraction digits below the line")
            << "0." + QString(TournamentScore::kMaxDigits - 2, '0') + "1"
            << "1/1" + QString(TournamentScore::kMaxDigits - 1, '0');
        // The exponent adds 1000 more zeros to the denominator of the row above, which takes it
        // past the limit.
        QTest::newRow("fraction digits with exponent -1000 past the longest denominator")
            << "0." + QString(TournamentScore::kMaxDigits - 2, '0') + "1e-1000"
            << "none";
        // The exponent offsets part of the fraction: 125/100 times 10 is 125/10, or 25/2.
        QTest::newRow("exponent inside the fraction") << "1.25e1"
                                                      << "25/2";
        QTest::newRow("empty exponent") << "1e"
                                        << "none";
        QTest::newRow("two signs") << "1e+-5"
                                   << "none";
        QTest::newRow("two points") << "1.2.3"
                                    << "none";
        QTest::newRow("letters") << "12abc"
                                 << "none";
        QTest::newRow("infinity text") << "Infinity"
                                       << "none";
        QTest::newRow("empty") << ""
                               << "none";
    }
    void decimalText() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(fraction(TournamentScore::fromDecimalText(text)), expected);
    }

    // Display means at most two decimals after a comma, halves rounded away from zero, and no
    // trailing zeros.
    void display_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("12") << js("12") << "12";
        QTest::newRow("12.5") << js("12.5") << "12,5";
        // An exact half, 2469/200, goes up to 12,35. It is rounded as a fraction, so binary error
        // cannot tip it either way.
        QTest::newRow("12.345 rounds up") << js("12.345") << "12,35";
        QTest::newRow("1/3") << exact("1", "3") << "0,33";
        QTest::newRow("2/3") << exact("2", "3") << "0,67";
        QTest::newRow("0.004") << js("0.004") << "0";
        // The sign follows the rounded result, so a small negative that rounds to nothing does not
        // show as "-0".
        QTest::newRow("-0.004 has no sign") << js("-0.004") << "0";
        // The double nearest to 1.005 lies slightly below it and would round to 1,00; the exact
        // value is a half and goes to 1,01, with the minus put back.
        QTest::newRow("-1.005 away from zero") << js("-1.005") << "-1,01";
        QTest::newRow("exact half") << exact("1", "200") << "0,01";
        // 0.0049 is below the half at 0.005, so it drops to 0; the row above sits exactly on it.
        QTest::newRow("just under a half") << exact("49", "10000") << "0";
        QTest::newRow("-0.005") << js("-0.005") << "-0,01";
        // The carry runs through both decimals into the whole part, and the empty decimals vanish
        // along with the comma.
        QTest::newRow("rounds to a whole") << js("9.999") << "10";
        QTest::newRow("trailing zero dropped") << js("3.10") << "3,1";
        QTest::newRow("no thousands grouping") << js("1234567.891") << "1234567,89";
        QTest::newRow("1e+21") << js("1e21") << "1000000000000000000000";
        // The value is (10^41 + 1)/100, or 10^39 and one hundredth. A double would lose the last
        // digit.
        QTest::newRow("huge fraction")
            << exact("1" + QString(40, '0') + "1", "100") << "1" + QString(39, '0') + ",01";
        QTest::newRow("negative seven thirds") << exact("-7", "3") << "-2,33";
    }
    void display() {
        QFETCH(QJsonValue, value);
        QFETCH(QString, text);
        const auto score = TournamentScore::tryRead(value);
        // Returns from the test when the value was refused, so the optional is never dereferenced
        // empty.
        QVERIFY(score);
        QCOMPARE(score->display(), text);
    }

    void sum_data() {
        QTest::addColumn<QJsonValue>("a");
        QTest::addColumn<QJsonValue>("b");
        QTest::addColumn<QString>("expected");
        // Sums are reduced again: thirds that add up to a whole must give 1/1, not 3/3 or 9/9.
        QTest::newRow("thirds make a whole") << exact("1", "3") << exact("2", "3") << "1/1";
        QTest::newRow("sixths reduce") << exact("1", "6") << exact("1", "3") << "1/2";
        // As doubles, 0.1 + 0.2 gives 0.30000000000000004; as fractions, 1/10 + 1/5 is exactly
        // 3/10.
        QTest::newRow("number and fraction") << js("0.1") << exact("1", "5") << "3/10";
        QTest::newRow("cancels to zero") << exact("-7", "3") << exact("7", "3") << "0/1";
        // The first number is 2^64 - 1, so adding one would wrap to 0 in unsigned 64-bit
        // arithmetic.
        QTest::newRow("beyond 64 bits")
            << exact("18446744073709551615", "1") << js("1") << "18446744073709551616/1";
    }
    void sum() {
        QFETCH(QJsonValue, a);
        QFETCH(QJsonValue, b);
        QFETCH(QString, expected);
        const auto x = TournamentScore::tryRead(a);
        const auto y = TournamentScore::tryRead(b);
        QVERIFY(x && y);
        QCOMPARE(fraction(*x + *y), expected);
        // The order of the two scores must not change the result.
        QCOMPARE(fraction(*y + *x), expected);
    }

    void format_data() {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QJsonValue>("exactValue");
        QTest::addColumn<QString>("text");
        QTest::newRow("exact preferred") << QByteArray("2") << exact("7", "3") << "2,33";
        // The leading zero makes the exact value unreadable, so the plain number is shown instead
        // of a dash.
        QTest::newRow("malformed exact falls back") << QByteArray("2.5") << exact("07", "3") << "2,5";
        // 1/8 is 0.125, a half at the third decimal, so it shows as 0,13.
        QTest::newRow("exact without plain") << QByteArray() << exact("1", "8") << "0,13";
        // The exact value may also be a bare number, and it still wins over the plain one.
        QTest::newRow("exact as a number") << QByteArray("1") << js("4.25") << "4,25";
        // When neither value can be read the result is a dash, so a missing score cannot be
        // mistaken for 0.
        QTest::newRow("plain as text is unreadable") << QByteArray(R"("5")") << js("null") << "—";
        QTest::newRow("neither") << QByteArray() << QJsonValue(QJsonValue::Undefined) << "—";
    }
    void format() {
        QFETCH(QByteArray, plain);
        QFETCH(QJsonValue, exactValue);
        QFETCH(QString, text);
        QCOMPARE(formatTournamentScore(js(plain), exactValue), text);
    }

    void playerName_data() {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("name");
        // Both parts are trimmed before they are joined by the dot.
        QTest::newRow("name and city")
            << QByteArray(R"({"displayName":" Анна ","city":" Казань "})") << "Анна · Казань";
        QTest::newRow("name only") << QByteArray(R"({"displayName":"Анна"})") << "Анна";
        QTest::newRow("blank city") << QByteArray(R"({"displayName":"Анна","city":"  "})") << "Анна";
        // A city of the wrong type counts as no city, and the separator goes with it.
        QTest::newRow("city not text") << QByteArray(R"({"displayName":"Анна","city":5})") << "Анна";
        // A name made only of spaces gets the placeholder, but the city is still shown after it.
        QTest::newRow("blank name") << QByteArray(R"({"displayName":"   ","city":"Омск"})")
                                    << "Участник · Омск";
        QTest::newRow("no name") << QByteArray("{}") << "Участник";
        QTest::newRow("null name") << QByteArray(R"({"displayName":null})") << "Участник";
    }
    void playerName() {
        QFETCH(QByteArray, row);
        QFETCH(QString, name);
        QCOMPARE(publicPlayerName(QJsonDocument::fromJson(row).object()), name);
    }
};

// No application object is created, because the tests are plain function calls and need no event
// loop.
QTEST_APPLESS_MAIN(TestTournamentScore)
#include "test_tournament_score.moc"
