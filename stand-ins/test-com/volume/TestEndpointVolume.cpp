/*
 * Keeps one volume and mute state per device identifier in a process-wide hub and hands out COM
 * objects that read and change it. A setter changes the state under the hub's lock and queues a
 * snapshot. A background thread, started at the first change, takes the snapshots in order and
 * calls the callbacks registered on that state with the lock released. One mutex guards states,
 * queue, flags and counts, and one condition variable signals both new work and a finished
 * delivery. Unregistering and the test's wait block on the delivery flag, so neither returns while
 * a delivery runs on another thread.
 */
#include "TestEndpointVolume.h"

#include <endpointvolume.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

class CTestEndpointVolume;

// The reference on callback is taken at registration and given back at unregistration. Forget
// compares through as an address and does not dereference it.
struct Registration
{
    IAudioEndpointVolumeCallback* callback;
    const CTestEndpointVolume* through;
};

// Held by pointer in the hub's map and not erased, so the references in endpoint objects and the
// pointers in the queue stay valid while other devices are added. A new device starts at full
// volume and unmuted.
struct VolumeState
{
    float scalar = 1.0f;
    BOOL muted = FALSE;
    std::vector<Registration> registrations;
};

// Mute and scalar are copied when the change is made, so two quick changes arrive as two
// notifications with their own values. The callbacks are not part of the copy: they are looked up
// at delivery.
struct PendingNotification
{
    VolumeState* state;
    GUID context;
    BOOL muted;
    float scalar;
};

// Process-wide; never destroyed, since the notification thread may still run while the process ends.
struct Hub
{
    std::mutex lock;
    // Shared by the notification thread waiting for work and by callers waiting for a delivery to
    // end, hence notify_all: waking a single waiter could pick the wrong kind.
    std::condition_variable changed;
    std::map<std::wstring, std::unique_ptr<VolumeState>> states;
    std::deque<PendingNotification> queue;
    // True from the choice of the targets until the last of them has returned, the stretch in
    // which callbacks run without the lock.
    bool delivering = false;
    HANDLE thread = nullptr;
    // Lets UnregisterControlChangeNotify recognise a call made from inside OnNotify.
    DWORD threadId = 0;
    TestVolumeCounts counts = {};
};

Hub& TheHub()
{
    static Hub* hub = new Hub;
    return *hub;
}

// Runs on the stand-in's notification thread for the life of the process.
DWORD WINAPI DeliverNotifications(void*)
{
    Hub& hub = TheHub();
    // The structure ends in an array declared with one element, so room for the channels is
    // counted from that array's offset: for two channels, the offset plus 8 bytes.
    std::vector<BYTE> buffer(offsetof(AUDIO_VOLUME_NOTIFICATION_DATA, afChannelVolumes) +
                             kTestVolumeChannels * sizeof(float));
    auto* data = reinterpret_cast<AUDIO_VOLUME_NOTIFICATION_DATA*>(buffer.data());
    std::vector<IAudioEndpointVolumeCallback*> targets;
    for (;;) {
        std::unique_lock<std::mutex> held(hub.lock);
        hub.changed.wait(held, [&hub] { return !hub.queue.empty(); });
        const PendingNotification pending = hub.queue.front();
        hub.queue.pop_front();
        targets.clear();
        for (const Registration& registration : pending.state->registrations) {
            // Taken under the lock, this reference keeps the callback alive through OnNotify even
            // if it unregisters itself there and the registration's reference goes.
            registration.callback->AddRef();
            targets.push_back(registration.callback);
        }
        // Set before the lock is let go, so no thread can find the queue empty and the hub idle
        // while the chosen callbacks have still to be called.
        hub.delivering = true;
        held.unlock();

        data->guidEventContext = pending.context;
        data->bMuted = pending.muted;
        data->fMasterVolume = pending.scalar;
        data->nChannels = kTestVolumeChannels;
        for (UINT channel = 0; channel < kTestVolumeChannels; ++channel)
            data->afChannelVolumes[channel] = pending.scalar;
        // The lock is not held here, since a callback may call back into a volume object, whose
        // methods take the same non-recursive mutex.
        for (IAudioEndpointVolumeCallback* callback : targets) {
            callback->OnNotify(data);
            callback->Release();
        }

        held.lock();
        // Counted in the same locked step that ends the delivery, so a test coming back from
        // WaitTestVolumeDelivered finds these calls in the counts.
        hub.counts.notifications += static_cast<LONG>(targets.size());
        hub.delivering = false;
        hub.changed.notify_all();
    }
}

// Whether the calling thread joined a COM apartment itself; the process's implicit MTA does not
// count.
bool CallerInApartment()
{
    // A thread that has left its last apartment gets a failure here, or the implicit MTA qualifier
    // if another thread keeps an MTA alive; both answer false.
    APTTYPE type = APTTYPE_CURRENT;
    APTTYPEQUALIFIER qualifier = APTTYPEQUALIFIER_NONE;
    return SUCCEEDED(CoGetApartmentType(&type, &qualifier)) && qualifier != APTTYPEQUALIFIER_IMPLICIT_MTA;
}

