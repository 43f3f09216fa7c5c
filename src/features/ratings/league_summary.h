#pragma once

#include "navigation/page_return.h"
#include "rating_screen.h"

#include <QJsonObject>
#include <QPointer>

#include <optional>

namespace velmarisa {

// The league card of the profile screen: the age league, or the standard league with the way to the next
// one and the overall place. It shows no loading or error state: until an answer is there, and after a
// failed load, it reads as an empty answer. It loads again when the catalogue it opened is closed.
class K4LeagueSummary : public velmarisa::RatingScreen {
    Q_OBJECT
    QML_ELEMENT
    /// Opens the league catalogue; the card loads again once it is closed.
    Q_PROPERTY(velmarisa::Navigator* navigator READ navigator WRITE setNavigator NOTIFY configured)
    /// The answer is the age leagues'.
    Q_PROPERTY(bool ageRegime READ ageRegime NOTIFY changed)
    /// The league's picture; empty for the outlined hexagon.
    Q_PROPERTY(QString badgeAsset READ badgeAsset NOTIFY changed)
    /// The league's name, "Определить лигу" or "Мои лиги" when there is none.
    Q_PROPERTY(QString name READ name NOTIFY changed)
    /// The rating: "N рейтинговых баллов" (age), "N очков рейтинга" or "Уровень игры и специальные лиги".
    Q_PROPERTY(QString ratingLine READ ratingLine NOTIFY changed)
    /// "Возрастная группа и выбор лиги" in the age regime; empty otherwise.
    Q_PROPERTY(QString hint READ hint NOTIFY changed)
    /// "До следующей лиги: N очков"; empty when the league has no upper bound within reach.
    Q_PROPERTY(QString nextLeagueLine READ nextLeagueLine NOTIFY changed)
    /// "Общий рейтинг: N место"; empty without an overall place.
    Q_PROPERTY(QString globalPlaceLine READ globalPlaceLine NOTIFY changed)

public:
    explicit K4LeagueSummary(QObject* parent = nullptr) : RatingScreen(parent) {}

    [[nodiscard]] Navigator* navigator() const { return m_catalogue.navigator(); }
    void setNavigator(Navigator* navigator);
    [[nodiscard]] bool ageRegime() const;
    [[nodiscard]] QString badgeAsset() const;
    [[nodiscard]] QString name() const;
    [[nodiscard]] QString ratingLine() const;
    [[nodiscard]] QString hint() const;
    [[nodiscard]] QString nextLeagueLine() const;
    [[nodiscard]] QString globalPlaceLine() const;

    Q_INVOKABLE void load();
    // Opens the league catalogue.
    Q_INVOKABLE void openCatalogue();

Q_SIGNALS:
    void configured();
    void changed();

protected:
    void begin() override { load(); }

private:
    QCoro::Task<> runLoad(int generation);
    [[nodiscard]] QJsonObject result() const { return m_result.value_or(QJsonObject()); }
    [[nodiscard]] QJsonObject standardLeague() const;
    [[nodiscard]] QJsonObject currentAgeLeague() const;

    PageReturn m_catalogue{this, [this] { load(); }};
    std::optional<QJsonObject> m_result;
    int m_generation = 0;
};

} // namespace velmarisa
