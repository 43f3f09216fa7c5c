/*
 * Feeds QML warnings, exceptions that end the process and exceptions from asynchronous steps into
 * QaDiagnostics. Type names are found by rethrowing the stored exception and demangling its
 * run-time type. The events appear only once diagnostics are enabled, while the previous terminate
 * handler and the plain warning work either way.
 */
#include "qa_error_handlers.h"

#include "qa_diagnostics.h"

#include <QQmlEngine>
#include <QQmlError>
#include <QtGlobal>

#include <cxxabi.h>
#include <memory>
#include <string>
#include <typeinfo>

namespace velmarisa {

namespace {

// The ABI function allocates its result with malloc, hence std::free as the deleter. If demangling
// fails, the mangled name is returned.
std::string demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

std::terminate_handler g_previousTerminate = nullptr;

// Termination can also happen without an active exception; then no event is logged and control
// goes straight to the previous handler.
[[noreturn]] void onTerminate() {
    if (auto error = std::current_exception()) {
        QaDiagnostics::event(
            QStringLiteral("ui.platform_fatal"),
            {{QStringLiteral("exceptionType"), QString::fromUtf8(exceptionTypeName(error))}});
    }
    if (g_previousTerminate)
        g_previousTerminate();
    std::abort();
}

// Needs a non-null pointer, since rethrowing a null one is undefined; reportUnhandledAsyncError
// checks this first.
QString errorMessage(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
}

} // namespace

const char* exceptionTypeName(const std::exception_ptr& error) {
    // Keeps the returned pointer valid after the return. The next call on the same thread
    // overwrites the text, so callers copy it at once.
    thread_local std::string name;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        name = demangle(typeid(e).name());
    } catch (...) {
        // Covers thrown values that are not std::exception, such as an int. The type is available
        // only while the exception is being handled, so this must stay inside the catch block.
        const std::type_info* type = abi::__cxa_current_exception_type();
        name = type ? demangle(type->name()) : std::string("unknown");
    }
    return name.c_str();
}

QString errorTypeName(const std::exception_ptr& error) {
    const QString qualified = QString::fromUtf8(exceptionTypeName(error));
    // The index is that of the first colon, so mid starts at the second and remove deletes it:
    // "velmarisa::AuthFailure" gives ":AuthFailure", then "AuthFailure". Without "::" the start is
    // -1 + 1 = 0 and the whole name stays.
    return qualified.mid(qualified.lastIndexOf(QLatin1String("::")) + 1).remove(QLatin1Char(':'));
}

void installQaErrorHandlers(QQmlEngine* engine) {
    if (engine) {
        // The engine keeps printing its warnings itself; this only adds the event.
        QObject::connect(engine, &QQmlEngine::warnings, engine, [](const QList<QQmlError>& errors) {
            for (const QQmlError& error : errors) {
                const QString context = error.description();
                QaDiagnostics::event(
                    QStringLiteral("ui.fatal"),
                    {{QStringLiteral("exceptionType"), QStringLiteral("QQmlError")},
                     {QStringLiteral("library"),
                      error.url().isEmpty() ? QStringLiteral("qml") : error.url().toString()},
                     {QStringLiteral("context"), context.isEmpty() ? QJsonValue() : QJsonValue(context)}});
            }
        });
    }
    // Once a handler is saved, a repeated call must not install again: onTerminate would become
    // its own predecessor and call itself without end.
    if (!g_previousTerminate)
        g_previousTerminate = std::set_terminate(onTerminate);
}

void reportUnhandledAsyncError(const std::exception_ptr& error) {
    if (!error)
        return;
    QaDiagnostics::event(QStringLiteral("ui.platform_fatal"),
                         {{QStringLiteral("exceptionType"), QString::fromUtf8(exceptionTypeName(error))}});
    qWarning("Unhandled exception in an asynchronous step: %s", qPrintable(errorMessage(error)));
}

} // namespace velmarisa
