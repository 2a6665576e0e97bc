// dicewall-timeserver: answers GET /scr/servertime.php with the server's UTC time and
// GET /privacy-policy/ with the privacy page, one log line per request on standard output.
#include <CLI/CLI.hpp>
#include <pthread.h>
#include <sys/resource.h>

#include <csignal>
#include <iostream>
#include <string>
#include <variant>

#include "platform/files/InputFile.h"
#include "platform/web/TimeServer.h"

namespace {

// Every connection is an open file: the server takes all the system lets it have.
void allowAllOpenFiles() {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0) return;
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
}
}  // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): an exception nothing handles ends the program through std::terminate, which names it
int main(int argc, char** argv) {
    CLI::App cli{"dicewall-timeserver: the time server of dicewall"};
    dw::web::TimeServerOptions options;
    options.port = 8080;
    std::string certificate, key, privacyFile;
    cli.add_option("--host", options.host, "address to listen on")->capture_default_str();
    cli.add_option("--port", options.port, "port to listen on (0: any free port)")
        ->capture_default_str()
        ->check(CLI::Range(0, 65535));
    cli.add_option("--cert", certificate, "TLS certificate (PEM); with --key the server answers HTTPS")
        ->check(CLI::ExistingFile);
    cli.add_option("--key", key, "TLS private key (PEM)")->check(CLI::ExistingFile);
    cli.add_option("--privacy-page", privacyFile, "HTML file served at /privacy-policy/ (default: built in)")
        ->check(CLI::ExistingFile);
    cli.add_option("--idle-timeout", options.idleSeconds, "seconds a connection may stay silent before it is closed")
        ->capture_default_str()
        ->check(CLI::Range(1, 3600));
    options.headSeconds = 3;  // a public server bounds the time a request may take to arrive
    cli.add_option("--head-timeout", options.headSeconds, "seconds a connection has for its whole request head")
        ->capture_default_str()
        ->check(CLI::Range(0.5, 3600.0));
    cli.add_option("--per-client", options.connectionsPerClient, "connections one client address may hold at once (0: no limit)")
        ->capture_default_str()
        ->check(CLI::Range(0, 1000000));
    cli.add_option("--max-connections", options.maxConnections, "connections held at once (0: as the open-file limit allows)")
        ->capture_default_str()
        ->check(CLI::Range(0, 1000000));
    cli.add_option("--threads", options.threads, "threads that answer, each watching many connections (0: one per core)")
        ->capture_default_str()
        ->check(CLI::Range(0, 1024));
    CLI11_PARSE(cli, argc, argv);

    if (certificate.empty() != key.empty()) {
        std::cerr << "dicewall-timeserver: --cert and --key go together\n";
        return 2;
    }
    options.certificate = certificate;
    options.key = key;
    if (!privacyFile.empty()) {
        auto page = dw::files::readInputFile(privacyFile);
        if (auto* problem = std::get_if<dw::files::InputProblem>(&page)) {
            std::cerr << "dicewall-timeserver: cannot read " << privacyFile << " (" << problem->message << ")\n";
            return 2;
        }
        options.privacyPage = std::get<std::string>(std::move(page));
    }
    options.log = [](const std::string& line) { std::cout << line << std::endl; };
    allowAllOpenFiles();

    // The server's threads are started with the stop signals blocked, so they reach the
    // main thread's sigwait.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    dw::web::TimeServer server(options);
    std::string error;
    if (!server.start(&error)) {
        std::cerr << "dicewall-timeserver: " << error << "\n";
        return 1;
    }
    std::cout << "dicewall-timeserver: listening on " << server.baseUrl() << std::endl;
    int received = 0;
    sigwait(&stopSignals, &received);
    server.stop();
    return 0;
}
