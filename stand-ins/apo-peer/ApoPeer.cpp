// apo-peer: the system effect as the channel's peer, for tests and for trying the plug-in by hand.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "PeerChannel.h"
#include "PeerInstall.h"
#include "PeerMeters.h"

namespace {

// Goes to standard output when asked for with --help, and to standard error after a bad command
// line.
const char kUsage[] =
    "usage: apo-peer [options]\n"
    "The system effect's stand-in: the server of the shared-memory channel. It answers every\n"
    "message within the time limit and writes one line per message (types 1, 3 and 5) to\n"
    "standard output or a log file. It can also publish level meters as the effect does.\n"
    "\n"
    "  --channel NAME     channel name (default VAOXAPO; an endpoint's channel is NAME;N)\n"
    "  --log FILE         write the message lines to FILE (created anew) instead of standard output\n"
    "  --quiet            write no message lines\n"
    "  --times            begin each message line with \"t=MS \", the tick count (GetTickCount) at\n"
    "                     which the message arrived\n"
    "  --silent           hold the channel but never answer\n"
    "  --delay MS         answer each message MS milliseconds late\n"
    "  --stop-event NAME  end when the event NAME is set (the event is created when missing)\n"
    "  --endpoint-key KEY read the key KEY below HKEY_LOCAL_MACHINE at start and after each\n"
    "                     message, and write what it holds after the message lines\n"
    "  --ping-pong NAME   also answer every set of event NAME_Ping by setting NAME_Pong\n"
    "                     (auto-reset events; the floor that benchmarks compare with)\n"
    "  --meters RATE:VALUES\n"
    "                     publish meters: open (or create) the meter block Global\\Meter_OxilAudioGFX\n"
    "                     and write VALUES, comma-separated floats, into slots 0, 1, ... (at most\n"
    "                     17; the other slots are left alone), once before serving the channel and\n"
    "                     then RATE times a second (0: only once)\n"
    "  --meters RATE:ramp every slot rises from 0.0 to 1.0 in steps of 0.05, one step per write,\n"
    "                     then starts over at 0.0\n"
    "  --install          do what the effect's installation does and end: register its factory\n"
    "                     preset set as the default set (seven output modes, four sound modes\n"
    "                     each), which makes every mode key with its values and type\n"
    "  --help             this text\n"
    "\n"
    "It ends cleanly, leaving the channel, on Ctrl+C or when the stop event is set.\n"
    "Status lines go to standard error: \"ready\" once it serves the channel.\n";

// The defaults stand for a run without arguments: an answering peer on the default channel, with
// message lines on standard output and no delay. An empty string means that the option was not
// given.
struct Options
{
    std::string channel = "VAOXAPO";
    std::string logPath;
    bool quiet = false;
    bool times = false;
    bool silent = false;
    DWORD delayMs = 0;
    std::string stopEvent;
    std::string pingPong;
    std::string endpointKey;
    bool meters = false;
    MeterPattern meterPattern;
    bool install = false;
};

// Takes whole decimal numbers from 0 to 600000 and leaves the value untouched on failure. "250"
// gives 250; an empty text fails because nothing was parsed, and "10ms" because parsing stops at
// the m. The sign is checked separately, since strtoul accepts a minus and wraps the result.
bool ParseMilliseconds(const char* text, DWORD& value)
{
    char* end = nullptr;
    const unsigned long parsed = std::strtoul(text, &end, 10);
    if (end == text || *end != '\0' || text[0] == '-' || parsed > 600000)
        return false;
    value = static_cast<DWORD>(parsed);
    return true;
}

// Answers false with a message on standard error for anything it does not understand.
bool ParseOptions(int argc, char** argv, Options& options, bool& help)
{
    help = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // An option that needs a value but stands last matches no branch that takes one and so
        // ends in the error at the bottom.
        const bool hasValue = i + 1 < argc;
        // Parsing goes on after a help request, so an unknown option later in the line still makes
        // the call fail.
        if (option == "--help" || option == "-h" || option == "/?") {
            help = true;
        } else if (option == "--quiet") {
            options.quiet = true;
        } else if (option == "--times") {
            options.times = true;
        } else if (option == "--install") {
            options.install = true;
        } else if (option == "--silent") {
            // An empty channel name is refused here and reported by the last branch.
            options.silent = true;
        } else if (hasValue && option == "--channel" && argv[i + 1][0] != '\0') {
            options.channel = argv[++i];
        } else if (hasValue && option == "--log") {
            options.logPath = argv[++i];
        } else if (hasValue && option == "--stop-event") {
            options.stopEvent = argv[++i];
        } else if (hasValue && option == "--endpoint-key") {
            options.endpointKey = argv[++i];
        } else if (hasValue && option == "--ping-pong") {
            options.pingPong = argv[++i];
        } else if (hasValue && option == "--meters") {
            if (!ParseMeterPattern(argv[++i], options.meterPattern)) {
                std::fprintf(stderr, "apo-peer: --meters needs RATE:VALUES or RATE:ramp, not \"%s\"\n", argv[i]);
                return false;
            }
            options.meters = true;
        } else if (hasValue && option == "--delay") {
            if (!ParseMilliseconds(argv[++i], options.delayMs)) {
                std::fprintf(stderr, "apo-peer: --delay needs milliseconds from 0 to 600000, not \"%s\"\n", argv[i]);
                return false;
            }
        } else {
            std::fprintf(stderr, "apo-peer: unknown option or missing value: %s\n", option.c_str());
            return false;
        }
    }
    return true;
}

// Global because a console control handler receives no context argument. The handle belongs to
// main.
HANDLE g_stop = nullptr;

