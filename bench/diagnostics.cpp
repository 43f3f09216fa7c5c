// What a diagnostics call costs while the log is off: against the same loop building the same fields.
#include "diagnostics/qa_diagnostics.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace velmarisa;

namespace {
volatile qint64 g_sink = 0;

// The timer surrounds the whole loop and the time is divided by `calls`, so reading the clock adds
// almost nothing to a call. The fifth of nine sorted rounds is returned, which ignores a few
// disturbed ones.
template <typename Body> double nanosecondsPerCall(int calls, Body body) {
    std::vector<double> samples;
    for (int round = 0; round < 9; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < calls; ++i)
            body(i);
        samples.push_back(double(timer.nsecsElapsed()) / calls);
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}
} // namespace

int main() {
    // Must come before the timed loops, since their events are measured under this configuration.
    QaDiagnostics::configure(AppConfig(QUrl("https://api.example.org"),
                                       QUrl("wss://api.example.org/v1/realtime"),
                                       AppEnvironment::production));
    constexpr int calls = 2'000'000;
    // Built once outside the loops; the fields then share these strings instead of allocating
    // their text anew.
    const QString method = QStringLiteral("GET");
    const QString route = QStringLiteral("/v1/player/tournaments");

    const double bare = nanosecondsPerCall(calls, [&](int i) {
        const DiagnosticFields fields{{QStringLiteral("method"), method}, {QStringLiteral("route"), route}};
        g_sink = g_sink + fields.size() + i;
    });
    // Same body as the bare loop plus the event call, so the difference is the call itself: 100 ns
    // bare and 102 ns here would mean 2 ns and a ratio of 1.02.
    const double disabled = nanosecondsPerCall(calls, [&](int i) {
        const DiagnosticFields fields{{QStringLiteral("method"), method}, {QStringLiteral("route"), route}};
        QaDiagnostics::event(QStringLiteral("rest.request"), fields);
        g_sink = g_sink + fields.size() + i;
    });
    const double noFields = nanosecondsPerCall(calls, [&](int i) {
        QaDiagnostics::event(QStringLiteral("auth.login_start"));
        g_sink = g_sink + i;
    });
    std::printf(
        "disabled event: %.2f ns per call with fields (bare loop building them: %.2f ns, ratio %.3f); "
        "%.2f ns without fields\n",
        disabled, bare, disabled / bare, noFields);
    return 0;
}
