#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace velmarisa {

// The product shell's own state: which of the five sections is visible.
class ProductShell : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// Index of the visible section (0 home, 1 tournaments, 2 awards, 3 rating, 4 profile).
    Q_PROPERTY(int section READ section WRITE setSection NOTIFY sectionChanged)
    /// The sections' labels in order.
    Q_PROPERTY(QStringList labels READ labels CONSTANT)

public:
    using QObject::QObject;

    static constexpr int home = 0;
    static constexpr int tournaments = 1;
    static constexpr int awards = 2;
    static constexpr int rating = 3;
    static constexpr int profile = 4;

    [[nodiscard]] int section() const { return m_section; }
    // Out-of-range indexes are ignored.
    void setSection(int section);
    [[nodiscard]] QStringList labels() const;
    // The glyph of a section's icon: outlined, filled when the section is selected.
    [[nodiscard]] Q_INVOKABLE QString icon(int section, bool selected) const;

    Q_INVOKABLE void openTournaments() { setSection(tournaments); }
    Q_INVOKABLE void openAwards() { setSection(awards); }

Q_SIGNALS:
    void sectionChanged();

private:
    int m_section = home;
};

} // namespace velmarisa
