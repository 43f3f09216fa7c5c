#pragma once

#include "app_export.h"

class QQuickWindow;

namespace velmarisa {

// A developer option of the host for the benchmarks of whole games: signs in, unless a session is
// restored, with the account named by VELMARISA_AUTOPLAY_EMAIL and VELMARISA_AUTOPLAY_PASSWORD; returns
// to every game the shell finds running; answers each question with a random option after a short pause;
// looks at the result for a moment, then waits in the shell for the next game. Prints "GAME FINISHED <n>"
// after each game and leaves the program after `games` of them (0: never).
VELMARISA_APP_EXPORT void startGameAutoplay(QQuickWindow& window, int games);

} // namespace velmarisa