// Call with the hub's lock held.
void Queue(Hub& hub, VolumeState& state, LPCGUID context)
{
    // The new thread blocks on the hub's lock until the caller lets go, and by then threadId and
    // the queue entry are in place.
    if (hub.thread == nullptr)
        hub.thread = CreateThread(nullptr, 0, &DeliverNotifications, nullptr, 0, &hub.threadId);
    hub.queue.push_back(PendingNotification{&state, context ? *context : GUID_NULL, state.muted, state.scalar});
    hub.changed.notify_all();
}

// An answer read under the hub's lock into an out-parameter.
template <class T, class Read>
HRESULT Answer(T* out, Read read)
{
    // read runs with the lock held, so it must not take the lock itself.
    if (out == nullptr)
        return E_POINTER;
    std::lock_guard<std::mutex> held(TheHub().lock);
    *out = read();
    return S_OK;
}

// Computes 20 * log10(scalar), held at the range's minimum: 0.1 gives -20 dB, while 0.0005 would
// be about -66 dB and answers -64. Zero and below answer the minimum without taking a logarithm.
float ScalarToDb(float scalar)
{
    if (scalar <= 0.0f)
        return kTestVolumeMinimumDb;
    return std::max(kTestVolumeMinimumDb, 20.0f * std::log10(scalar));
}

