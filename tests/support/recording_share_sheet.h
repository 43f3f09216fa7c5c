#pragma once

#include "platform/share_sheet.h"

#include <QStringList>

// A share sheet that keeps what it was handed and answers as the platform it stands for would.
class RecordingShareSheet final : public velmarisa::ShareSheet {
public:
    explicit RecordingShareSheet(Outcome outcome = Outcome::copied) : m_outcome(outcome) {}
    Outcome share(const QString& text) override {
        shared.append(text);
        return m_outcome;
    }
    QStringList shared;

private:
    Outcome m_outcome;
};
