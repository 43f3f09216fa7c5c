#pragma once

#include "models/row_list_model.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace velmarisa {

// One answer option of the open practice question.
struct PracticeOption {
    enum Role { KeyRole = Qt::UserRole + 1, TextRole };

    QString key;
    QString text;

    bool operator==(const PracticeOption&) const = default;
    [[nodiscard]] static QHash<int, QByteArray> roleNames();
    [[nodiscard]] QVariant value(int role) const;
};

using PracticeOptions = RowListModel<PracticeOption>;

// A practice game state as the service sent it, read strictly: a state that lacks what its phase needs
// cannot be shown.
struct PracticeView {
    QString phase; // "QUESTION", "FINISHED", anything else: the reveal of the last answer
    int questionIndex = 0;
    int questionCount = 0;
    // The whole seconds the open question has left: serverTime to deadline, rounded up, never below 0.
    int secondsLeft = 0;
    QString questionText;
    QList<PracticeOption> options;
    QString outcome;
    QString correctText;
    std::optional<QString> selectedText;
    int correct = 0;

    [[nodiscard]] bool isQuestion() const { return phase == QLatin1String("QUESTION"); }
    [[nodiscard]] bool isFinished() const { return phase == QLatin1String("FINISHED"); }

    // DecodeError when a key the phase needs is missing or of another type, or when the numbers do not
    // fit together: an index outside the count, more correct answers than questions, beyond an int.
    [[nodiscard]] static PracticeView fromState(const QJsonObject& state);
};

} // namespace velmarisa
