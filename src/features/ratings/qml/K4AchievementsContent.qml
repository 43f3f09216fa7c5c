import QtQuick
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Ratings

// The award collection with its loading and failure states: the shell's section and the awards page show it.
Item {
    id: content

    required property SessionContext session
    readonly property alias model: achievements

    K4Achievements {
        id: achievements
        objectName: "achievements"
        session: content.session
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
