import QtQuick
import Velmarisa

// The first page once the client version is accepted: the sign-in flow, and the product shell when signed in.
Item {
    id: gate

    required property AuthController controller
    required property var navigator

    ProductV4App {
        anchors.fill: parent
        controller: gate.controller
    }
}
