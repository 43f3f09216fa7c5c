/*
 * Turns a finished game into one result per seat and files it with the ratings. The first pass
 * over the seats registers players and builds the standings; the second needs that full table,
 * because every result carries a copy of it, and adds the rating change and a review of each
 * question. An empty account id marks a bot, which gets an id derived from its name. Guests appear
 * in the standings but nothing is filed for them.
 */
#include "result_recorder.h"

#include "guest_book.h"
#include "rating_seed.h"

#include <QCryptographicHash>

#include <cmath>

namespace devservice {

namespace {
const QStringList kOptionKeys{"a", "b", "c", "d", "e", "f"};
}

int ratingDeltaFor(int place, int playerCount) {
    if (playerCount <= 1)
        return 30;
    // Linear from +30 for first place to -15 for last. With 4 players the places give 30, 15, 0
    // and -15; with 3, second place gives 7.5, which lround takes to 8. The early return avoids
    // dividing by zero.
    return int(std::lround(30.0 - 45.0 * (place - 1) / (playerCount - 1)));
}

QString botAccountId(const QString& displayName) {
    return QStringLiteral("bot-") +
           QString::fromLatin1(
               QCryptographicHash::hash(displayName.toUtf8(), QCryptographicHash::Sha1).toHex().left(10));
}

QString gameModeKeyOf(const QString& gameModeLabel) {
    QString key = gameModeLabel.trimmed().toLower().replace(u'_', u'-');
    // "Team_Battle" becomes "team-battle"; an empty label and "individual" both become "classic".
    return key.isEmpty() || key == QLatin1String("individual") ? QStringLiteral("classic") : key;
}

void ResultRecorder::record(const FinishedGame& game) {
    const Tournament* tournament = m_tournaments.byId(game.tournamentId);
    if (!tournament)
        return;
    QList<StandingRow> standings;
    for (const FinishedSeat& seat : game.seats) {
        const QString accountId = seat.accountId.isEmpty() ? botAccountId(seat.displayName) : seat.accountId;
        // Bots are written again at each game, while an account is added only if the ratings don't
        // know it yet, so an existing entry is not overwritten from here.
        if (!isGuestAccountId(accountId) && (seat.accountId.isEmpty() || !m_ratings.player(accountId))) {
            const PlayerProfile profile = m_profiles.profileOf(accountId);
            m_ratings.setPlayer({accountId, seat.displayName,
                                 seat.accountId.isEmpty() ? rivalCityFor(accountId) : profile.city,
                                 seat.accountId.isEmpty() ? seat.avatarKey : profile.avatarKey});
        }
        standings.append({seat.place, accountId, seat.displayName, seat.score});
    }
    const int count = int(game.seats.size());
    for (qsizetype i = 0; i < game.seats.size(); ++i) {
        const FinishedSeat& seat = game.seats[i];
        ResultRevision revision;
        // standings was filled in seat order, so index i refers to the same player in both lists.
        revision.accountId = standings[i].accountId;
        revision.tournamentId = tournament->id;
        revision.tournamentTitle = tournament->title;
        revision.finishedAt = game.finishedAt;
        revision.seasonId = m_ratings.calendar().quarterOf(game.finishedAt);
        revision.gameModeKey = gameModeKeyOf(tournament->gameMode);
        if (!seat.accountId.isEmpty())
            revision.leagueCode = m_profiles.profileOf(seat.accountId).leagueCode;
        revision.place = seat.place;
        revision.score = seat.score;
        revision.applied = tournament->rated;
        if (tournament->rated)
            revision.ratingDelta = ratingDeltaFor(seat.place, count);
        revision.standings = standings;
        for (qsizetype q = 0; q < game.questions.size(); ++q) {
            const DemoQuestion& question = game.questions[q];
            // value() gives an empty string past the end of the list, so a seat with fewer answers
            // than questions gets NO_ANSWER for the rest.
            const QString chosen = seat.answerKeys.value(q);
            const ExactScore earned = seat.earned.value(q);
            AnswerReview answer;
            answer.questionNumber = int(q + 1);
            answer.questionText = question.text;
            answer.correctKey = kOptionKeys.value(question.correct);
            answer.correctText = question.options.value(question.correct);
            answer.earned = earned;
            if (chosen.isEmpty()) {
                answer.outcome = QStringLiteral("NO_ANSWER");
            } else {
                answer.selectedKey = chosen;
                // The key's position is the option's index: "c" gives 2. A key not in the list
                // gives -1, for which value() returns an empty text.
                answer.selectedText = question.options.value(int(kOptionKeys.indexOf(chosen)));
                answer.outcome =
                    chosen == answer.correctKey ? QStringLiteral("CORRECT") : QStringLiteral("INCORRECT");
            }
            revision.review.append(answer);
        }
        // A guest's history and rating are not kept.
        if (isGuestAccountId(seat.accountId))
            continue;
        const bool human = !seat.accountId.isEmpty();
        // Must be read before record(), so that the difference afterwards holds just the awards
        // this result brought.
        const QStringList awardsBefore = human ? m_ratings.earned(seat.accountId).keys() : QStringList();
        const ResultRevision& filed = m_ratings.record(std::move(revision));
        if (human && m_onFiled) {
            QStringList newAwards = m_ratings.earned(seat.accountId).keys();
            newAwards.removeIf([&](const QString& code) { return awardsBefore.contains(code); });
            m_onFiled(filed, newAwards);
        }
    }
}

} // namespace devservice
