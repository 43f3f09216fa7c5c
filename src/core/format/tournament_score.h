#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringView>

#include <gmpxx.h>

#include <optional>

namespace velmarisa {

// An exact score: a fraction of unlimited integers, always reduced, the sign on the numerator. Scores
// travel as {"numerator": "…", "denominator": "…"} digit strings so that sums of fractional points stay
// exact; plain JSON numbers are the fallback.
class TournamentScore {
public:
    // Longest numerator or denominator text accepted, so a hostile value cannot make us allocate freely.
    static constexpr qsizetype kMaxDigits = 8192;
    // Exponent range of a number's text; keeps 10^exponent small.
    static constexpr int kMaxExponent = 1000;

    TournamentScore() = default;

    // An exact object or a finite number; nothing for anything else.
    [[nodiscard]] static std::optional<TournamentScore> tryRead(const QJsonValue& value);
    // A number's decimal text as JSON prints it ("12.5", "1e+21", "1.2e-7", "-0"); nothing when malformed,
    // or when its numerator or denominator would take more than kMaxDigits digits.
    [[nodiscard]] static std::optional<TournamentScore> fromDecimalText(QStringView text);
    // numerator / denominator with a non-zero denominator.
    [[nodiscard]] static std::optional<TournamentScore> fromFraction(const mpz_class& numerator,
                                                                     const mpz_class& denominator);

    // Rounded half away from zero to two decimals, decimal comma, trailing zeros dropped: "12,35", "-1,01",
    // "0".
    [[nodiscard]] QString display() const;
    [[nodiscard]] QString numerator() const;
    [[nodiscard]] QString denominator() const;
    [[nodiscard]] const mpq_class& value() const { return m_value; }

    [[nodiscard]] TournamentScore operator+(const TournamentScore& other) const;
    [[nodiscard]] bool operator==(const TournamentScore& other) const { return m_value == other.m_value; }

private:
    explicit TournamentScore(mpq_class value);

    mpq_class m_value;
};

// The exact value when it is readable, else the plain one; "—" when neither is.
[[nodiscard]] QString formatTournamentScore(const QJsonValue& plain, const QJsonValue& exact);

} // namespace velmarisa
