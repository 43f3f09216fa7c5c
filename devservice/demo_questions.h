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
    QStringList options; // keys are "a", "b", "c", ... in this order
    int correct = 0;     // index into options
    int value = 1;       // points for a correct answer before the speed bonus
    QList<DemoMedia> media;
};

// The question pack of the demo games, in the order they are asked (data/questions.json).
[[nodiscard]] const QList<DemoQuestion>& demoQuestions();

} // namespace devservice
