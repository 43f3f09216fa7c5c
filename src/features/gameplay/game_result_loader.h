#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <QtQml/qqmlregistration.h>
#include <functional>

namespace velmarisa {

// Given a valid token, gives the final result record of the game.
using ResultLoader = std::function<QCoro::Task<QJsonObject>(QString token)>;

// A result loader a view can hand to the game screen: guest play reads its result from its own endpoint.
class GameResultLoader : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the area whose game reads its result elsewhere")

public:
    explicit GameResultLoader(ResultLoader load, QObject* parent = nullptr)
        : QObject(parent), m_load(std::move(load)) {}

    [[nodiscard]] const ResultLoader& load() const { return m_load; }

private:
    ResultLoader m_load;
};

} // namespace velmarisa
