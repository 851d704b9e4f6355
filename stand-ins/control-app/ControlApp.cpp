// Stand-in of the driver package's control application: it only tells that it was started,
// by setting the event "OxilAudioControlStarted", and ends.
#include <windows.h>

int main()
{
    HANDLE started = CreateEventA(nullptr, TRUE, FALSE, "OxilAudioControlStarted");
    if (started == nullptr)
        return 1;
    SetEvent(started);
    CloseHandle(started);
    return 0;
}
