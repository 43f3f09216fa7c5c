#pragma once

#include <QString>

namespace velmarisa {

// How a game module is presented: its title and whether the consecutive-correct banner shows.
struct GamePresentation {
    QString title;
    bool consecutiveCorrectBanner = false;

    friend bool operator==(const GamePresentation&, const GamePresentation&) = default;
};

// The presentations by game module; an unknown or absent module gets the generic one.
class GamePresentationRegistry {
public:
    [[nodiscard]] static GamePresentation forModule(const QString& moduleId);
};

} // namespace velmarisa
