// The share sheet through DataTransferManager's interop for desktop windows. MinGW ships the interop
// interface but not the WinRT types of Windows.ApplicationModel.DataTransfer: the few members used here
// are declared in their ABI order.
#include "system_share_sheet.h"

#include <eventtoken.h>
#include <inspectable.h>
#include <roapi.h>
#include <shobjidl.h>
#include <winstring.h>

#include <atomic>

namespace velmarisa::win32 {

namespace {

// QueryInterface and its relatives compare these ids bit for bit; one wrong digit makes the call
// fail with an error instead of returning an interface.
constexpr GUID kDataTransferManagerId{
    0xa5caee9b, 0x8708, 0x49d1, {0x8d, 0x36, 0x67, 0xd2, 0x5a, 0x8d, 0xa0, 0x0c}};
constexpr GUID kDataTransferManagerInteropId{
    0x3a3dcd6c, 0x3eab, 0x43dc, {0xbc, 0xde, 0x45, 0x67, 0x1c, 0xe8, 0x00, 0xc8}};
constexpr GUID kDataRequestedEventArgsId{
    0xcb8ba807, 0x6ac5, 0x43c9, {0x8a, 0xc5, 0x9b, 0xa2, 0x32, 0x16, 0x31, 0x82}};
// TypedEventHandler<DataTransferManager, DataRequestedEventArgs>: the id derived from its signature.
constexpr GUID kDataRequestedHandlerId{
    0xec6f9cc8, 0x46d0, 0x5e0e, {0xb4, 0xd2, 0x7d, 0x77, 0x73, 0xae, 0x37, 0xa0}};

// Calls go through table slots counted from the top, so the order of declaration matters:
// get_Title is not called here but holds the slot before put_Title.
struct IDataPackagePropertySet : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE get_Title(HSTRING* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Title(HSTRING value) = 0;
};

// SetText sits in the eleventh slot after IInspectable's members. Removing or reordering one of
// the ten before it would send the call to another method with the wrong arguments.
struct IDataPackage : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE GetView(IInspectable** value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Properties(IDataPackagePropertySet** value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_RequestedOperation(int* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_RequestedOperation(int value) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_OperationCompleted(IUnknown* handler,
                                                             EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_OperationCompleted(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_Destroyed(IUnknown* handler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_Destroyed(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetData(HSTRING formatId, IInspectable* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetDataProvider(HSTRING formatId, IUnknown* delayRenderer) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetText(HSTRING value) = 0;
};

struct IDataRequest : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE get_Data(IDataPackage** value) = 0;
};

struct IDataRequestedEventArgs : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE get_Request(IDataRequest** value) = 0;
};

struct IDataTransferManager : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE add_DataRequested(IUnknown* handler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_DataRequested(EventRegistrationToken token) = 0;
};

// Owns one reference to a COM object.
template <typename T> class Ref {
public:
    Ref() = default;
    ~Ref() { reset(); }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    T* operator->() const { return m_object; }
    T* get() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    // Lets go of the held object and offers the empty pointer to a call that returns an object
    // with one reference already counted for the caller.
    T** put() {
        reset();
        return &m_object;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }
    void reset() {
        if (m_object)
            m_object->Release();
        m_object = nullptr;
    }
    // Takes over the caller's reference without an AddRef; the caller must not release it
    // afterwards.
    void adopt(T* object) {
        reset();
        m_object = object;
    }
    // Gives the reference away without releasing it. Together with adopt this moves an object from
    // one Ref to another, since copying is ruled out.
    T* detach() {
        T* object = m_object;
        m_object = nullptr;
        return object;
    }

private:
    T* m_object = nullptr;
};

// An HSTRING that this code made and deletes.
class String {
public:
    // The length is given in UTF-16 units without the terminator. An empty text yields a null
    // HSTRING, which WinRT takes as the empty string and which may be deleted like any other.
    explicit String(const std::wstring& text) {
        WindowsCreateString(text.c_str(), UINT32(text.size()), &m_value);
    }
    ~String() { WindowsDeleteString(m_value); }
    String(const String&) = delete;
    String& operator=(const String&) = delete;
    [[nodiscard]] HSTRING get() const { return m_value; }

private:
    HSTRING m_value = nullptr;
};

// Fills the sheet's data package when the system asks for it.
class DataRequestedHandler final : public IUnknown {
public:
    // Keeps copies, because Invoke may run after the share call has returned and the caller's
    // strings are gone.
    void setContent(const std::wstring& title, const std::wstring& text) {
        m_title = title;
        m_text = text;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        // Answering to IAgileObject tells COM that the handler may be called from any apartment
        // directly, without a proxy.
        if (id == IID_IUnknown || id == IID_IAgileObject || id == kDataRequestedHandlerId) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The decision rests on the value the decrement returned. Reading m_references again could
        // see another thread's change, and the object would be deleted twice or not at all.
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

    // The delegate's Invoke(sender, args), right after IUnknown's members.
    virtual HRESULT STDMETHODCALLTYPE Invoke(IInspectable*, IInspectable* args) {
        // Each step runs only if the one before succeeded, so no empty pointer is followed, and
        // the first failure is the result the system gets. The Refs release whatever was obtained
        // on each way out.
        Ref<IDataRequestedEventArgs> requested;
        Ref<IDataRequest> request;
        Ref<IDataPackage> package;
        Ref<IDataPackagePropertySet> properties;
        HRESULT result = args->QueryInterface(kDataRequestedEventArgsId, requested.putVoid());
        if (SUCCEEDED(result))
            result = requested->get_Request(request.put());
        if (SUCCEEDED(result))
            result = request->get_Data(package.put());
        if (SUCCEEDED(result))
            result = package->get_Properties(properties.put());
        // The sheet refuses a package without a title.
        if (SUCCEEDED(result))
            result = properties->put_Title(String(m_title).get());
        if (SUCCEEDED(result))
            result = package->SetText(String(m_text).get());
        return result;
    }

private:
    // Starts at 1 for the creator's own reference, which registerFor puts into a Ref with adopt;
    // an AddRef there would keep the handler alive for good.
    std::atomic<ULONG> m_references{1};
    std::wstring m_title;
    std::wstring m_text;
};

// The handler stays registered with the window's manager; each share changes what it hands over.
struct Registration {
    // A null window together with an empty manager means that nothing is registered. An earlier
    // handler may still be held then, until the next success replaces it.
    HWND window = nullptr;
    Ref<IDataTransferManager> manager;
    Ref<DataRequestedHandler> handler;
    EventRegistrationToken token{};
};

Registration& registration() {
    static Registration current;
    return current;
}

// Asking again for the same window costs nothing. For another window the old registration is taken
// down first, and the new one is stored after both system calls have succeeded.
bool registerFor(HWND window, IDataTransferManagerInterop& interop) {
    Registration& current = registration();
    if (current.window == window && current.manager)
        return true;
    // The token is what the old manager knows the handler by, so this has to come before the token
    // is overwritten.
    if (current.manager)
        current.manager->remove_DataRequested(current.token);
    // Cleared before the new attempt, so that a failure below leaves no registration at all and
    // the next share starts afresh.
    current.manager.reset();
    current.window = nullptr;

    Ref<IDataTransferManager> manager;
    if (FAILED(interop.GetForWindow(window, kDataTransferManagerId, manager.putVoid())))
        return false;
    Ref<DataRequestedHandler> handler;
    handler.adopt(new DataRequestedHandler);
    EventRegistrationToken token{};
    // A successful registration takes its own reference to the handler. After a failure the local
    // Ref holds the last one and deletes it on return.
    if (FAILED(manager->add_DataRequested(handler.get(), &token)))
        return false;
    current.window = window;
    current.token = token;
    current.manager.adopt(manager.detach());
    current.handler.adopt(handler.detach());
    return true;
}

} // namespace

bool showSystemShareSheet(HWND window, const std::wstring& title, const std::wstring& text) {
    if (!IsWindow(window))
        return false;
    Ref<IDataTransferManagerInterop> interop;
    const String className(L"Windows.ApplicationModel.DataTransfer.DataTransferManager");
    if (FAILED(RoGetActivationFactory(className.get(), kDataTransferManagerInteropId, interop.putVoid())))
        return false;
    if (!registerFor(window, *interop.get()))
        return false;
    // The handler exists from here on, as registerFor succeeded. Its content has to be set before
    // the sheet opens, because the sheet's request for data makes Invoke read it.
    registration().handler->setContent(title, text);
    // Success means that the sheet was asked to open, not that the user sent the text anywhere.
    return SUCCEEDED(interop->ShowShareUIForWindow(window));
}

} // namespace velmarisa::win32
