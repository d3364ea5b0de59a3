// kev-panel-sim: a simulated panel, or a bus of them, on a pseudo-terminal, for
// the tools' tests and for engineers without a panel at hand.

#include "base/ErrorText.h"
#include "base/UserError.h"
#include "config/Product.h"
#include "link/PortAnnouncements.h"
#include "sim/PtyServer.h"
#include "sim/SimOptions.h"

#include <csignal>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <pthread.h>

int main(int argc, char* argv[]) {
    using namespace kev::sim;
    SimOptions options;
    try {
        // The vector is built from argv + 1 through argv + argc, so it holds the arguments without
        // the program name, as ParseSimOptions expects.
        options = ParseSimOptions({argv + 1, argv + argc});
    } catch (const SimUsageError& e) {
        std::cerr << "kev-panel-sim: " << e.what() << "\n\n" << SimUsage;
        // A bad call exits with status 2 and prints the usage after the message. Any other parse
        // failure, such as an --image file that cannot be opened, exits with status 1 below.
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "kev-panel-sim: " << kev::WithFullStop(e.what()) << '\n';
        return 1;
    }
    // The version is tested before help, so a call with both flags prints only the version.
    if (options.version) {
        std::cout << "kev-panel-sim " << kev::ProgramVersion << "\n";
        return 0;
    }
    if (options.help) {
        std::cout << SimUsage;
        return 0;
    }

    // The signals are taken by sigwait below, in this thread only.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // The signals are blocked before the server is built, so any thread started after this point
    // inherits the block and the signals wait for sigwait.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::mutex logMutex;
    PtyServer::Log log;
    // The log stays empty unless verbose is set. The mutex keeps lines from callers on different
    // threads from mixing on stderr.
    if (options.verbose)
        log = [&logMutex](const std::string& line) {
            std::lock_guard lock(logMutex);
            std::cerr << line << std::endl;
        };
    // An empty bus means one panel built from state and plan. The two constructors take the wire
    // flag and the log in different orders.
    const auto server =
        options.bus.empty()
            ? std::make_unique<PtyServer>(Panel(options.state, options.plan), log, options.wire)
            : std::make_unique<PtyServer>(options.bus, options.wire, log);
    if (!server->Start()) {
        // errno is read straight after Start fails, before anything else can overwrite it.
        std::cerr << "kev-panel-sim: нет псевдотерминала: " << kev::ErrorText(errno) << '\n';
        return 1;
    }
    // The announcement is kept so it can be withdrawn at shutdown. std::endl flushes the port
    // name, so a process reading stdout gets it at once.
    const std::string announcement = kev::AnnouncePort(server->PortName());
    std::cout << server->PortName() << std::endl;

    int signal = 0;
    sigwait(&stopSignals, &signal);
    // The announcement is withdrawn before the server stops, so the port is not announced while it
    // is going away.
    kev::WithdrawAnnouncement(announcement);
    server->Stop();
    return 0;
}
