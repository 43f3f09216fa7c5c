#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

namespace velmarisa {

// One line of the detail screen's fact card.
struct TournamentFact {
    QString icon; // a glyph name of the icon font
    QString caption;
    QString value;
    bool afterDivider = false; // the first fact below the card's divider
};

// The facts of the detail card in their order: registration window, start and questions, seats and
// organiser, then (below a divider) duration and format.
[[nodiscard]] QList<TournamentFact> tournamentFacts(const QJsonObject& tournament);

// One numbered step of the rules screen.
struct TournamentRuleStep {
    QString headline;
    QString explanation;
};

[[nodiscard]] QList<TournamentRuleStep> tournamentRuleSteps(const QJsonObject& tournament);
// The body of the first RULES material (empty text when it has none); none without such a material.
[[nodiscard]] std::optional<QString> tournamentRulesBody(const QJsonObject& tournament);

// The title, or "Турнир" when it has none.
[[nodiscard]] QString tournamentTitle(const QJsonObject& tournament);

// The record's value as text, or "—" when absent or null.
[[nodiscard]] QString textOrDash(const QJsonValue& value);

} // namespace velmarisa
