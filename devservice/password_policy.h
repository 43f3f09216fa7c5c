#pragma once

#include <QString>

namespace devservice {

// At least 12 characters with a lower-case letter, an upper-case letter and a digit; Cyrillic letters count.
[[nodiscard]] bool meetsPasswordPolicy(const QString& password);

// A plausible e-mail address without surrounding blanks.
[[nodiscard]] bool isEmailAddress(const QString& text);

} // namespace devservice
