#pragma once

#include "app_export.h"

#include <chrono>

class QQuickWindow;

namespace velmarisa {

// A developer option of the host for the reliability test of practice: once the first page is up, opens
// the practice screen and plays it by itself — a random option (now and then a skip), then "Далее", and
// "Повторить" after an error — each after a random pause of up to `longestPause`. Prints "PRACTICE
// FINISHED <score>" and leaves the program when the round is over.
VELMARISA_APP_EXPORT void startPracticeAutoplay(QQuickWindow& window, std::chrono::milliseconds longestPause);

} // namespace velmarisa
