#pragma once

#include "diagnostics/qa_diagnostics.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

// Collects every diagnostics line while it lives and restores the previous sink afterwards.
class DiagnosticsCapture {
public:
    DiagnosticsCapture() {
        m_previous = velmarisa::QaDiagnostics::setSink([this](const QString& line) { m_lines.append(line); });
    }
    ~DiagnosticsCapture() { velmarisa::QaDiagnostics::setSink(std::move(m_previous)); }
    DiagnosticsCapture(const DiagnosticsCapture&) = delete;
    DiagnosticsCapture& operator=(const DiagnosticsCapture&) = delete;

    [[nodiscard]] const QStringList& lines() const { return m_lines; }
    void clear() { m_lines.clear(); }

    // The decoded events with this name, in the order they were written.
    [[nodiscard]] QList<QJsonObject> events(const QString& name) const {
        QList<QJsonObject> found;
        for (const QString& line : m_lines) {
            const QJsonObject event = QJsonDocument::fromJson(line.toUtf8()).object();
            if (event.value(QLatin1String("event")).toString() == name)
                found.append(event);
        }
        return found;
    }

private:
    QStringList m_lines;
    velmarisa::QaDiagnostics::Sink m_previous;
};
