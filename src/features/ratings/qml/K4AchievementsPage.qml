import QtQuick
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Ratings

// The award collection as a page of the shell ("Достижения"); a destination shows it as "Награды".
K4Page {
    id: page

    required property SessionContext session
    // Loads again each time the page is shown.
    property bool shown: true
    readonly property alias model: achievements

    title: "Достижения"
    onShownChanged: if (shown) achievements.load()

    K4Achievements {
        id: achievements
        objectName: "achievements"
        session: page.session
    }

    K4State {
        anchors.fill: parent
        visible: achievements.state !== K4Achievements.Ready
        iconName: achievements.state === K4Achievements.Failed ? "cloud_off" : "military_tech"
        title: achievements.state === K4Achievements.Failed ? "Награды временно недоступны" : "Загружаем награды"
        message: achievements.state === K4Achievements.Failed ? "Проверьте подключение и попробуйте ещё раз." : ""
        hasAction: achievements.state === K4Achievements.Failed
        onAction: achievements.load()
    }

    ArenaAwardsCollection {
        anchors.fill: parent
        visible: achievements.state === K4Achievements.Ready
        awards: achievements.awards
        filterIndex: achievements.filterIndex
        openedCount: achievements.openedCount
        openedLine: achievements.openedLine
        openedRatio: achievements.openedRatio
        onFilterChosen: index => achievements.selectFilter(index)
    }
}
