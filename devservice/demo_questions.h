#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace devservice {

struct DemoMedia {
    QString kind; // IMAGE, AUDIO, VIDEO, TABLE
    QString fileName;
};

struct DemoQuestion {
    QString topic;
    QString text;
    QStringList options; // keys are "a", "b", "c", "d" in this order
    int correct = 0;     // index into options
    int value = 1;       // points for a correct answer before the speed bonus
    QList<DemoMedia> media;
};

// The question pack of the demo games, in the order they are asked.
inline const QList<DemoQuestion>& demoQuestions() {
    static const QList<DemoQuestion> questions{
        {"География", "Какая река самая длинная в Европе?", {"Дунай", "Волга", "Днепр", "Урал"}, 1, 1, {}},
        {"Литература",
         "Кто написал роман «Мастер и Маргарита»?",
         {"Михаил Булгаков", "Борис Пастернак", "Иван Бунин", "Андрей Платонов"},
         0,
         2,
         {}},
        {"Искусство",
         "Чья картина изображена на иллюстрации?",
         {"Илья Репин", "Иван Айвазовский", "Исаак Левитан", "Василий Суриков"},
         1,
         2,
         {{"IMAGE", "devyatyi-val.png"}}},
        {"Наука",
         "Какой химический элемент обозначается символом Fe?",
         {"Фтор", "Фосфор", "Железо", "Франций"},
         2,
         1,
         {}},
        {"Музыка",
         "Какой композитор написал балет «Лебединое озеро»?",
         {"Римский-Корсаков", "Чайковский", "Мусоргский", "Прокофьев"},
         1,
         2,
         {{"AUDIO", "fragment.mp3"}}},
        {"История", "В каком году основан Санкт-Петербург?", {"1689", "1703", "1712", "1721"}, 1, 3, {}},
        {"Космос",
         "Как назывался корабль, на котором Гагарин облетел Землю?",
         {"«Восход»", "«Союз»", "«Восток»", "«Мир»"},
         2,
         2,
         {{"IMAGE", "vostok.png"}, {"TABLE", "polet.csv"}}},
        {"Спорт",
         "Сколько игроков одной команды находится на поле в хоккее с шайбой?",
         {"5", "6", "7", "11"},
         1,
         1,
         {}},
    };
    return questions;
}

} // namespace devservice
