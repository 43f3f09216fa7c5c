import QtQuick
import Velmarisa.Core
import Velmarisa.Design
import Velmarisa.Shell

// A page whose screen is not built yet: its title in a state block and a way back.
K4StatePage {
    id: page

    required property Navigator navigator

    message: "Этот раздел скоро откроется."

    K4RoundIcon {
        objectName: "placeholderBack"
        x: 12
        y: 12
        iconName: "arrow_back"
        accessibleName: "Назад"
        onClicked: page.navigator.back()
    }
}
