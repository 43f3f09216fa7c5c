#pragma once

#include "features/family/family_model.h"
#include "features/family/family_rows.h"

#include <QtQml/qqmlparserstatus.h>

namespace velmarisa {

// "История ребёнка": the child's finished tournaments, asked for each time the page opens.
class ChildHistoryState : public FamilyModel, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    /// Loading, Failed or Ready.
    Q_PROPERTY(State state READ state NOTIFY changed)
    /// One row a tournament, in the service's order.
    Q_PROPERTY(velmarisa::ChildHistoryRows* rows READ rows CONSTANT)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)

public:
    enum class State { Loading, Failed, Ready };
    Q_ENUM(State)

    explicit ChildHistoryState(QObject* parent = nullptr);

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] ChildHistoryRows* rows() { return &m_rows; }
    [[nodiscard]] bool empty() const { return m_rows.rowCount() == 0; }

    void classBegin() override {}
    void componentComplete() override { load(); }
    Q_INVOKABLE void load();

Q_SIGNALS:
    void changed();

private:
    [[nodiscard]] QCoro::Task<> runLoad(int generation);

    State m_state = State::Loading;
    ChildHistoryRows m_rows;
    int m_generation = 0;
};

} // namespace velmarisa