class CTestEndpointVolume final : public IAudioEndpointVolume
{
public:
    // Begins with one reference, which CreateTestEndpointVolume passes to its caller.
    explicit CTestEndpointVolume(VolumeState& state) : m_refs(1), m_state(state) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        if (!IsEqualIID(iid, __uuidof(IUnknown)) && !IsEqualIID(iid, __uuidof(IAudioEndpointVolume))) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        *object = static_cast<IAudioEndpointVolume*>(this);
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG refs = InterlockedDecrement(&m_refs);
        if (refs == 0) {
            // Both steps take the hub's lock, so it must not be held here. Forget has to precede
            // the delete, because it matches registrations against this address, which a later
            // object may get again.
            NoteApartment();
            Forget();
            delete this;
        }
        return static_cast<ULONG>(refs);
    }

    HRESULT STDMETHODCALLTYPE RegisterControlChangeNotify(IAudioEndpointVolumeCallback* callback) override
    {
        if (callback == nullptr)
            return E_POINTER;
        Hub& hub = TheHub();
        // Kept until the matching unregistration. Duplicates are not filtered: a callback
        // registered twice is called twice for each change.
        callback->AddRef();
        std::lock_guard<std::mutex> held(hub.lock);
        m_state.registrations.push_back(Registration{callback, this});
        ++hub.counts.registeredCallbacks;
        return S_OK;
    }

    // Once it returns the callback is called no more: a delivery under way on the notification
    // thread is waited for, unless that thread is the caller.
    HRESULT STDMETHODCALLTYPE UnregisterControlChangeNotify(IAudioEndpointVolumeCallback* callback) override
    {
        if (callback == nullptr)
            return E_POINTER;
        NoteApartment();
        Hub& hub = TheHub();
        {
            std::unique_lock<std::mutex> held(hub.lock);
            auto& registrations = m_state.registrations;
            // Matched on the callback alone, so an object can remove a registration made through
            // another object of the same device. One entry goes per call.
            const auto found = std::find_if(registrations.begin(), registrations.end(),
                                            [callback](const Registration& r) { return r.callback == callback; });
            if (found == registrations.end())
                return E_INVALIDARG;
            registrations.erase(found);
            --hub.counts.registeredCallbacks;
            // Erasing first keeps later deliveries from choosing this entry; the wait covers a
            // delivery that has chosen it already. On the notification thread the flag stays true
            // until OnNotify returns, so waiting there would never end.
            if (GetCurrentThreadId() != hub.threadId)
                hub.changed.wait(held, [&hub] { return !hub.delivering; });
        }
        // Done outside the lock, because a last release may run the callback's destructor, which
        // could call into the hub.
        callback->Release();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetChannelCount(UINT* count) override
    {
        return Answer(count, [] { return kTestVolumeChannels; });
    }

    HRESULT STDMETHODCALLTYPE SetMasterVolumeLevel(FLOAT decibels, LPCGUID context) override
    {
        // Written as a negated range test so that NaN, which fails both comparisons, is refused
        // too.
        if (!(decibels >= kTestVolumeMinimumDb && decibels <= kTestVolumeMaximumDb))
            return E_INVALIDARG;
        // The bottom of the range becomes exact silence: -64 dB stores 0, whereas -20 dB stores
        // 10^-1 = 0.1.
        return SetScalar(decibels <= kTestVolumeMinimumDb ? 0.0f : std::pow(10.0f, decibels / 20.0f), context);
    }
    HRESULT STDMETHODCALLTYPE SetMasterVolumeLevelScalar(FLOAT level, LPCGUID context) override
    {
        if (!(level >= 0.0f && level <= 1.0f))
            return E_INVALIDARG;
        return SetScalar(level, context);
    }
    HRESULT STDMETHODCALLTYPE GetMasterVolumeLevel(FLOAT* decibels) override
    {
        return Answer(decibels, [this] { return ScalarToDb(m_state.scalar); });
    }
    HRESULT STDMETHODCALLTYPE GetMasterVolumeLevelScalar(FLOAT* level) override
    {
        return Answer(level, [this] { return m_state.scalar; });
    }

    HRESULT STDMETHODCALLTYPE SetMute(WINBOOL mute, LPCGUID context) override
    {
        Hub& hub = TheHub();
        std::lock_guard<std::mutex> held(hub.lock);
        // Any non-zero value is stored as TRUE. A notification is queued even when the value stays
        // the same, as in SetScalar.
        m_state.muted = mute ? TRUE : FALSE;
        Queue(hub, m_state, context);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetMute(WINBOOL* mute) override
    {
        return Answer(mute, [this] { return m_state.muted; });
    }

    HRESULT STDMETHODCALLTYPE QueryHardwareSupport(DWORD* mask) override
    {
        return Answer(mask, [] { return kTestVolumeHardwareSupport; });
    }
    HRESULT STDMETHODCALLTYPE GetVolumeRange(FLOAT* minimum, FLOAT* maximum, FLOAT* step) override
    {
        // All three are checked before the first write, so a refused call changes none of them.
        if (minimum == nullptr || maximum == nullptr || step == nullptr)
            return E_POINTER;
        *minimum = kTestVolumeMinimumDb;
        *maximum = kTestVolumeMaximumDb;
        *step = kTestVolumeStepDb;
        return S_OK;
    }

    // Nothing the plug-in calls.
    HRESULT STDMETHODCALLTYPE SetChannelVolumeLevel(UINT, FLOAT, LPCGUID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetChannelVolumeLevelScalar(UINT, FLOAT, LPCGUID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetChannelVolumeLevel(UINT, FLOAT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetChannelVolumeLevelScalar(UINT, FLOAT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetVolumeStepInfo(UINT*, UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE VolumeStepUp(LPCGUID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE VolumeStepDown(LPCGUID) override { return E_NOTIMPL; }

private:
    HRESULT SetScalar(float level, LPCGUID context)
    {
        Hub& hub = TheHub();
        std::lock_guard<std::mutex> held(hub.lock);
        m_state.scalar = level;
        Queue(hub, m_state, context);
        return S_OK;
    }

    void NoteApartment()
    {
        if (CallerInApartment())
            return;
        Hub& hub = TheHub();
        std::lock_guard<std::mutex> held(hub.lock);
        ++hub.counts.callsOutsideApartment;
    }

    // A callback still registered through this object is dropped untouched: its owner broke the
    // rule to unregister first, and it may be gone already.
    void Forget()
    {
        Hub& hub = TheHub();
        std::lock_guard<std::mutex> held(hub.lock);
        auto& registrations = m_state.registrations;
        const auto kept = std::remove_if(registrations.begin(), registrations.end(),
                                         [this](const Registration& r) { return r.through == this; });
        // With two callbacks left behind, registeredCallbacks falls by two while
        // releasedWhileRegistered rises by one, as it counts objects.
        const LONG dropped = static_cast<LONG>(registrations.end() - kept);
        registrations.erase(kept, registrations.end());
        hub.counts.registeredCallbacks -= dropped;
        if (dropped != 0)
            ++hub.counts.releasedWhileRegistered;
        --hub.counts.liveObjects;
    }

    volatile LONG m_refs;
    VolumeState& m_state;
};

}  // namespace

HRESULT CreateTestEndpointVolume(const wchar_t* deviceId, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    if (deviceId == nullptr)
        return E_INVALIDARG;
    Hub& hub = TheHub();
    std::lock_guard<std::mutex> held(hub.lock);
    // Identifiers are compared as exact strings, case included. For a new one, operator[] makes an
    // empty entry that is filled just below.
    std::unique_ptr<VolumeState>& state = hub.states[deviceId];
    if (!state)
        state.reset(new VolumeState);
    *object = static_cast<IAudioEndpointVolume*>(new CTestEndpointVolume(*state));
    ++hub.counts.liveObjects;
    return S_OK;
}

// The copy is made under the lock, so the figures belong to one moment. counts must not be null.
void GetTestVolumeCounts(TestVolumeCounts* counts)
{
    Hub& hub = TheHub();
    std::lock_guard<std::mutex> held(hub.lock);
    *counts = hub.counts;
}

void WaitTestVolumeDelivered()
{
    Hub& hub = TheHub();
    std::unique_lock<std::mutex> held(hub.lock);
    // Must not be waited for from inside OnNotify: the delivery making that call would have to end
    // first.
    hub.changed.wait(held, [&hub] { return hub.queue.empty() && !hub.delivering; });
}