// The system calls this on a thread of its own, so it only sets the event and leaves the cleanup
// to main. Returning TRUE keeps the default handler from ending the process on Ctrl+C.
BOOL WINAPI OnConsoleControl(DWORD)
{
    SetEvent(g_stop);
    return TRUE;
}

// Shared with the ping-pong thread by address. The stop handle is borrowed while the other two are
// owned, so the structure must outlive the thread; main waits for the thread before the structure
// goes out of scope.
struct PingPong
{
    HANDLE stop;
    UniqueHandle ping;
    UniqueHandle pong;
};

// Runs on its own thread until the peer stops.
DWORD WINAPI PingPongProc(void* argument)
{
    auto* events = static_cast<PingPong*>(argument);
    // Stop comes first because the wait reports the lowest signalled index: when both events are
    // set, the thread ends instead of answering once more. A failed wait ends the loop too.
    const HANDLE waits[2] = {events->stop, events->ping.get()};
    while (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1)
        SetEvent(events->pong.get());
    return 0;
}

}  // namespace

// Exit codes: 0 for a normal end, help or a finished installation, 1 when something could not be
// set up, 2 for a bad command line.
int main(int argc, char** argv)
{
    Options options;
    bool help = false;
    if (!ParseOptions(argc, argv, options, help)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // Installation ends the program before a log, an event or the channel is opened, so the other
    // options have no effect with it.
    if (options.install) {
        if (!InstallEffectKeys()) {
            std::fprintf(stderr, "apo-peer: cannot register the factory preset set\n");
            return 1;
        }
        std::fprintf(stderr, "apo-peer: factory preset set registered\n");
        return 0;
    }

    // Quiet wins over a log path: the pointer stays null and the file is not even created.
    std::FILE* log = options.quiet ? nullptr : stdout;
    std::FILE* logFile = nullptr;
    if (!options.quiet && !options.logPath.empty()) {
        logFile = std::fopen(options.logPath.c_str(), "w");
        if (logFile == nullptr) {
            std::fprintf(stderr, "apo-peer: cannot write the log file %s\n", options.logPath.c_str());
            return 1;
        }
        log = logFile;
    }

    // Manual reset, so that once set it stays set for both waiters, main and the ping-pong thread.
    UniqueHandle stop(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    UniqueHandle requestedStop;
    // Opens the event if the name already exists, which lets another process create it first and
    // set it later.
    if (!options.stopEvent.empty())
        requestedStop.reset(CreateEventA(nullptr, TRUE, FALSE, options.stopEvent.c_str()));
    if (!stop || (!options.stopEvent.empty() && !requestedStop)) {
        std::fprintf(stderr, "apo-peer: cannot create the stop event\n");
        return 1;
    }
    // Must be in place before the handler is registered, because Ctrl+C can arrive right after
    // that.
    g_stop = stop.get();
    SetConsoleCtrlHandler(&OnConsoleControl, TRUE);

    int exitCode = 0;
    {
        // The inner scope destroys the channel, which writes to the log from its receive thread,
        // before the log file is closed below.
        CPeerChannel channel(log, options.delayMs, options.endpointKey);
        channel.SetTimes(options.times);
        PingPong pingPong{stop.get(), UniqueHandle(), UniqueHandle()};
        UniqueHandle pingPongThread;
        CPeerMeters meters;
        // The first values stand in the block before the channel's presence says the peer is up.
        if (options.meters && !meters.Start(options.meterPattern)) {
            std::fprintf(stderr, "apo-peer: cannot publish meters in Global\\Meter_OxilAudioGFX\n");
            exitCode = 1;
        } else if (!channel.Start(options.channel.c_str(), !options.silent)) {
            std::fprintf(stderr, "apo-peer: cannot serve the channel %s\n", options.channel.c_str());
            exitCode = 1;
        } else if (!options.pingPong.empty()) {
            // Both events reset themselves, so one set of the ping releases the thread once and
            // gets one pong.
            pingPong.ping.reset(CreateEventA(nullptr, FALSE, FALSE, (options.pingPong + "_Ping").c_str()));
            pingPong.pong.reset(CreateEventA(nullptr, FALSE, FALSE, (options.pingPong + "_Pong").c_str()));
            if (pingPong.ping && pingPong.pong)
                pingPongThread.reset(CreateThread(nullptr, 0, &PingPongProc, &pingPong, 0, nullptr));
            // Covers a missing event as well as a failed thread, since the thread is created only
            // when both events exist.
            if (!pingPongThread) {
                std::fprintf(stderr, "apo-peer: cannot answer the ping-pong events %s\n", options.pingPong.c_str());
                exitCode = 1;
            }
        }
        // "ready" is written only after every requested part has started, so whoever reads it can
        // begin at once.
        if (exitCode == 0) {
            std::fprintf(stderr, "apo-peer: serving channel %s%s%s\nready\n", options.channel.c_str(),
                         options.silent ? " (silent)" : "", options.meters ? ", publishing meters" : "");
            std::fflush(stderr);
            // Without a named stop event the second handle is null, and the count of 1 keeps it
            // out of the wait.
            const HANDLE waits[2] = {stop.get(), requestedStop.get()};
            WaitForMultipleObjects(requestedStop ? 2 : 1, waits, FALSE, INFINITE);
        }
        // The wait may have ended through the named event, or been skipped after a failure. The
        // ping-pong thread watches only this event, so it must be set before waiting for that
        // thread.
        SetEvent(stop.get());
        if (pingPongThread)
            WaitForSingleObject(pingPongThread.get(), INFINITE);
        meters.Stop();
        channel.Close();
    }
    // Removed while the stop handle is still open, so the handler cannot set a closed one.
    SetConsoleCtrlHandler(&OnConsoleControl, FALSE);
    if (logFile != nullptr)
        std::fclose(logFile);
    return exitCode;
}
