#include "com_apartment.h"

#include <objbase.h>

namespace velmarisa::win32 {

ComApartment::ComApartment() : m_initialised(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}

ComApartment::~ComApartment() {
    // Every successful initialisation (S_FALSE too) is balanced by one uninitialisation.
    if (m_initialised)
        CoUninitialize();
}

} // namespace velmarisa::win32
