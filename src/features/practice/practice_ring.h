#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqml.h>

namespace velmarisa {

// The countdown ring of a practice question: a faint track and, from the top clockwise, an arc of
// `progress` in a sweep of the arena's colours (pink and orange when `urgent`), drawn over its own glow.
class PracticeRing : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    /// The arc's share of the circle, 0 to 1.
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
    /// Little time is left: the arc turns pink and orange.
    Q_PROPERTY(bool urgent READ urgent WRITE setUrgent NOTIFY urgentChanged)

public:
    explicit PracticeRing(QQuickItem* parent = nullptr);

    [[nodiscard]] double progress() const { return m_progress; }
    void setProgress(double progress);
    [[nodiscard]] bool urgent() const { return m_urgent; }
    void setUrgent(bool urgent);
    void paint(QPainter* painter) override;

Q_SIGNALS:
    void progressChanged();
    void urgentChanged();

private:
    double m_progress = 0;
    bool m_urgent = false;
};

} // namespace velmarisa
