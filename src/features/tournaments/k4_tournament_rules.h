#pragma once

#include <QJsonObject>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace velmarisa {

// What the rules screen shows of a tournament object (a detail or lobby object with its materials).
class K4TournamentRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// The tournament object the screen was given.
    Q_PROPERTY(QVariantMap tournament READ tournament WRITE setTournament NOTIFY changed)
    /// The title, or "Турнир".
    Q_PROPERTY(QString title READ title NOTIFY changed)
    /// The trophy picture's asset path.
    Q_PROPERTY(QString trophyAsset READ trophyAsset NOTIFY changed)
    /// The four numbered steps: maps with headline and explanation.
    Q_PROPERTY(QVariantList steps READ steps NOTIFY changed)
    /// The object holds a RULES material.
    Q_PROPERTY(bool hasRulesMaterial READ hasRulesMaterial NOTIFY changed)
    /// The body of the first RULES material.
    Q_PROPERTY(QString rulesBody READ rulesBody NOTIFY changed)

public:
    using QObject::QObject;

    [[nodiscard]] QVariantMap tournament() const { return m_record.toVariantMap(); }
    void setTournament(const QVariantMap& tournament);
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString trophyAsset() const;
    [[nodiscard]] QVariantList steps() const;
    [[nodiscard]] bool hasRulesMaterial() const;
    [[nodiscard]] QString rulesBody() const;

Q_SIGNALS:
    void changed();

private:
    QJsonObject m_record;
};

} // namespace velmarisa
