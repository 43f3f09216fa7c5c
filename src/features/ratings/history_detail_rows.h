#pragma once

#include "models/row_list_model.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QVariant>

namespace velmarisa {

// One line of a finished tournament's final table.
struct FinalStandingRow {
    enum Role { PlaceRole = Qt::UserRole + 1, NameRole, ScoreRole, OwnRole };

    QString place; // "#2"
    QString name;  // "Вы · Алина" for the player's own line
    QString score;
    bool own = false;

    bool operator==(const FinalStandingRow&) const = default;
    [[nodiscard]] static QHash<int, QByteArray> roleNames();
    [[nodiscard]] QVariant value(int role) const;
};

using FinalStandingRows = RowListModel<FinalStandingRow>;
[[nodiscard]] FinalStandingRow finalStandingRowOf(const QJsonObject& entry);

// One reviewed answer.
struct AnswerReviewRow {
    enum Role {
        OutcomeRole = Qt::UserRole + 1,
        HeadingRole,
        QuestionRole,
        SelectedRole,
        CorrectRole,
        PointsRole
    };

    QString outcome; // CORRECT, INCORRECT or NO_ANSWER: the colour of the card
    QString heading; // "Вопрос 3"
    QString question;
    QString selected; // "Ваш ответ: …"
    QString correct;  // "Правильный ответ: …"
    QString points;   // "1,5 очков"

    bool operator==(const AnswerReviewRow&) const = default;
    [[nodiscard]] static QHash<int, QByteArray> roleNames();
    [[nodiscard]] QVariant value(int role) const;
};

using AnswerReviewRows = RowListModel<AnswerReviewRow>;
[[nodiscard]] AnswerReviewRow answerReviewRowOf(const QJsonObject& entry);

} // namespace velmarisa
