#pragma once

namespace velmarisa::win32 {

// COM for the calling thread as a single-threaded apartment (what the shell's dialogs and the share sheet
// expect of the UI thread), for the life of this object.
class ComApartment {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool m_initialised = false;
};

} // namespace velmarisa::win32
