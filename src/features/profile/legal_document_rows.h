#pragma once

#include "models/row_list_model.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QVariant>

namespace velmarisa {

// The card title of a legal document's code; "Документ" for a code we do not know.
[[nodiscard]] QString legalCardTitle(const QString& code);

// What the player has done on the legal screen so far, and whether a decision is on its way.
struct LegalMarks {
    // The answer's "enabled" is exactly true: decisions may be made.
    bool enabled = false;
    bool busy = false;
    // Revision ids of the documents opened on this screen.
    QSet<QString> opened;
    // Codes whose box "Подтверждаю этот документ" is ticked.
    QSet<QString> ticked;
    // Codes with a decision that the service has not answered yet.
    QSet<QString> pending;
};

// One document card of the legal screen, with the state of each of its controls.
struct LegalDocumentRow {
    enum Role {
        CodeRole = Qt::UserRole + 1,
        TitleRole,
        StatusTextRole,
        CanReadRole,
        ShowsCheckboxRole,
        TickedRole,
        CheckboxHintRole,
        CanTickRole,
        ShowsSaveRole,
        SaveTextRole,
        CanSaveRole,
        ShowsWithdrawRole,
        CanWithdrawRole,
    };

    QString code;
    QString title;
    // "Подтверждено • редакция 3", "Редакция 3 • не подтверждено" or "Ещё не опубликован".
    QString statusText;
    // "Прочитать документ" is enabled.
    bool canRead = false;
    bool showsCheckbox = false;
    bool ticked = false;
    // "Сначала откройте документ" until the document was opened; empty after.
    QString checkboxHint;
    bool canTick = false;
    bool showsSave = false;
    // "Сохранить подтверждение", or "Повторить сохранение" while a decision waits for its answer.
    QString saveText;
    bool canSave = false;
    bool showsWithdraw = false;
    bool canWithdraw = false;

    bool operator==(const LegalDocumentRow&) const = default;
    [[nodiscard]] static QHash<int, QByteArray> roleNames();
    [[nodiscard]] QVariant value(int role) const;
};

using LegalDocumentRows = RowListModel<LegalDocumentRow>;

// The card of one document of the legal confirmations answer.
[[nodiscard]] LegalDocumentRow legalDocumentRow(const QJsonObject& document, const LegalMarks& marks);

} // namespace velmarisa
