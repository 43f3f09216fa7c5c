#pragma once

#include "features/family/family_model.h"
#include "features/family/family_rows.h"
#include "navigation/page_return.h"

#include <QJsonObject>
#include <QtQml/qqmlparserstatus.h>

namespace velmarisa {

// "Семейный кабинет": the guardian's children, whether a child may be added, and the way to each child's
// screen. The list loads when the screen opens, on a pull and after a child screen or a creation returns;
// while it reloads the previous list stays.
class FamilyScreenState : public FamilyModel, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    /// Opens the child screens.
    Q_PROPERTY(velmarisa::Navigator* navigator READ navigator WRITE setNavigator NOTIFY configured)
    /// Loading (before the first answer), Failed or Ready.
    Q_PROPERTY(State state READ state NOTIFY changed)
    /// "Добавить ребёнка" is enabled.
    Q_PROPERTY(bool canCreate READ canCreate NOTIFY changed)
    /// Why no child can be added; empty when one can.
    Q_PROPERTY(QString createNotice READ createNotice NOTIFY changed)
    /// The children in the service's order.
    Q_PROPERTY(velmarisa::FamilyChildRows* children READ children CONSTANT)
    Q_PROPERTY(bool hasChildren READ hasChildren NOTIFY changed)

public:
    enum class State { Loading, Failed, Ready };
    Q_ENUM(State)

    explicit FamilyScreenState(QObject* parent = nullptr);

    [[nodiscard]] Navigator* navigator() const { return m_childPage.navigator(); }
    void setNavigator(Navigator* navigator);
    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] bool canCreate() const;
    [[nodiscard]] QString createNotice() const;
    [[nodiscard]] FamilyChildRows* children() { return &m_children; }
    [[nodiscard]] bool hasChildren() const { return m_children.rowCount() > 0; }

    void classBegin() override {}
    void componentComplete() override { load(); }

    // Loads the list; a later load replaces a running one. Also "Повторить" and the pull.
    Q_INVOKABLE void load();
    // A child card: the child's screen, and the list again once it closes.
    Q_INVOKABLE void openChild(const QString& childId);
    // The creation dialog made this child: the list again, then the child's screen.
    Q_INVOKABLE void childCreated(const QString& childId);

Q_SIGNALS:
    void changed();

private:
    [[nodiscard]] QCoro::Task<> runLoad(int generation);

    State m_state = State::Loading;
    QJsonObject m_context;
    FamilyChildRows m_children;
    int m_generation = 0;
    PageReturn m_childPage{this, [this] { load(); }};
};

} // namespace velmarisa
