#pragma once

#include <QString>

#include <exception>

class QQmlEngine;

namespace velmarisa {

// Routes errors of the QML engine to ui.fatal and escaped exceptions to ui.platform_fatal; each is then
// reported as it was before. Called once at start-up for the application's engine.
void installQaErrorHandlers(QQmlEngine* engine);

// An exception that escaped an asynchronous step nobody awaited: logged as ui.platform_fatal and then
// reported on the standard warning channel.
void reportUnhandledAsyncError(const std::exception_ptr& error);

// The demangled type name of an exception, for the "exceptionType" field.
[[nodiscard]] const char* exceptionTypeName(const std::exception_ptr& error);
// The class name of an error without its namespace (e.g. "AuthFailure"), for the "errorType" fields.
[[nodiscard]] QString errorTypeName(const std::exception_ptr& error);

} // namespace velmarisa
