// The library headers that most sources of a target include, parsed once per target instead of once per
// source. The views compiled to C++ and the QML type registrations all include qqmlprivate.h, the
// heaviest of them.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariant>

#if __has_include(<QCoro/QCoroTask>)
#include <QCoro/QCoroTask>
#endif

#ifdef QT_QML_LIB
#include <QtQml/qqmlprivate.h>
#include <QtQml/qqmlregistration.h>
#endif

#ifdef QT_HTTPSERVER_LIB
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#endif

#include <functional>
#include <memory>
#include <optional>
