#pragma once

#include "notification_screen.h"
#include "preference_rows.h"

namespace velmarisa {

// The preferences ("Настройки уведомлений"): one switch per category and channel. The switches always show
// the service's list: a change is sent, and the list loaded again once it is saved; a refused change
// leaves the loaded list as it was and sets the error line.
class NotificationPreferences : public velmarisa::NotificationScreen {
    Q_OBJECT
    QML_ELEMENT
    /// Loading (before the first answer), Failed or Ready.
    Q_PROPERTY(State state READ state NOTIFY changed)
    /// The switches, as the service last gave them.
    Q_PROPERTY(QAbstractListModel* rows READ rows CONSTANT)
    /// A change is being saved: every switch is disabled.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    /// "Изменение не сохранено. Попробуйте ещё раз." after a refused change; empty otherwise.
    Q_PROPERTY(QString errorLine READ errorLine NOTIFY errorLineChanged)

public:
    enum class State { Loading, Failed, Ready };
    Q_ENUM(State)

    explicit NotificationPreferences(QObject* parent = nullptr) : NotificationScreen(parent) {}

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] PreferenceRows* rows() { return &m_rows; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] const QString& errorLine() const { return m_errorLine; }

    // "Повторить", and the reload after a saved change.
    Q_INVOKABLE void load();
    // Asks to switch the preference at `row` to `enabled`; ignored while busy and for a mandatory one.
    Q_INVOKABLE void change(int row, bool enabled);

Q_SIGNALS:
    void changed();
    void busyChanged();
    void errorLineChanged();

protected:
    void begin() override { load(); }

private:
    [[nodiscard]] QCoro::Task<> runLoad(int generation);
    [[nodiscard]] QCoro::Task<> runChange(PreferenceRow row, bool enabled);
    void setBusy(bool busy);
    void setErrorLine(const QString& line);

    State m_state = State::Loading;
    int m_generation = 0;
    PreferenceRows m_rows;
    bool m_busy = false;
    QString m_errorLine;
};

} // namespace velmarisa
