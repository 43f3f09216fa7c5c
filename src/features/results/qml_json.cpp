/*
 * Converts values received from QML into JSON, unwrapping script values first.
 */
#include "qml_json.h"

#include <QJSValue>

namespace velmarisa {

QJsonValue jsonFromQml(const QVariant& value) {
    QVariant plain = value;
    if (plain.metaType() == QMetaType::fromType<QJSValue>())
        plain = plain.value<QJSValue>().toVariant();
    // fromVariant() would turn an invalid variant into null, losing the difference between
    // undefined and null.
    if (!plain.isValid())
        return QJsonValue(QJsonValue::Undefined);
    return QJsonValue::fromVariant(plain);
}

} // namespace velmarisa
