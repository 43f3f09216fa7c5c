// Where a tapped notification leads: any notification record gives one destination, whose identifier is a
// UUID taken from the record when the destination needs one, and empty otherwise.
#include "fuzz_check.h"
#include "json_input.h"

#include "features/notifications/notification_destination.h"

using namespace velmarisa;
using Kind = NotificationDestination::Kind;

namespace {

// 8-4-4-4-12 hexadecimal digits, told apart without a regular expression.
bool looksLikeUuid(const QJsonValue& value) {
    if (!value.isString())
        return false;
    const QString text = value.toString();
    if (text.size() != 36)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (dash ? c != u'-' : !hex)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<QJsonValue> root = jsonValueOf(data, size);
    if (!root)
        return 0;
    int budget = 500;
    forEachNestedValue(
        *root,
        [](const QJsonValue& value) {
            FUZZ_CHECK(isDestinationId(value) == looksLikeUuid(value));
            if (!value.isObject())
                return;
            const QJsonObject notification = value.toObject();
            const NotificationDestination destination = notificationDestination(notification);
            const QJsonValue id = notification.value(QLatin1String("destinationId"));
            switch (destination.kind) {
            case Kind::Tournament:
            case Kind::TournamentResult:
                FUZZ_CHECK(looksLikeUuid(id) && destination.id == id.toString());
                break;
            case Kind::Season:
                FUZZ_CHECK(destination.id.isEmpty() ||
                           (looksLikeUuid(id) && destination.id == id.toString()));
                break;
            default:
                FUZZ_CHECK(destination.id.isEmpty());
            }
            // Whatever else it says, a security notification leads to the security settings.
            if (notification.value(QLatin1String("category")) == QStringLiteral("SECURITY"))
                FUZZ_CHECK(destination.kind == Kind::Security);
            FUZZ_CHECK(notificationDestination(notification) == destination);
        },
        budget);
    return 0;
}
