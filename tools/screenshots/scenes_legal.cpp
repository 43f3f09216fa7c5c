// The legal documents with their confirmations in every card state, a document's page, the withdrawal
// question, and the tournament identity for the player, confirmed, and for a child.
#include "scene.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace velmarisa::screenshots {
namespace {

// Used with two methods: GET reads the documents, POST sends a confirmation.
const QString kLegalPath = QStringLiteral("/v1/player/legal-confirmations");
// The player's own identity; a child's is read from the same path with "/children/" and the
// child's id appended.
const QString kIdentityPath = QStringLiteral("/v1/player/legal-confirmations/tournament-identity");
constexpr int kAnswers = 20;

// Text that does not parse yields an empty object here, not an error, so a broken literal reaches
// the client as a 200 with no fields.
devservice::Reply jsonReply(const char* json) {
    return devservice::Reply::json(200, QJsonDocument::fromJson(json).object());
}

// An accepted policy, a consent being confirmed, terms whose confirmation waits for an answer, rules not
// published yet, and a publication consent given for an earlier revision.
void legalDocuments(devservice::DevService& service) {
    // Each card state comes from a few fields: RULES is unpublished and has no content, and
    // DISSEMINATION is unaccepted but has a previousGrant for rev-d3 while the current revision is
    // rev-d4. PRIVACY alone carries a title. The \n inside the raw string are JSON escapes; a real
    // line break within a JSON string would make the whole text invalid and the answer empty.
    service.respondNext("GET", kLegalPath, jsonReply(R"({"enabled":true,"documents":[
        {"code":"PRIVACY","title":"Политика конфиденциальности","version":"3","revisionId":"rev-p3",
         "digest":"dig-p3","published":true,"accepted":true,
         "content":"1. Общие положения\n\nМы обрабатываем только те данные, которые нужны для турниров: имя, город и дату рождения. Данные не передаются рекламодателям.\n\n2. Хранение\n\nДанные хранятся, пока действует аккаунт. Удалить аккаунт можно в разделе «Безопасность».\n\n3. Права игрока\n\nВы можете узнать, какие данные хранятся, исправить их и отозвать согласие в любой момент."},
        {"code":"PROCESSING","version":"2","revisionId":"rev-c2","digest":"dig-c2","published":true,
         "accepted":false,"content":"Согласие на обработку персональных данных."},
        {"code":"TERMS","version":"5","revisionId":"rev-t5","digest":"dig-t5","published":true,
         "accepted":false,"content":"Пользовательское соглашение."},
        {"code":"RULES","version":"1","revisionId":"rev-r1","digest":"dig-r1","published":false,
         "accepted":false},
        {"code":"DISSEMINATION","version":"4","revisionId":"rev-d4","digest":"dig-d4","published":true,
         "accepted":false,"previousGrant":{"revisionId":"rev-d3","digest":"dig-d3"},
         "content":"Публикация данных в рейтингах."}
    ]})"),
                        kAnswers);
    // The terms' confirmation is refused without a known reason: the card offers to repeat it.
    service.failNext("POST", kLegalPath, 503, QStringLiteral("SERVICE_UNAVAILABLE"));
}

// Null until the legal page exists, so call openLegal() before using the result.
QObject* legalModel(QQuickWindow& window) {
    return window.findChild<QObject*>(QStringLiteral("legalConfirmations"));
}

void openLegal(VelmarisaAppState& state, QQuickWindow& window) {
    openRoute(window, state, QStringLiteral("legal"), {});
    // The null check has to come first, as the early tries may run before the page has created its
    // model.
    waitFor([&] { return legalModel(window) && legalModel(window)->property("state").toInt() == 2; });
}

// Reads a document: its page opens and closes.
void readDocument(VelmarisaAppState& state, QQuickWindow& window, const QString& code) {
    // The call goes by name, and the argument type has to match the model's method exactly or
    // nothing is called.
    QMetaObject::invokeMethod(legalModel(window), "openDocument", Q_ARG(QString, code));
    // The document's page has to be on the stack before back() is called, otherwise back() could
    // leave the list itself. The second pause lets the list return before the next step.
    spin(400);
    state.navigator()->back();
    spin(400);
}

// The list in every state: one consent opened and ticked, the terms' confirmation without an answer.
void arrangeLegalCards(VelmarisaAppState& state, QQuickWindow& window) {
    openLegal(state, window);
    // This pointer is used across two visits to document pages, so the model has to outlive them;
    // it stays valid because the list remains beneath.
    QObject* model = legalModel(window);
    readDocument(state, window, QStringLiteral("PROCESSING"));
    // PROCESSING stops at the tick and is never saved, which leaves its card with a confirmation
    // ready to be sent.
    QMetaObject::invokeMethod(model, "setTicked", Q_ARG(QString, QStringLiteral("PROCESSING")),
                              Q_ARG(bool, true));
    readDocument(state, window, QStringLiteral("TERMS"));
    QMetaObject::invokeMethod(model, "setTicked", Q_ARG(QString, QStringLiteral("TERMS")), Q_ARG(bool, true));
    // The save runs into the 503 queued by legalDocuments() for the next POST. Saving another
    // document before this one would use that failure up.
    QMetaObject::invokeMethod(model, "save", Q_ARG(QString, QStringLiteral("TERMS")));
    // This relies on save() raising busy before it returns; if it were raised later, the wait
    // would end at once and the refusal could be missing from the picture.
    waitFor([&] { return !model->property("busy").toBool(); });
}

