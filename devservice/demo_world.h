#pragma once

#include "account_store.h"
#include "demo_questions.h"
#include "demo_tournaments.h"
#include "player_profiles.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace devservice {

// A session of a demo account on another device, whose tokens nobody holds.
struct DemoDevice {
    QString label;
    QString platform;
    QString appVersion;
    qint64 signedInAgoSeconds = 0;
    qint64 lastUsedAgoSeconds = 0;
};

struct DemoAccount {
    QString email;
    QString password; // empty: none (provider sign-in only)
    QString displayName;
    qint64 createdAgoSeconds = 0;
    AccountStatus status = AccountStatus::active;
    QJsonObject settings; // over the defaults of a new account
    std::optional<qint64> sessionLifetimeSeconds;
    QStringList providers;
    std::optional<PlayerProfile> profile;
    QList<DemoDevice> otherDevices;
};

// A guardian looking after a child, with the guardian's own permissions.
struct DemoFamilyLink {
    QString guardianEmail;
    QString childEmail;
    bool participationAllowed = false;
    bool publicPhotoAllowed = false;
};

// The demo world as the data files under data/ describe it.
struct DemoWorld {
    QList<DemoAccount> accounts;
    QString googleIdentity;
    QStringList parentalConsentRequired;
    QList<DemoFamilyLink> families;
    DemoTournaments tournaments;
    QList<DemoQuestion> questions;
};

// Reads and checks accounts.json, tournaments.json and questions.json in `folder`; none, with `error`
// naming the file and the entry at fault, when one of them is broken.
[[nodiscard]] std::optional<DemoWorld> readDemoWorld(const QString& folder, QString& error);

// Where the data files are compiled in.
inline const QString kBuiltInDemoData = QStringLiteral(":/devservice/data");

// The compiled-in demo world, read on first use; null with `error` set when a data file is broken.
[[nodiscard]] const DemoWorld* builtInDemoWorld(QString* error = nullptr);
// The same for callers that cannot go on without it: a broken data file stops the process with its error.
[[nodiscard]] const DemoWorld& demoWorld();

} // namespace devservice
