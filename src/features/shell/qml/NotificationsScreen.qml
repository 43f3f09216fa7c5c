import QtQuick
import Velmarisa.Core
import Velmarisa.Notifications
import Velmarisa.Shell

// The inbox as the shell opens it: its notifications lead to the shell's screens.
NotificationInboxPage {
    id: screen

    destinations: NotificationDestinationRouter {
        session: screen.session
        navigator: screen.navigator
    }
}
