import QtQuick
import Velmarisa.Design

// The mascot at 46 x 46.
Image {
    width: 46
    height: 46
    source: "qrc:/assets/production_visuals/v4/velmarisa_orvel.png"
    sourceSize.width: 92; sourceSize.height: 92
    fillMode: Image.PreserveAspectFit
    smooth: true
    Accessible.ignored: true
}
