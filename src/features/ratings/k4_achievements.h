#pragma once

#include "award_rows.h"
#include "rating_screen.h"

namespace velmarisa {

// The award collection ("Достижения", the shell's "Награды"): all, earned or in progress, each filter
// loaded from the service again.
class K4Achievements : public velmarisa::RatingScreen {
    Q_OBJECT
    QML_ELEMENT
    /// 0 all, 1 earned, 2 in progress.
    Q_PROPERTY(int filterIndex READ filterIndex NOTIFY changed)
    /// Loading (before an answer), Failed or Ready.
    Q_PROPERTY(State state READ state NOTIFY changed)
    /// The awards of the answer, in order.
    Q_PROPERTY(QAbstractListModel* awards READ awards CONSTANT)
    /// Awards whose progress reached its target.
    Q_PROPERTY(int openedCount READ openedCount NOTIFY changed)
    /// "открыто из N" for all awards, else "открыто в этой подборке".
    Q_PROPERTY(QString openedLine READ openedLine NOTIFY changed)
    /// opened / all, 0 for an empty list.
    Q_PROPERTY(double openedRatio READ openedRatio NOTIFY changed)

public:
    enum class State { Loading, Failed, Ready };
    Q_ENUM(State)

    explicit K4Achievements(QObject* parent = nullptr);

    [[nodiscard]] int filterIndex() const { return m_filterIndex; }
    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] AwardRows* awards() { return &m_awards; }
    [[nodiscard]] int openedCount() const;
    [[nodiscard]] QString openedLine() const;
    [[nodiscard]] double openedRatio() const;

    // "Повторить", and the page being shown again.
    Q_INVOKABLE void load();
    // A tab of the collection.
    Q_INVOKABLE void selectFilter(int index);

Q_SIGNALS:
    void changed();

protected:
    void begin() override { load(); }

private:
    QCoro::Task<> runLoad(int generation);

    int m_filterIndex = 0;
    State m_state = State::Loading;
    int m_generation = 0;
    AwardRows m_awards;
};

} // namespace velmarisa
