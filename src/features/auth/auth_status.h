#pragma once

#include <QObject>

namespace velmarisa {

namespace auth_status {
Q_NAMESPACE

// The one published session state of the client.
enum class AuthStatus {
    loading,      // the session is being restored or a sign-in is running
    signedOut,    // no session
    verification, // registration accepted, waiting for the e-mail code
    signedIn,     // a session exists
    expired,      // the service ended the session
    suspended,    // sign-in refused because the account is suspended
    offline,      // the session could not be verified for lack of connection or storage
};
Q_ENUM_NS(AuthStatus)
} // namespace auth_status

using auth_status::AuthStatus;

} // namespace velmarisa