// One body serves the player and the child; the path decides whose identity it is, and the flag
// whether it is already confirmed.
void identityAnswer(devservice::DevService& service, const QString& path, bool confirmed) {
    // The literal stops right after "confirmed": and the flag closes the object, so true gives
    // `"confirmed":true}`. A field added after it would have to go before that point.
    const QByteArray body = QByteArray(R"({"enabled":true,"parentRequired":false,"legacyReminder":false,
        "snapshot":{"displayName":"Анна Петрова","city":"Казань","identityDigest":"id-1"},
        "text":"Имя, фамилия и город будут видны участникам и зрителям турниров, в таблицах и итогах. Дату рождения и контакты никто не увидит.",
        "policyDigest":"pol-1","confirmed":)") +
                            (confirmed ? "true}" : "false}");
    service.respondNext("GET", path, devservice::Reply::json(200, QJsonDocument::fromJson(body).object()),
                        kAnswers);
}

// Empty arguments open the player's own identity, a childId opens that child's. The steps that
// follow may look the model up without a check only because this waits for it.
void openIdentity(VelmarisaAppState& state, QQuickWindow& window, const QVariantMap& arguments) {
    openRoute(window, state, QStringLiteral("tournamentIdentity"), arguments);
    waitFor([&] {
        QObject* model = window.findChild<QObject*>(QStringLiteral("tournamentIdentity"));
        return model && model->property("state").toInt() == 2;
    });
}

QList<Scene> scenes() {
    const QSize wide(1366, 900);
    const QSize narrow(420, 900);
    QList<Scene> list;
    // Each pass adds six scenes, twelve in all, and the suffix keeps their names apart. The list
    // scene replaces the height by width: 420 is below 600 and gives 420 by 2000, while 1366 gives
    // 1366 by 1400.
    for (const auto& [suffix, size] :
         {std::pair{QString(), wide}, std::pair{QStringLiteral("-narrow"), narrow}}) {
        // Tall enough for every card.
        list.append({"legal" + suffix,
                     QSize(size.width(), size.width() < 600 ? 2000 : 1400),
                     {},
                     legalDocuments,
                     signInFormShown,
                     arrangeLegalCards});
        list.append({"legal-document" + suffix,
                     size,
                     {},
                     legalDocuments,
                     signInFormShown,
                     [](VelmarisaAppState& s, QQuickWindow& w) {
                         openLegal(s, w);
                         // Unlike readDocument(), this leaves the page open, since the page is the
                         // picture.
                         QMetaObject::invokeMethod(legalModel(w), "openDocument",
                                                   Q_ARG(QString, QStringLiteral("PRIVACY")));
                     }});
        list.append({"legal-withdraw" + suffix,
                     size,
                     {},
                     legalDocuments,
                     signInFormShown,
                     [](VelmarisaAppState& s, QQuickWindow& w) {
                         openLegal(s, w);
                         QObject* dialog = w.findChild<QObject*>(QStringLiteral("legalWithdrawal"));
                         // The argument is wrapped in a QVariant because functions written in QML
                         // take untyped parameters that way; a plain QString would not match.
                         // PRIVACY is the one accepted document in the script, so it is the one
                         // there is something to withdraw from.
                         QMetaObject::invokeMethod(dialog, "ask", Q_ARG(QVariant, QStringLiteral("PRIVACY")));
                     }});
        list.append({"identity" + suffix,
                     size,
                     {},
                     [](devservice::DevService& service) { identityAnswer(service, kIdentityPath, false); },
                     signInFormShown,
                     [](VelmarisaAppState& s, QQuickWindow& w) {
                         openIdentity(s, w, {});
                         QObject* model = w.findChild<QObject*>(QStringLiteral("tournamentIdentity"));
                         // The tick is set after the load has finished, and this model's setTicked
                         // takes no document code, unlike that of the legal list.
                         QMetaObject::invokeMethod(model, "setTicked", Q_ARG(bool, true));
                     }});
        list.append({"identity-confirmed" + suffix,
                     size,
                     {},
                     [](devservice::DevService& service) { identityAnswer(service, kIdentityPath, true); },
                     signInFormShown,
                     [](VelmarisaAppState& s, QQuickWindow& w) { openIdentity(s, w, {}); }});
        list.append({"identity-child" + suffix,
                     size,
                     {},
                     [](devservice::DevService& service) {
                         // The "kid-1" in this path and the childId passed to the route below must
                         // be the same, or the page would ask for a path that has no scripted
                         // answer.
                         identityAnswer(service, kIdentityPath + QStringLiteral("/children/kid-1"), false);
                     },
                     signInFormShown,
                     [](VelmarisaAppState& s, QQuickWindow& w) {
                         openIdentity(s, w, {{QStringLiteral("childId"), QStringLiteral("kid-1")}});
                     }});
    }
    return list;
}

// The scenes() and registered of the other scene files do not clash with these, because each file
// keeps its own in an unnamed namespace.
const bool registered = registerScenes(scenes);

} // namespace
} // namespace velmarisa::screenshots
