#pragma once

#include <QJsonObject>
#include <QString>

#include <numeric>

namespace devservice {

// A score as an exact fraction, kept reduced with a positive denominator; sent as decimal-digit texts so
// that thirds of a speed bonus add up without rounding.
struct ExactScore {
    qint64 numerator = 0;
    qint64 denominator = 1;

    static ExactScore of(qint64 numerator, qint64 denominator = 1) {
        if (denominator < 0) {
            numerator = -numerator;
            denominator = -denominator;
        }
        const qint64 divisor = std::gcd(numerator, denominator);
        return divisor > 1 ? ExactScore{numerator / divisor, denominator / divisor}
                           : ExactScore{numerator, denominator};
    }
    friend ExactScore operator+(const ExactScore& left, const ExactScore& right) {
        return of(left.numerator * right.denominator + right.numerator * left.denominator,
                  left.denominator * right.denominator);
    }
    friend bool operator==(const ExactScore&, const ExactScore&) = default;
    friend bool operator<(const ExactScore& left, const ExactScore& right) {
        return left.numerator * right.denominator < right.numerator * left.denominator;
    }
    [[nodiscard]] double toDouble() const { return double(numerator) / double(denominator); }
    [[nodiscard]] QJsonObject toJson() const {
        return {{"numerator", QString::number(numerator)}, {"denominator", QString::number(denominator)}};
    }
};

} // namespace devservice
