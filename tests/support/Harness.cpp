#include "support/Harness.h"

#include "support/ReturningPlayer.h"

namespace dw::test {

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(Options options) : options_(std::move(options)) {
    app::GameOptions gameOptions;
    gameOptions.dataDir = options_.dataDir;
    gameOptions.seed = options_.seed;
    gameOptions.language = options_.language;
    gameOptions.browser = options_.browser;
    gameOptions.audio = options_.audio;
    gameOptions.preferences = options_.preferences;
    gameOptions.report = &out_;
    gameOptions.privacySite = options_.privacySite;
    gameOptions.adverts = options_.adverts;
    gameOptions.advertService = options_.advertService;
    gameOptions.reminderPopper = &reminders;
    gameOptions.gameServices = options_.gameServices;
    gameOptions.wallClock = [this] { return wallSeconds; };
    gameOptions.timeEndpoint = options_.timeEndpoint;
    gameOptions.strict = true;
    app::makeDeterministic(gameOptions);
    game_ = std::make_unique<app::Game>(gameOptions);
    console_ = std::make_unique<app::Console>(*game_, out_);
    if (!options_.firstRun) makeReturningPlayer(*game_);
    game_->start();
    if (options_.startInMainScene) enterMainScene();
}

Harness::~Harness() { expectNoStrictFaults(); }

void Harness::frames(int count) {
    console_->runFrames(count);
    expectNoStrictFaults();
}

void Harness::expectNoStrictFaults() {
    for (const std::string& fault : game_->takeStrictFaults()) ADD_FAILURE() << "strict: " << fault;
}

void Harness::enterMainScene() {
    if (!game_->runUntilScene("MainScene")) throw std::runtime_error("the main scene never loaded");
    expectNoStrictFaults();
    frames(1);  // its starts have run
}

void Harness::run(const std::string& script) {
    std::istringstream lines(script);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        out_.str("");
        int code = console_->runLine(line, number);
        if (code != 0) {
            ADD_FAILURE() << "console line " << number << " '" << line << "': " << out_.str();
            // Later lines build on earlier ones, so the script stops here; the test body itself
            // carries on.
            return;
        }
    }
}

std::string Harness::read(const std::string& selector) {
    try {
        return console_->read(selector);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "cannot read " << selector << ": " << e.what();
        return "<error>";
    }
}

void Harness::wait(double seconds) { run("wait " + std::to_string(seconds)); }

int Harness::runExpectingCode(const std::string& script, std::string* printed) {
    out_.str("");
    std::istringstream lines(script);
    int code = console_->run(lines);
    if (printed) *printed = out_.str();
    return code;
}

void Harness::restart() {
    game_->restart();
    expectNoStrictFaults();
    if (options_.startInMainScene) enterMainScene();
}

}  // namespace dw::test
