import QtQuick
import Velmarisa.Design

// The flapping mascot as screens use it: a square of `size`, announced as an image.
AuthOrvel {
    property real size: 150

    width: size
    height: size
    animationsEnabled: ArenaTheme.animationsEnabled
    Accessible.role: Accessible.Graphic
    Accessible.name: "Орвель — символ Велмарисы"
}
