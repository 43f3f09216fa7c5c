// Desktops other than Windows: the toolkit's window needs nothing more.
#include "native_host.h"

namespace velmarisa {

struct NativeHost::Platform {};

NativeHost::NativeHost() = default;
NativeHost::~NativeHost() = default;

void NativeHost::adoptWindow(QQuickWindow&) {}

} // namespace velmarisa
