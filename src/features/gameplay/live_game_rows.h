#pragma once

#include "models/row_list_model.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

namespace velmarisa {

// One answer option of the current question as its button draws it.
struct AnswerOptionRow {
    enum Role {
        OptionKeyRole = Qt::UserRole + 1,
        OptionTextRole,
        LetterRole,
        SelectedRole,
        LockedRole,
        AccessibleNameRole,
    };

    QString key;
    QString text;
    QString letter;
    bool selected = false;
    // The chosen option of a locked answer: it shows a lock instead of the tick.
    bool locked = false;
    // The text, and ", ответ принят" on the option whose answer the service accepted.
    QString accessibleName;

    bool operator==(const AnswerOptionRow&) const = default;
    [[nodiscard]] static QHash<int, QByteArray> roleNames();
    [[nodiscard]] QVariant value(int role) const;
};

// A medium of the question other than its picture, shown as a chip.
struct MediaChipRow {
    enum Role {
        IconRole = Qt::UserRole + 1,
        LabelRole,
    };

    QString icon;
    QString label;

    bool operator==(const MediaChipRow&) const = default;
    [[nodiscard]] static QHash<int, QByteArray> roleNames();
    [[nodiscard]] QVariant value(int role) const;
};

using AnswerOptionRows = RowListModel<AnswerOptionRow>;
using MediaChipRows = RowListModel<MediaChipRow>;

} // namespace velmarisa
