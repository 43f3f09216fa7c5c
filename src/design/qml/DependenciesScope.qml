pragma Singleton
import QtQuick
import Velmarisa

// What the root component hands down the screen tree; null until the root sets it.
QtObject {
    property AppDependencies dependencies: null
}
