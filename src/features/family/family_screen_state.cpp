/*
 * Loads the guardian's children and turns the answer into list rows plus a context that says
 * whether another child may be added. Each load takes a new generation, and only the newest may
 * change the screen. Child pages open through m_childPage, whose callback loads the list again.
 */
#include "family_screen_state.h"

#include "async/detached.h"
#include "features/family/family_status_copy.h"
#include "json/readers.h"

namespace velmarisa {

FamilyScreenState::FamilyScreenState(QObject* parent) : FamilyModel(parent) {}

void FamilyScreenState::setNavigator(Navigator* navigator) {
    if (m_childPage.setNavigator(navigator))
        Q_EMIT configured();
}

bool FamilyScreenState::canCreate() const {
    const QJsonValue value = m_context.value(QLatin1String("canCreate"));
    // Strict, so creation stays disabled until a loaded context holds a JSON true.
    return value.isBool() && value.toBool();
}

QString FamilyScreenState::createNotice() const {
    if (canCreate())
        return {};
    return familyStatusCopy(json::textOrEmpty(m_context.value(QLatin1String("reason"))));
}

void FamilyScreenState::load() {
    const int generation = ++m_generation;
    Q_EMIT changed();
    detached(runLoad(generation));
}

QCoro::Task<> FamilyScreenState::runLoad(int generation) {
    QPointer self(this);
    const std::shared_ptr<FamilyApi> family = api();
    std::optional<QJsonObject> answer;
    try {
        const QString token = co_await accessToken();
        answer = co_await family->children(token);
    } catch (...) {
        // The failure's code is dropped, since this screen exposes only the Failed state and no
        // sentence for it.
        answer.reset();
    }
    if (!self || generation != m_generation)
        co_return;
    // Rows and context from the last good load are left untouched.
    if (!answer) {
        m_state = State::Failed;
        Q_EMIT changed();
        co_return;
    }
    m_context = json::map(answer->value(QLatin1String("context")));
    QList<FamilyChildRow> rows;
    for (const QJsonObject& child : json::maps(answer->value(QLatin1String("children")))) {
        const QJsonValue reason = child.value(QLatin1String("restrictedReason"));
        // Any value other than null marks the child as restricted, even one that is not a text;
        // the detail line then explains the reason instead of listing the sections.
        const bool restricted = !reason.isNull() && !reason.isUndefined();
        rows.append({json::textOrEmpty(child.value(QLatin1String("childId"))),
                     json::textOrEmpty(child.value(QLatin1String("displayName"))),
                     restricted ? familyStatusCopy(json::textOrEmpty(reason))
                                : QStringLiteral("Анкета · разрешения · результаты"),
                     restricted});
    }
    // Comes before changed is emitted, because hasChildren counts the model's rows when it is read
    // again.
    m_children.update(rows);
    m_state = State::Ready;
    Q_EMIT changed();
}

void FamilyScreenState::openChild(const QString& childId) {
    m_childPage.open(
        QStringLiteral("familyChild"),
        {{QStringLiteral("session"), QVariant::fromValue(session())}, {QStringLiteral("childId"), childId}});
}

void FamilyScreenState::childCreated(const QString& childId) {
    // Starts the reload without waiting for it, so the child's page opens at once. Closing that
    // page loads again and outdates this load if it is still running.
    load();
    openChild(childId);
}

} // namespace velmarisa
