/*
 * Makes the identifiers that requests carry: random UUID text, and microsecond time stamps that
 * strictly increase across all threads through one atomic shared by the process.
 */
#include "request_id.h"

#include "time/clock.h"

#include <QRandomGenerator>

#include <array>
#include <atomic>

namespace velmarisa {

QString newRequestId() {
    std::array<quint32, 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    std::array<quint8, 16> bytes{};
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<quint8>(words[i / 4] >> (8 * (i % 4)));
    // The upper half of byte 6 becomes 4 and the top two bits of byte 8 become 10: 0xFF turns into
    // 0x4F and 0xBF.
    bytes[6] = (bytes[6] & 0x0F) | 0x40;
    bytes[8] = (bytes[8] & 0x3F) | 0x80;

    static constexpr char digits[] = "0123456789abcdef";
    QString text;
    text.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += QLatin1Char('-');
        text += QLatin1Char(digits[bytes[i] >> 4]);
        text += QLatin1Char(digits[bytes[i] & 0x0F]);
    }
    return text;
}

qint64 uniqueTimestampMicros(const Clock& clock) {
    static std::atomic<qint64> last{0};
    const qint64 now = clock.epochMicroseconds();
    qint64 previous = last.load();
    qint64 next = 0;
    do {
        // With last at 100, a clock at 90 gives 101 and one at 250 gives 250; a failed exchange
        // reloads previous and chooses again.
        next = now > previous ? now : previous + 1;
    } while (!last.compare_exchange_weak(previous, next));
    return next;
}

} // namespace velmarisa
