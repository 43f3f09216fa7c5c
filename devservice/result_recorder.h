#pragma once

#include "finished_game.h"
#include "player_profiles.h"
#include "rating_world.h"
#include "tournament_world.h"

#include <functional>

namespace devservice {

// Rating points for a place: the winner gains most, the last of a full table loses some.
[[nodiscard]] int ratingDeltaFor(int place, int playerCount);
// The stable account id a bot of the games is rated under, so it keeps one row across tournaments.
[[nodiscard]] QString botAccountId(const QString& displayName);
// The key a tournament's game mode is filed under in the history ("classic", "team", "erudit-marathon").
[[nodiscard]] QString gameModeKeyOf(const QString& gameModeLabel);

// Files every seat of a finished game as a result revision of its player, humans and bots alike.
class ResultRecorder {
public:
    ResultRecorder(RatingWorld& ratings, TournamentWorld& tournaments, const PlayerProfileStore& profiles)
        : m_ratings(ratings), m_tournaments(tournaments), m_profiles(profiles) {}

    void record(const FinishedGame& game);
    // Told of every signed-in player's filed result, with the awards it completed.
    using FiledHandler = std::function<void(const ResultRevision& revision, const QStringList& newAwards)>;
    void setFiledHandler(FiledHandler handler) { m_onFiled = std::move(handler); }

private:
    RatingWorld& m_ratings;
    TournamentWorld& m_tournaments;
    const PlayerProfileStore& m_profiles;
    FiledHandler m_onFiled;
};

} // namespace devservice
