/*
 * Derives one card from a document's JSON and the marks shared by all cards, keeping no state
 * between calls. The resulting flags serve twice: the list model shows them through value under
 * the names from roleNames, and LegalConfirmations checks them before it acts. A new role needs an
 * entry in both of those methods.
 */
#include "legal_document_rows.h"

#include "json/readers.h"

namespace velmarisa {

namespace {
bool isTrue(const QJsonObject& object, const char* key) {
    // A missing key, a null or the string "true" all count as false.
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isBool() && value.toBool();
}
} // namespace

QString legalCardTitle(const QString& code) {
    static const QHash<QString, QString> titles{
        {QStringLiteral("PRIVACY"), QStringLiteral("Ознакомлен с политикой конфиденциальности")},
        {QStringLiteral("PROCESSING"), QStringLiteral("Даю согласие на обработку персональных данных")},
        {QStringLiteral("TERMS"), QStringLiteral("Принимаю пользовательское соглашение")},
        {QStringLiteral("RULES"), QStringLiteral("Ознакомлен с правилами игр и обязуюсь их соблюдать")},
        {QStringLiteral("DISSEMINATION"),
         QStringLiteral("Отдельно разрешаю публикацию данных в рейтингах и итогах")},
    };
    // An unknown code still gets a card, under a general title.
    return titles.value(code, QStringLiteral("Документ"));
}

QHash<int, QByteArray> LegalDocumentRow::roleNames() {
    return {{CodeRole, "code"},
            {TitleRole, "title"},
            {StatusTextRole, "statusText"},
            {CanReadRole, "canRead"},
            {ShowsCheckboxRole, "showsCheckbox"},
            {TickedRole, "ticked"},
            {CheckboxHintRole, "checkboxHint"},
            {CanTickRole, "canTick"},
            {ShowsSaveRole, "showsSave"},
            {SaveTextRole, "saveText"},
            {CanSaveRole, "canSave"},
            {ShowsWithdrawRole, "showsWithdraw"},
            {CanWithdrawRole, "canWithdraw"}};
}

QVariant LegalDocumentRow::value(int role) const {
    switch (role) {
    case CodeRole:
        return code;
    case TitleRole:
        return title;
    case StatusTextRole:
        return statusText;
    case CanReadRole:
        return canRead;
    case ShowsCheckboxRole:
        return showsCheckbox;
    case TickedRole:
        return ticked;
    case CheckboxHintRole:
        return checkboxHint;
    case CanTickRole:
        return canTick;
    case ShowsSaveRole:
        return showsSave;
    case SaveTextRole:
        return saveText;
    case CanSaveRole:
        return canSave;
    case ShowsWithdrawRole:
        return showsWithdraw;
    case CanWithdrawRole:
        return canWithdraw;
    default:
        return {};
    }
}

LegalDocumentRow legalDocumentRow(const QJsonObject& document, const LegalMarks& marks) {
    const QString code = json::textOrEmpty(document.value(QLatin1String("code")));
    const QString version = json::textOrEmpty(document.value(QLatin1String("version")));
    const bool published = isTrue(document, "published");
    const bool accepted = isTrue(document, "accepted");
    // Looked up by revision id, unlike the pending and ticked marks, which go by code.
    const bool opened = marks.opened.contains(json::textOrEmpty(document.value(QLatin1String("revisionId"))));
    const bool pending = marks.pending.contains(code);
    const bool ticked = marks.ticked.contains(code);
    const bool hasPreviousGrant = document.value(QLatin1String("previousGrant")).isObject();

    LegalDocumentRow row;
    row.code = code;
    row.title = legalCardTitle(code);
    // Tested first: an unpublished document reads as such even when it is marked accepted.
    if (!published)
        row.statusText = QStringLiteral("Ещё не опубликован");
    else if (accepted)
        row.statusText = QStringLiteral("Подтверждено • редакция ") + version;
    else
        row.statusText = QStringLiteral("Редакция ") + version + QStringLiteral(" • не подтверждено");
    row.canRead = published && !marks.busy;
    // A pending decision hides the box, since its content is already fixed.
    row.showsCheckbox = marks.enabled && published && !accepted && !pending;
    row.ticked = ticked;
    row.checkboxHint = opened ? QString() : QStringLiteral("Сначала откройте документ");
    row.canTick = row.showsCheckbox && opened && !marks.busy;
    // Pending alone is enough. When the withdrawal of an accepted document got no answer, this
    // button stays as the way to repeat it, while the withdraw button is hidden.
    row.showsSave = marks.enabled && ((published && !accepted) || pending);
    row.saveText =
        pending ? QStringLiteral("Повторить сохранение") : QStringLiteral("Сохранить подтверждение");
    // A retry needs neither the opened mark nor the tick. A first save needs both: opened but not
    // ticked gives false.
    row.canSave = row.showsSave && !marks.busy && (pending || (opened && ticked));
    // An earlier grant can be withdrawn while the current revision is not accepted, so a published
    // card may show save and withdraw together.
    row.showsWithdraw = marks.enabled && !pending && (accepted || hasPreviousGrant);
    row.canWithdraw = row.showsWithdraw && !marks.busy;
    return row;
}

} // namespace velmarisa
