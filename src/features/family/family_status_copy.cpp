/*
 * Turns machine codes into the Russian sentences shown to a parent. Both functions work alike: a
 * table built on the first call and only read afterwards, an exact and case-sensitive lookup, and
 * a general sentence when the code is not in the table. The tables are separate, so one code may
 * read differently in each: one speaks about family actions at large, the other about a refused
 * permission.
 */
#include "family_status_copy.h"

#include <QHash>

namespace velmarisa {

QString familyStatusCopy(const QString& code) {
    // Two codes share this text, since a missing birth date and an incomplete profile are cured by
    // the same step. It has to stand before the table, whose initialiser copies it.
    static const QString parentProfile =
        QStringLiteral("Сначала заполните имя, город и дату рождения в своём профиле.");
    // Keys must be unique: the hash holds one value per key, so a code listed twice would silently
    // lose one of its sentences.
    static const QHash<QString, QString> texts{
        {QStringLiteral("PARENT_ACCOUNT_REQUIRED"),
         QStringLiteral("Войдите в свой постоянный взрослый аккаунт.")},
        {QStringLiteral("PARENT_BIRTH_DATE_REQUIRED"), parentProfile},
        {QStringLiteral("PARENT_PROFILE_INCOMPLETE"), parentProfile},
        {QStringLiteral("PARENT_MUST_BE_ADULT"),
         QStringLiteral("Семейным кабинетом может управлять родитель от 18 лет.")},
        {QStringLiteral("PARENT_VERIFICATION_REQUIRED"),
         QStringLiteral(
             "Нужен действующий взрослый аккаунт с подтверждённой почтой. Проверьте свой профиль и вход.")},
        {QStringLiteral("CHILD_ALREADY_ADULT"),
         QStringLiteral(
             "Родительский доступ завершён: игрок совершеннолетний или требуется проверка даты рождения.")},
        {QStringLiteral("PARENT_SCOPE_DENIED"),
         QStringLiteral("Нет разрешения на управление этим профилем. Обратитесь в поддержку.")},
        {QStringLiteral("CHILD_PROFILE_CHANGED"),
         QStringLiteral("Анкета уже изменилась. Обновите экран перед сохранением.")},
        {QStringLiteral("IDENTIFIER_ALREADY_REGISTERED"),
         QStringLiteral(
             "Эта почта уже используется. Не создавайте дубликат; обратитесь в поддержку для привязки.")},
        {QStringLiteral("CHILD_AGE_6_TO_17_REQUIRED"),
         QStringLiteral("Для детского аккаунта нужен возраст от 6 до 17 лет включительно.")},
        {QStringLiteral("INVALID_VERIFICATION_CODE"),
         QStringLiteral("Код неверный, истёк или уже использован. Проверьте код либо запросите новый.")},
        {QStringLiteral("RATE_LIMITED"), QStringLiteral("Слишком много попыток. Попробуйте позже.")},
        {QStringLiteral("PASSWORD_POLICY"),
         QStringLiteral("Пароль: от 12 символов, строчные и заглавные буквы, цифра.")},
        {QStringLiteral("VERIFICATION_DELIVERY_UNAVAILABLE"),
         QStringLiteral("Письмо пока не удалось отправить. Анкета сохранена; повторите отправку позже.")},
        {QStringLiteral("FAMILY_APP_UPDATE_REQUIRED"),
         QStringLiteral("Обновите приложение для нового семейного кабинета.")},
    };
    // The lookup with a default leaves the table unchanged. "RATE_LIMITED" finds its own sentence,
    // while "rate_limited" or an empty code gives this general one.
    return texts.value(
        code,
        QStringLiteral("Не удалось выполнить действие. Проверьте данные и соединение, затем повторите."));
}

QString guardianRefusalText(const QString& reason) {
    // PARENT_BIRTH_DATE_REQUIRED asks here for the birth date alone, not for name and city as
    // above. A code that can reach both functions needs an entry in each table.
    static const QHash<QString, QString> texts{
        {QStringLiteral("PARENT_BIRTH_DATE_REQUIRED"),
         QStringLiteral("Сначала укажите дату рождения в своём профиле.")},
        {QStringLiteral("PARENT_MUST_BE_ADULT"),
         QStringLiteral(
             "Подтверждение доступно только совершеннолетнему родителю или законному представителю.")},
        {QStringLiteral("PARENT_VERIFICATION_REQUIRED"),
         QStringLiteral("Сначала подтвердите адрес своего аккаунта.")},
        {QStringLiteral("CHILD_BIRTH_DATE_REQUIRED"),
         QStringLiteral("Для ребёнка не указана дата рождения. Обратитесь к администратору.")},
        {QStringLiteral("CHILD_ALREADY_ADULT"),
         QStringLiteral("Игрок уже совершеннолетний. Подтверждение участия ему не требуется.")},
        {QStringLiteral("PARENT_SCOPE_DENIED"),
         QStringLiteral("У вашего аккаунта нет права управлять профилем ребёнка.")},
    };
    // Codes known only to the other table, such as RATE_LIMITED, end here, and so does an empty
    // reason.
    return texts.value(reason,
                       QStringLiteral("Сейчас подтверждение недоступно. Обратитесь к администратору."));
}

} // namespace velmarisa
