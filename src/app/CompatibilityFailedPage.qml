import QtQuick
import Velmarisa
import Velmarisa.Design

// The first page when the service could not say whether this version may be used.
K4StatePage {
    id: page

    required property VelmarisaAppState appState

    objectName: "compatibilityFailedPage"
    iconName: "cloud_off"
    title: "Не удалось проверить версию"
    message: "Подключитесь к сети и повторите проверку."
    hasAction: true
    onAction: page.appState.checkCompatibility()
}
