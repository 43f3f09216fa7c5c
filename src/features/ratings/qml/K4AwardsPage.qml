import QtQuick
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Ratings

// "Награды": the award collection opened above the shell, e.g. from a notification.
K4DetailScaffold {
    id: page
    objectName: "awardsPage"

    required property SessionContext session
    required property Navigator navigator
    readonly property alias model: content.model

    contentWidth: 920
    header: K4TitleBar {
        title: "Награды"
        onBack: page.navigator.back()
    }

    K4AchievementsContent {
        id: content
        anchors.fill: parent
        session: page.session
    }
}
