// The design and area modules are static libraries linked into this one; importing their QML plugins here
// registers them, once, for every program that loads the Velmarisa module.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Velmarisa_DesignPlugin)
