/*
 * Supplies the texts of the legal documents and makes their revisions. At start each built-in
 * wording becomes a document with a single revision 1.0, whose id depends only on the code and the
 * version. Later revisions are built from the document as it stands and returned to the caller,
 * who appends them. Each revision has a digest of exactly the text it holds.
 */
#include "legal_documents.h"

#include "stable_ids.h"

#include <QCryptographicHash>
#include <QUuid>

namespace devservice {

namespace {

struct FirstWording {
    const char* code;
    const char* title;
    const char* content;
};

// The order here is the order of the resulting list. Editing a text changes its digest but not the
// id of revision 1.0, so an acceptance that holds the old digest no longer matches.
const FirstWording kDocuments[] = {
    {"PRIVACY", "Политика конфиденциальности",
     "Политика конфиденциальности сервиса «Велмариса»\n\n"
     "1. Мы собираем только те сведения, без которых нельзя провести турнир: адрес электронной почты, имя, "
     "фамилию, город, дату рождения и ответы в играх.\n\n"
     "2. Сведения хранятся на серверах в России и не передаются третьим лицам, кроме случаев, прямо "
     "предусмотренных законом.\n\n"
     "3. Вы можете узнать, какие сведения о вас хранятся, исправить их в профиле или запросить удаление "
     "аккаунта в разделе «Поддержка».\n\n"
     "4. О существенных изменениях политики мы сообщаем в приложении до того, как они вступят в силу."},
    {"PROCESSING", "Согласие на обработку персональных данных",
     "Согласие на обработку персональных данных\n\n"
     "Я даю согласие сервису «Велмариса» на обработку моих персональных данных: имени, фамилии, города, даты "
     "рождения, адреса электронной почты и сведений об участии в турнирах.\n\n"
     "Цель обработки — регистрация, проведение турниров, подсчёт результатов и рейтинга, связь со мной по "
     "вопросам участия.\n\n"
     "Согласие действует до его отзыва. Отозвать его можно в разделе «Документы и согласия»; после отзыва "
     "участие в новых турнирах может быть недоступно."},
    {"TERMS", "Пользовательское соглашение",
     "Пользовательское соглашение\n\n"
     "1. Соглашение регулирует пользование приложением и сайтом «Велмариса».\n\n"
     "2. Пользователь отвечает за сохранность своего пароля и не передаёт доступ к аккаунту другим лицам.\n\n"
     "3. Запрещено использовать подсказки, программы автоматических ответов и несколько аккаунтов в одном "
     "турнире.\n\n"
     "4. Сервис может приостановить аккаунт при нарушении соглашения и сообщает причину по электронной "
     "почте."},
    {"RULES", "Правила игр",
     "Правила игр\n\n"
     "1. На каждый вопрос отводится время, указанное в карточке турнира. Ответ, отправленный после окончания "
     "времени, не засчитывается.\n\n"
     "2. За верный ответ начисляются баллы, за скорость — небольшой бонус. При равенстве баллов игроки делят "
     "место.\n\n"
     "3. Итоги турнира публикуются после проверки; спорные вопросы рассматривает судейская коллегия в "
     "течение "
     "трёх дней.\n\n"
     "4. Уважайте соперников: оскорбления в именах и подписях запрещены."},
    {"DISSEMINATION", "Разрешение на публикацию данных",
     "Разрешение на публикацию данных в рейтингах и итогах\n\n"
     "Я разрешаю публиковать мои имя, фамилию, город, место и баллы в таблицах рейтинга, итогах турниров и "
     "новостях сервиса «Велмариса».\n\n"
     "Разрешение можно отозвать в любой момент; после отзыва в новых таблицах вместо имени будет показан "
     "псевдоним, а уже опубликованные итоги останутся без изменений."},
};

} // namespace

// Hashes the UTF-8 bytes, not QString's own UTF-16, so others can reproduce the digest from the
// text as sent. The result is 64 characters long, and empty text gives a valid digest too.
QString sha256Hex(const QString& text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QList<LegalDocument> demoLegalDocuments(const QDateTime& publishedAt) {
    QList<LegalDocument> documents;
    for (const FirstWording& wording : kDocuments) {
        const QString code = QString::fromLatin1(wording.code);
        // The literals hold Cyrillic, so they must be read as UTF-8; Latin-1 is enough for the
        // codes, which are plain ASCII.
        const QString content = QString::fromUtf8(wording.content);
        const QString version = QStringLiteral("1.0");
        // The first wordings keep their ids from start to start, so a demo can be resumed.
        const QString revisionId = stableUuid(QStringLiteral("legal/") + code + u'/' + version);
        // Each document starts with one revision, so LegalDocument::current() always has a last
        // element to return.
        documents.append({code,
                          QString::fromUtf8(wording.title),
                          {{revisionId, version, content, sha256Hex(content), publishedAt}}});
    }
    return documents;
}

LegalRevision nextRevision(const LegalDocument& document, const QString& content,
                           const QDateTime& publishedAt) {
    // The count of existing revisions is the next minor number, because numbering starts at 1.0:
    // one revision gives "1.1", two give "1.2". It must therefore be called before the new
    // revision is appended.
    const QString version = QStringLiteral("1.%1").arg(document.revisions.size());
    // The reused text is the first wording, not the latest, so edition lines do not pile up: 1.2
    // carries its own line and not that of 1.1. Since the line contains the version, two editions
    // of the same day still differ in text and digest.
    const QString text = content.isEmpty()
                             ? document.revisions.constFirst().content + QStringLiteral("\n\nРедакция ") +
                                   version + QStringLiteral(" от ") +
                                   publishedAt.date().toString(QStringLiteral("dd.MM.yyyy")) + u'.'
                             : content;
    // The id is random, unlike that of a first wording, so it differs after a restart. The digest
    // is taken from the final text with the edition line, not from the content argument.
    return {QUuid::createUuid().toString(QUuid::WithoutBraces), version, text, sha256Hex(text), publishedAt};
}

} // namespace devservice
