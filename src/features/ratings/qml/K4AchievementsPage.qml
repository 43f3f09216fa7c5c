import QtQuick
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Ratings

// The award collection as a page of the shell ("Достижения").
K4Page {
    id: page

    required property SessionContext session
    // Loads again each time the page is shown.
    property bool shown: true
    readonly property alias model: content.model

    title: "Достижения"
    onShownChanged: if (shown) content.model.load()

    K4AchievementsContent {
        id: content
        anchors.fill: parent
        session: page.session
    }
}
