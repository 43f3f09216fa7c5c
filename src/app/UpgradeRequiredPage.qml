import QtQuick
import Velmarisa
import Velmarisa.Design

// The first page when this version is older than the service accepts.
K4StatePage {
    id: page

    required property VelmarisaAppState appState

    objectName: "upgradeRequiredPage"
    iconName: "system_update"
    title: "Требуется обновление"
    message: "Минимальная поддерживаемая версия: " + page.appState.minimumSupportedVersion
}
