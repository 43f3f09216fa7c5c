import QtQuick
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Profile

// "Правила и конфиденциальность": the player's own legal documents and confirmations.
K4DetailScaffold {
    id: page
    objectName: "legalPage"

    required property SessionContext session
    required property Navigator navigator
    readonly property alias model: confirmations

    contentWidth: 760
    header: K4TitleBar {
        title: "Правила и конфиденциальность"
        onBack: page.navigator.back()
    }

    LegalConfirmations {
        id: confirmations
        objectName: "legalConfirmations"
        session: page.session
        navigator: page.navigator
    }

    LegalConfirmationsScreen {
        anchors.fill: parent
        model: confirmations
    }
}
