/*
 * Checks the form for a new child account, sends it and reports the result. submit() shows the
 * first problem found, or copies the fields, sets m_busy to block edits and repeats, and starts
 * runCreate() detached. That coroutine works on its own NewChild, then clears m_busy and either
 * keeps the input with an error line or clears the password, forgets the request id and emits
 * created().
 */
#include "create_child_dialog_state.h"

#include "async/detached.h"
#include "features/family/family_status_copy.h"
#include "network/api_failures.h"

#include <QDate>
#include <QRegularExpression>

namespace velmarisa {

namespace {
constexpr int kShortestName = 2;
constexpr int kShortestPassword = 12;
} // namespace

void CreateChildDialogState::set(QString& field, const QString& value) {
    if (m_busy || field == value)
        return;
    field = value;
    Q_EMIT changed();
}

void CreateChildDialogState::pickBirthDate(int year, int month, int day) {
    // An impossible date such as 30 February is ignored and leaves the previous value in place.
    const QDate date(year, month, day);
    if (date.isValid())
        setBirthDate(date.toString(QStringLiteral("yyyy-MM-dd")));
}

bool CreateChildDialogState::strongPassword(const QString& password) {
    static const QRegularExpression lower(QStringLiteral("[a-zа-я]"));
    static const QRegularExpression upper(QStringLiteral("[A-ZА-Я]"));
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    return password.size() >= kShortestPassword && lower.match(password).hasMatch() &&
           upper.match(password).hasMatch() && digit.match(password).hasMatch();
}

bool CreateChildDialogState::emailAddress(const QString& text) {
    static const QRegularExpression blank(QStringLiteral("\\s"));
    if (blank.match(text).hasMatch() || text.count(u'@') != 1)
        return false;
    const qsizetype at = text.indexOf(u'@');
    const QString domain = text.mid(at + 1);
    const qsizetype dot = domain.indexOf(u'.', 1);
    return at > 0 && dot > 0 && dot < domain.size() - 1;
}

QString CreateChildDialogState::inputProblem() const {
    const QString name = m_childName.trimmed();
    if (name.size() < kShortestName || name == QStringLiteral("Участник"))
        return QStringLiteral("Укажите имя ребёнка.");
    if (m_city.trimmed().size() < kShortestName)
        return QStringLiteral("Укажите город ребёнка.");
    if (!emailAddress(m_email.trimmed()))
        return QStringLiteral("Для входа ребёнка укажите адрес электронной почты, не телефон.");
    // Checked untrimmed, because submit() sends the password exactly as typed.
    if (!strongPassword(m_password))
        return familyStatusCopy(QStringLiteral("PASSWORD_POLICY"));
    if (!QDate::fromString(m_birthDate, Qt::ISODate).isValid())
        return QStringLiteral("Выберите дату рождения ребёнка.");
    return {};
}

void CreateChildDialogState::submit() {
    if (m_busy)
        return;
    m_error = inputProblem();
    if (!m_error.isEmpty()) {
        Q_EMIT changed();
        return;
    }
    NewChild child{m_city.trimmed(), m_birthDate, m_childName.trimmed(), m_email.trimmed(), m_password, {}};
    // The id is asked for with the values that are sent, so a stray space around the name or city
    // does not count as different input.
    child.requestId = m_requestId.forInput(
        {child.displayName, child.city, child.identifier, child.password, child.dateOfBirth});
    m_busy = true;
    Q_EMIT changed();
    detached(runCreate(std::move(child)));
}

QCoro::Task<> CreateChildDialogState::runCreate(NewChild child) {
    QPointer self(this);
    const std::shared_ptr<FamilyApi> family = api();
    QString childId;
    QString error;
    try {
        const QString token = co_await accessToken();
        const QJsonObject answer = co_await family->createChild(token, child);
        // Going through QVariant accepts a numeric id as well as a string: 42 becomes "42". A
        // missing key gives an empty string and still counts as success.
        childId = answer.value(QLatin1String("childId")).toVariant().toString();
    } catch (const FamilyFailure& refused) {
        error = familyStatusCopy(refused.code());
    } catch (...) {
        error = QStringLiteral("Не удалось связаться с сервером. Попробуйте ещё раз.");
    }
    if (!self)
        co_return;
    m_busy = false;
    m_error = error;
    if (error.isEmpty()) {
        // Reset before changed(), so bindings see the emptied password in the same notification
        // that ends the busy state.
        m_password.clear();
        m_requestId.forget();
    }
    Q_EMIT changed();
    if (error.isEmpty())
        Q_EMIT created(childId);
}

} // namespace velmarisa
