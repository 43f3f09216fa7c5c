/*
 * Turns the three JSON files of the demo data into one DemoWorld, or into an error text that says
 * what is wrong. readDemoWorld runs accounts, tournaments and questions through readFile, which
 * lends each reader function a DataReader and judges the outcome by whether the error text is
 * still empty. The readers fill one shared world, and the links between files are checked last,
 * when accounts and tournaments are both complete. The compiled-in data takes the same path once
 * per process, and its result, good or bad, is kept for later callers.
 */
#include "demo_world.h"

#include "data_reader.h"
#include "password_policy.h"

#include <QDir>

#include <algorithm>

namespace devservice {

namespace {

PlayerProfile readProfile(DataReader& data) {
    PlayerProfile profile;
    profile.firstName = data.text(QStringLiteral("firstName"));
    profile.lastName = data.text(QStringLiteral("lastName"));
    profile.city = data.optionalText(QStringLiteral("city"));
    profile.dateOfBirth = data.optionalDate(QStringLiteral("dateOfBirth"));
    profile.leagueCode = data.text(QStringLiteral("leagueCode"));
    profile.avatarKey = data.optionalText(QStringLiteral("avatarKey"));
    profile.subscription = data.flag(QStringLiteral("subscription"));
    profile.tournamentIdentityConfirmed = data.flag(QStringLiteral("tournamentIdentityConfirmed"));
    return profile;
}

DemoAccount readAccount(DataReader& data) {
    DemoAccount account;
    account.email = data.text(QStringLiteral("email"));
    // Skipped once something has failed, so the form check does not judge a value that could not
    // be read.
    if (data.ok() && !isEmailAddress(account.email))
        data.fail(QStringLiteral("email"), QStringLiteral("is not an e-mail address"));
    account.password = data.optionalText(QStringLiteral("password"));
    account.displayName = data.text(QStringLiteral("displayName"));
    account.createdAgoSeconds = data.duration(QStringLiteral("createdAgo"));
    const QString status = data.optionalText(QStringLiteral("status"));
    if (!status.isEmpty()) {
        // A name that is not known fails the entry, yet the code below still needs a value, so
        // value_or falls back to active instead of reading an empty optional. An empty status
        // skips this block and leaves the struct's default, which is active too.
        const auto named = accountStatusNamed(status);
        if (!named)
            data.fail(QStringLiteral("status"), QStringLiteral("must be active, suspended or disabled"));
        account.status = named.value_or(AccountStatus::active);
    }
    account.settings = data.optionalObject(QStringLiteral("settings"));
    // The upper bound 1 << 30 is 1073741824 seconds, about 34 years, and still fits a 32-bit int.
    // Without a value the optional stays empty, which tells such an account from one that sets its
    // own lifetime.
    if (const auto lifetime = data.optionalInteger(QStringLiteral("sessionLifetimeSeconds"), 1, 1 << 30))
        account.sessionLifetimeSeconds = *lifetime;
    // A missing list becomes an empty one, so users of the account need not tell the two apart.
    account.providers = data.optionalTexts(QStringLiteral("providers")).value_or(QStringList());
    data.child(QStringLiteral("profile"), false,
               [&account](DataReader& profile) { account.profile = readProfile(profile); });
    data.eachObject(QStringLiteral("otherDevices"), false, [&account](DataReader& device) {
        // The values are matched to the DemoDevice fields by position. The first three are all
        // strings, so swapping two of them would still compile.
        account.otherDevices.append(
            {device.text(QStringLiteral("label")), device.text(QStringLiteral("platform")),
             device.text(QStringLiteral("appVersion")), device.duration(QStringLiteral("signedInAgo")),
             device.duration(QStringLiteral("lastUsedAgo"))});
    });
    return account;
}

// Accounts come before families because each family link is looked up in the accounts read so far.
void readAccounts(DataReader& data, DemoWorld& world) {
    data.eachObject(QStringLiteral("accounts"), true, [&world](DataReader& entry) {
        const DemoAccount account = readAccount(entry);
        // Only earlier entries are compared, so of two accounts with the same address the second
        // one gets the error. It is still appended, but a failed file yields no world at all.
        for (const DemoAccount& earlier : world.accounts) {
            if (earlier.email == account.email)
                entry.fail(QStringLiteral("email"), QStringLiteral("is the address of an earlier account"));
        }
        world.accounts.append(account);
    });
    data.eachObject(QStringLiteral("families"), false, [&world](DataReader& entry) {
        DemoFamilyLink link{entry.text(QStringLiteral("guardian")), entry.text(QStringLiteral("child")),
                            entry.flag(QStringLiteral("participationAllowed")),
                            entry.flag(QStringLiteral("publicPhotoAllowed"))};
        // Both ends of the link are checked in turn, so that the error lands on the key that is
        // wrong, and on each of them if both are.
        for (const QString& key : {QStringLiteral("guardian"), QStringLiteral("child")}) {
            const QString& email = key == QLatin1String("guardian") ? link.guardianEmail : link.childEmail;
            if (std::none_of(world.accounts.cbegin(), world.accounts.cend(),
                             [&email](const DemoAccount& account) { return account.email == email; }))
                entry.fail(key, QStringLiteral("is not the address of an account"));
        }
        world.families.append(link);
    });
    world.googleIdentity = data.text(QStringLiteral("googleIdentity"));
    world.parentalConsentRequired = data.texts(QStringLiteral("parentalConsentRequired"));
}

// Splits one entry in two: what the tournament is goes into shape, what depends on the moment of
// seeding or on other data stays beside it. With startsIn at 3600 seconds and
// registrationOpensBefore at 1800, registration opens 1800 seconds after seeding.
DemoTournament readTournament(DataReader& data) {
    DemoTournament seed;
    // A reference into seed, so whatever is written to shape is returned with it.
    Tournament& shape = seed.shape;
    shape.title = data.text(QStringLiteral("title"));
    shape.gameMode = data.optionalText(QStringLiteral("gameModeLabel"));
    shape.format = data.optionalText(QStringLiteral("format"));
    // Kept as an optional, unlike the players below, so a missing list stays distinct from an
    // empty one.
    shape.allowedLeagueCodes = data.optionalTexts(QStringLiteral("allowedLeagueCodes"));
    shape.questionCount = data.optionalInteger(QStringLiteral("questionCount"), 1, 1000);
    shape.capacity = data.optionalInteger(QStringLiteral("capacity"), 1, 1'000'000);
    seed.botCount = data.integer(QStringLiteral("bots"), 0, 10'000);
    seed.startsInSeconds = data.duration(QStringLiteral("startsIn"));
    // At most 1440 minutes, one full day.
    shape.durationMinutes = data.integer(QStringLiteral("durationMinutes"), 1, 24 * 60);
    seed.registrationLeadSeconds = data.duration(QStringLiteral("registrationOpensBefore"));
    shape.trophyKey = data.text(QStringLiteral("trophyKey"));
    shape.organizer = data.optionalText(QStringLiteral("organizer"));
    shape.description = data.optionalText(QStringLiteral("description"));
    shape.answerSeconds = data.optionalInteger(QStringLiteral("answerSeconds"), 1, 600);
    shape.questionDurationSeconds = data.optionalInteger(QStringLiteral("questionDurationSeconds"), 1, 600);
    shape.cancelled = data.flag(QStringLiteral("cancelled"));
    shape.spectatorsAllowed = data.flag(QStringLiteral("spectatorsAllowed"));
    // The data names the exception and the struct the rule, hence the negation: unrated true gives
    // rated false. withoutRules further down works the same way.
    shape.rated = !data.flag(QStringLiteral("unrated"));
    shape.subscriptionRequired = data.flag(QStringLiteral("subscriptionRequired"));
    shape.identityConfirmationRequired = data.flag(QStringLiteral("identityConfirmationRequired"));
    shape.minimumAppVersion = data.optionalText(QStringLiteral("minimumAppVersion"));
    seed.authorEmail = data.optionalText(QStringLiteral("author"));
    seed.playerEmails = data.optionalTexts(QStringLiteral("players")).value_or(QStringList());
    seed.withRules = !data.flag(QStringLiteral("withoutRules"));
    return seed;
}

void readTournaments(DataReader& data, DemoTournaments& tournaments) {
    data.eachObject(QStringLiteral("tournaments"), true,
                    [&tournaments](DataReader& entry) { tournaments.seeded.append(readTournament(entry)); });
    data.child(QStringLiteral("schedule"), true, [&tournaments](DataReader& schedule) {
        tournaments.scheduleOrganizer = schedule.text(QStringLiteral("organizer"));
        tournaments.scheduleDescription = schedule.text(QStringLiteral("description"));
        schedule.eachObject(QStringLiteral("series"), true, [&tournaments](DataReader& series) {
            tournaments.schedule.append({series.text(QStringLiteral("title")),
                                         series.optionalText(QStringLiteral("gameModeLabel")),
                                         series.text(QStringLiteral("format"))});
        });
    });
    // The series take turns, so the schedule needs at least one. The ok() test keeps this message
    // from following an earlier failure that left the list empty.
    if (data.ok() && tournaments.schedule.isEmpty())
        data.fail(QStringLiteral("schedule"), QStringLiteral("must name at least one series"));
    data.child(QStringLiteral("rules"), true, [&tournaments](DataReader& rules) {
        RulesWording& wording = tournaments.rules;
        wording.opening = rules.text(QStringLiteral("opening"));
        // All three placeholders must be present: an opening with %1 and %3 but no %2 is refused,
        // since the question count would have no place to go.
        if (rules.ok() &&
            !(wording.opening.contains(QLatin1String("%1")) &&
              wording.opening.contains(QLatin1String("%2")) && wording.opening.contains(QLatin1String("%3"))))
            rules.fail(QStringLiteral("opening"),
                       QStringLiteral("must hold %1 (title), %2 (questions) and %3 (seconds)"));
        wording.unknownQuestionCount = rules.text(QStringLiteral("unknownQuestionCount"));
        rules.eachObject(QStringLiteral("modes"), true, [&wording](DataReader& mode) {
            wording.modes.append({mode.text(QStringLiteral("prefix")), mode.text(QStringLiteral("text"))});
        });
        wording.otherModes = rules.text(QStringLiteral("otherModes"));
        wording.closing = rules.text(QStringLiteral("closing"));
    });
    tournaments.botNames = data.texts(QStringLiteral("botNames"));
    tournaments.avatarKeys = data.texts(QStringLiteral("avatarKeys"));
    // Bots draw on both lists, so one empty list is enough to fail. The message is filed under
    // botNames and its text goes on to name avatarKeys.
    if (data.ok() && (tournaments.botNames.isEmpty() || tournaments.avatarKeys.isEmpty()))
        data.fail(QStringLiteral("botNames"), QStringLiteral("and avatarKeys must not be empty"));
}

DemoQuestion readQuestion(DataReader& data) {
    // Built on the first call and shared by later ones. Being static, it can be used in the media
    // lambda below without a capture.
    static const QStringList kinds{QStringLiteral("IMAGE"), QStringLiteral("AUDIO"), QStringLiteral("VIDEO"),
                                   QStringLiteral("TABLE")};
    DemoQuestion question;
    question.topic = data.text(QStringLiteral("topic"));
    question.text = data.text(QStringLiteral("text"));
    question.options = data.texts(QStringLiteral("options"));
    // The game engine names options "a" to "f".
    if (data.ok() && (question.options.size() < 2 || question.options.size() > 6))
        data.fail(QStringLiteral("options"), QStringLiteral("must hold 2 to 6 answers"));
    const QString answer = data.text(QStringLiteral("answer"));
    // The data gives the right answer as text and the question keeps its index: with options 3, 4,
    // 5 and answer 4, correct becomes 1. indexOf yields the first match, or -1 when there is none.
    question.correct = int(question.options.indexOf(answer));
    // Catches the -1, which must not reach a reader that uses correct as an index into options.
    if (data.ok() && question.correct < 0)
        data.fail(QStringLiteral("answer"), QStringLiteral("must be one of the options"));
    question.value = data.integer(QStringLiteral("value"), 1, 100);
    data.eachObject(QStringLiteral("media"), false, [&question](DataReader& media) {
        const QString kind = media.text(QStringLiteral("kind"));
        if (media.ok() && !kinds.contains(kind))
            media.fail(QStringLiteral("kind"), QStringLiteral("must be IMAGE, AUDIO, VIDEO or TABLE"));
        // The kind was read above because it had to be checked; the file name is read here, in the
        // field order of the media entry.
        question.media.append({kind, media.text(QStringLiteral("fileName"))});
    });
    return question;
}

void readQuestions(DataReader& data, DemoWorld& world) {
    data.eachObject(QStringLiteral("questions"), true,
                    [&world](DataReader& entry) { world.questions.append(readQuestion(entry)); });
    // An empty array is well-formed JSON, so it has to be refused separately.
    if (data.ok() && world.questions.isEmpty())
        data.fail(QStringLiteral("questions"), QStringLiteral("must not be empty"));
}

// Reads one file of `folder` with `read`; the error starts with the file's name.
bool readFile(const QString& folder, const QString& name, QString& error,
              const std::function<void(DataReader&)>& read) {
    // When the file cannot be loaded, the function returns before the name is put in front, and
    // the error stays as readJsonFile left it.
    const std::optional<QJsonObject> top = readJsonFile(QDir(folder).filePath(name), error);
    if (!top)
        return false;
    DataReader data(*top, {}, error);
    read(data);
    data.finish();
    // The text is both the message and the verdict: a non-empty one gets the file name in front
    // and makes the function return false.
    if (!error.isEmpty())
        error = name + QStringLiteral(": ") + error;
    return error.isEmpty();
}

// The tournaments name their author and players by the e-mail of a demo account.
QString unknownAccountIn(const DemoWorld& world) {
    const auto known = [&world](const QString& email) {
        return std::any_of(world.accounts.begin(), world.accounts.end(),
                           [&email](const DemoAccount& account) { return account.email == email; });
    };
    // Counts by index because the message gives the position, starting at zero: the second
    // tournament is reported as tournaments[1].
    for (qsizetype i = 0; i < world.tournaments.seeded.size(); ++i) {
        const DemoTournament& seed = world.tournaments.seeded[i];
        // A copy, so adding the author leaves the players of the world untouched.
        QStringList named = seed.playerEmails;
        // An empty author means none; looked up like the others, it would be reported as an
        // unknown account.
        if (!seed.authorEmail.isEmpty())
            named.append(seed.authorEmail);
        for (const QString& email : named) {
            // The index is filled in before the e-mail, so a percent sign in the address cannot be
            // taken for a placeholder of the message.
            if (!known(email))
                return QStringLiteral(
                           "tournaments.json: tournaments[%1] names %2, which is not in accounts.json")
                    .arg(i)
                    .arg(email);
        }
    }
    // An empty string means that every name was found.
    return {};
}

} // namespace

// The || chain stops at the first file that fails, so the error speaks of that file and the later
// ones are not read.
std::optional<DemoWorld> readDemoWorld(const QString& folder, QString& error) {
    DemoWorld world;
    if (!readFile(folder, QStringLiteral("accounts.json"), error,
                  [&world](DataReader& data) { readAccounts(data, world); }) ||
        !readFile(folder, QStringLiteral("tournaments.json"), error,
                  [&world](DataReader& data) { readTournaments(data, world.tournaments); }) ||
        !readFile(folder, QStringLiteral("questions.json"), error,
                  [&world](DataReader& data) { readQuestions(data, world); }))
        return std::nullopt;
    // Runs only after all three files have been read without error, so this assignment overwrites
    // no earlier message.
    error = unknownAccountIn(world);
    if (!error.isEmpty())
        return std::nullopt;
    return world;
}

const DemoWorld* builtInDemoWorld(QString* error) {
    static QString problem;
    // Must stay below problem, because its initialisation writes the error there. Both are set up
    // once, so a failure is remembered as well: later calls get null and the same text without
    // reading the files again.
    static const std::optional<DemoWorld> world = readDemoWorld(kBuiltInDemoData, problem);
    if (error)
        *error = problem;
    // Points into the static object, so the pointer stays valid after the call and is the same
    // each time.
    return world ? &*world : nullptr;
}

// qFatal does not return, so the dereference at the end is reached only with a world in hand.
const DemoWorld& demoWorld() {
    QString error;
    const DemoWorld* world = builtInDemoWorld(&error);
    if (!world)
        qFatal("The demo data is broken: %s", qPrintable(error));
    return *world;
}

// Refers to the list inside the cached world, and so stops the process on broken data just as
// demoWorld() does.
const QList<DemoQuestion>& demoQuestions() {
    return demoWorld().questions;
}

} // namespace devservice
