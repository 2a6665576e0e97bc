/*
 * Runs the game in an SDL window, from opening the display to the last frame. runWindowed builds
 * the window, sound, preferences and game, then play runs a script, interactive frames, or one
 * after the other. Both kinds of frame take events, advance the game and draw through show, but a
 * script advances the game before taking events and keeps input from it. The flags closed_ and
 * minimised_, set while events are handled, decide whether the loops go on, wait or stop.
 */
#include "window/Window.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "Game.h"
#include "console/Console.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PopUps.h"
#include "platform/services/DesktopBrowser.h"
#include "window/GraphicsDrivers.h"
#include "window/SoundBoard.h"

namespace dw::app {

namespace {
constexpr double kLongestFrame = 0.25;  ///< seconds; a longer stall counts as this much
constexpr int kMinimisedWaitMs = 100;

bool displayNamed() {
#if defined(__linux__)
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

/// The tallest portrait window of the canvas's proportions that fits the screen.
SDL_Point windowSize() {
    // The canvas's own height is the upper limit, and 92% of the usable screen height lowers it:
    // 1000 usable pixels give at most 920. The width is derived last, so the proportions hold in
    // either case.
    int height = static_cast<int>(engine::Camera::kCanvasHeight);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0)
        height = std::min(height, static_cast<int>(static_cast<float>(usable.h) * 0.92f));
    int width = static_cast<int>(static_cast<float>(height) * engine::Camera::kCanvasWidth / engine::Camera::kCanvasHeight);
    return {width, height};
}

/// Mesa's software OpenGL (llvmpipe, softpipe) or SDL's own software renderer.
bool drawsInSoftware(const std::string& graphics) {
    // SDL's own renderer is named "software" outright, while Mesa's names sit inside the driver
    // text that graphicsName appends, hence the search.
    return graphics == "software" || graphics.find("llvmpipe") != std::string::npos || graphics.find("softpipe") != std::string::npos;
}

double secondsSince(Uint64 start) {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

WindowRun runWindowed(const Settings& settings, const WindowOptions& options) {
    WindowRun run;
    if (!displayNamed()) {
        run.whyNot = "DISPLAY and WAYLAND_DISPLAY are unset";
        return run;
    }
    std::unique_ptr<Window> window;
    try {
        window = Window::open(run.whyNot);
    } catch (const FontMissing& e) {
        std::cerr << "dicewall: " << e.what() << "\n";
        // A missing font is reported here and counts as a run that ended with code 1, unlike a
        // display that could not be opened, which leaves its reason in whyNot.
        return {true, 1, {}};
    }
    if (!window) return run;
    run.opened = true;
    // The order of these declarations is also their lifetime. The game is given pointers to the
    // sound, preferences and browser, and the preferences call back into the window and the sound,
    // so each must be declared before what uses it.
    SoundBoard sound(settings.sound, std::cout);
    PlayerPreferences preferences(settings, std::cerr);
    window->follow(preferences, &sound);
    GameOptions gameOptions = gameOptionsFrom(settings);
    gameOptions.seed = options.seed;
    gameOptions.audio = &sound;
    gameOptions.preferences = &preferences;
    services::DesktopBrowser browser;
    gameOptions.browser = &browser;
    Game game(gameOptions);
    game.start();
    run.exitCode = window->play(game, options);
    // A null scene means that the game has already ended by itself.
    if (game.scene()) game.quit();
    return run;
}

// Returns null with SDL's reason in whyNot when a step fails, after undoing the steps before it.
// An exception from the constructor passes through to the caller.
std::unique_ptr<Window> Window::open(std::string& whyNot) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");        // a touch is handled as a touch, not also as a click
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");  // the click that focuses the window counts
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        whyNot = SDL_GetError();
        return nullptr;
    }
    SDL_Point size = windowSize();
    SDL_Window* window = SDL_CreateWindow("dicewall", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        // Read before the cleanup, whose own SDL calls could replace the message.
        whyNot = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, size.x / 2, size.y / 2);
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    // A machine without usable acceleration still gets a window, drawn by SDL in software.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        whyNot = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    keepGraphicsDriversLoaded();
    // From here the Window owns both handles, and its constructor frees them if it throws.
    auto opened = std::unique_ptr<Window>(new Window(window, renderer));
    // A software present copies the frame into the window: waiting there for the display's
    // vertical blank (a timer on a virtual X server) only idles the frame, whose own pacing
    // (playInteractively) keeps to the display's rate.
    if (drawsInSoftware(opened->graphicsName())) SDL_RenderSetVSync(renderer, 0);
    return opened;
}

Window::Window(SDL_Window* window, SDL_Renderer* renderer) : window_(window), sdl_(renderer) {
    IMG_Init(IMG_INIT_PNG);
    SDL_DisplayMode mode;
    // A failed display index is negative and falls back to display 0. Without a known refresh rate
    // refreshRate_ keeps its initial value, which playInteractively divides by.
    if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window)), &mode) == 0 && mode.refresh_rate > 0)
        refreshRate_ = mode.refresh_rate;
    try {
        renderer_ = std::make_unique<Renderer>(renderer);
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the same teardown is done
        // here before the exception goes on to runWindowed.
        SDL_DestroyRenderer(sdl_);
        SDL_DestroyWindow(window_);
        IMG_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw;
    }
}

Window::~Window() {
    // The drawing side goes first, while the SDL renderer it was built on still exists.
    renderer_.reset();
    SDL_DestroyRenderer(sdl_);
    SDL_DestroyWindow(window_);
    IMG_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::play(Game& game, const WindowOptions& options) {
    screenshot_ = options.screenshot;
    screenshotFolder_ = options.screenshotFolder;
    int code = 0;
    if (!options.script.empty()) {
        code = runScript(game, options.script);
        // A script is the whole run if it failed, ended the game, or was meant for a screenshot
        // with no frame count. Otherwise play goes on interactively, for `frames` frames or until
        // the game or window ends.
        bool endsHere = code != 0 || !game.scene() || (!screenshot_.empty() && !options.frames);
        if (endsHere || closed_) {
            if (!screenshot_.empty() && !closed_) writeFinalScreenshot(game);
            return code;
        }
    }
    playInteractively(game, options.frames);
    // Only a run with a frame count has a known last frame to save; without one, F12 takes the
    // screenshots.
    if (options.frames && !closed_ && !screenshot_.empty()) writeFinalScreenshot(game);
    return code;
}

// The console's own commands, except that each frame is drawn and the window stays alive.
int Window::runScript(Game& game, const std::string& script) {
    ScriptSource source = openScript(script);
    if (!source.lines) {
        std::cerr << "dicewall: " << source.problem << "\n";
        return Console::LineError;
    }
    Console console(game, std::cout);
    // The console calls this for its frames, which is how a script's frames come to be drawn.
    console.setFrameStep([this, &game] { scriptFrame(game); });
    int code = console.run(*source.lines);
    std::cout.flush();
    return code;
}

void Window::scriptFrame(Game& game) {
    game.frame();
    // Events are taken so that the window answers the system, but with `false` no key, pointer,
    // focus or pause reaches the game, and the script alone drives it.
    pumpEvents(game, false);
    // The step returns nothing, so an exception is what stops the script; closed_ then makes play
    // return.
    if (closed_) throw Console::Error("the window was closed");
    show(game);
}

void Window::playInteractively(Game& game, std::optional<int> frames) {
    const double frameSeconds = 1.0 / refreshRate_;
    Uint64 last = SDL_GetPerformanceCounter();
    // Only frames that were played count towards `frames`; idle turns while minimised do not.
    for (int played = 0; !frames || played < *frames;) {
        // Wakes early when an event comes. With a null argument SDL leaves the event in the queue,
        // for pumpEvents to take.
        if (minimised_) SDL_WaitEventTimeout(nullptr, kMinimisedWaitMs);
        Uint64 frameStart = SDL_GetPerformanceCounter();
        // Measured from the start of the previous turn, so drawing, delay and waiting all count as
        // game time.
        double elapsed = secondsSince(last);
        last = frameStart;
        Step result = step(game, elapsed);
        if (result == Step::Ended) break;
        if (result == Step::Idle) continue;
        ++played;
        double spare = frameSeconds - secondsSince(frameStart);  // vsync usually leaves none
        // SDL_Delay takes whole milliseconds, and the cast rounds down so as not to oversleep: at
        // 60 Hz a frame that took 10 ms has 6.67 to spare and waits 6.
        if (spare > 0.001) SDL_Delay(static_cast<Uint32>(spare * 1000));
    }
}

Window::Step Window::step(Game& game, double realSeconds) {
    // Events come first, so that a press acts in the frame about to run.
    pumpEvents(game, true);
    if (closed_) return Step::Ended;
    if (minimised_) {  // a phone in the background runs no frames
        game.idle();
        return Step::Idle;
    }
    // After a stall of 3 seconds the game advances by a quarter of a second, not by the whole gap.
    game.frame(std::clamp(realSeconds, 0.0, kLongestFrame));
    // The frame itself may have ended the game, and then there is no scene to draw.
    if (!game.scene()) return Step::Ended;
    show(game);
    return Step::Played;
}

// Events left over when a press ends the taking stay queued for the next frame.
void Window::pumpEvents(Game& game, bool interactive) {
    // Gathered once, then taken from the queue one by one.
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        if (event.type == SDL_POLLSENTINEL) continue;  // a mark left by SDL's own polling, no event
        // A press and its release arriving together are split: the press ends this frame's taking,
        // and the release is handled in the next, so the game runs a frame with the button held.
        if (handle(event, game, interactive)) return;
    }
}

// Returns true when no more events may be taken this frame: after a quit, or after a press or
// release that counted.
bool Window::handle(const SDL_Event& event, Game& game, bool interactive) {
    switch (event.type) {
        case SDL_QUIT: closed_ = true; return true;
        case SDL_WINDOWEVENT: handleWindowEvent(event.window, game, interactive); return false;
        case SDL_APP_WILLENTERBACKGROUND:
            // Going to the background and being minimised share one flag, so the engine is paused
            // once even if both are reported.
            if (interactive && !minimised_) game.engine().pause(true);
            minimised_ = true;
            return false;
        case SDL_APP_DIDENTERFOREGROUND:
            if (interactive && minimised_) game.engine().pause(false);
            minimised_ = false;
            return false;
        case SDL_KEYDOWN:
            if (interactive) handleKey(event.key, game);
            return false;
        case SDL_RENDER_TARGETS_RESET:
        // The cached textures are lost with the device and must be made again before the next
        // draw.
        case SDL_RENDER_DEVICE_RESET: renderer_->forgetTextures(); return false;
        default: return interactive && handlePointer(event, game);
    }
}

void Window::handleWindowEvent(const SDL_WindowEvent& event, Game& game, bool interactive) {
    engine::Engine& engine = game.engine();
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE: closed_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (interactive) engine.focus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // The release may never reach this window, so the press is dropped instead of staying
            // held.
            router_.cancel();
            if (interactive) engine.focus(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (interactive && !minimised_) engine.pause(true);
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            // A window is also reported as shown without having been minimised; the flag keeps
            // that from resuming an engine that was not paused.
            if (interactive && minimised_) engine.pause(false);
            minimised_ = false;
            break;
        default: break;
    }
}

bool Window::handlePointer(const SDL_Event& event, Game& game) {
    engine::Engine& engine = game.engine();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Mouse events that SDL derives from touches are skipped, since the finger events
            // below already report them.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
            engine::Vec2 at = canvasPoint(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            if (event.type == SDL_MOUSEBUTTONDOWN) router_.press(engine, at);
            else router_.release(engine, at);
            return true;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
            router_.move(engine, canvasPoint(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            // Moves do not end the taking, so a long run of them is used up within one frame.
            return false;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& touch = event.tfinger;
            // The first finger down becomes the pointer and stays so until it lifts; only then can
            // another take its place.
            if (event.type == SDL_FINGERDOWN && !finger_) finger_ = touch.fingerId;
            if (!finger_ || *finger_ != touch.fingerId) return false;  // a second finger is not the pointer
            int w = 0, h = 0;
            SDL_GetWindowSize(window_, &w, &h);
            // SDL gives touches as fractions of the window: 0.5 across a window 400 wide is 200.
            engine::Vec2 at = canvasPoint(touch.x * static_cast<float>(w), touch.y * static_cast<float>(h));
            if (event.type == SDL_FINGERMOTION) {
                router_.move(engine, at);
                return false;
            }
            if (event.type == SDL_FINGERDOWN) router_.press(engine, at);
            else {
                router_.release(engine, at);
                finger_.reset();
            }
            return true;
        }
        default: return false;
    }
}

void Window::handleKey(const SDL_KeyboardEvent& event, Game& game) {
    // A held key counts once; otherwise holding M or F11 would flip its setting back and forth.
    if (event.repeat) return;
    switch (event.keysym.sym) {
        case SDLK_SPACE: engine::pressKey(game.engine(), engine::Key::Space); break;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: engine::pressKey(game.engine(), engine::Key::Escape); break;
        // Only a request: show saves the picture once the next frame is drawn.
        case SDLK_F12: screenshotWanted_ = true; break;
        // Goes through the preferences, whose callbacks from follow then change the sound itself,
        // and the window in the case of F11.
        case SDLK_m: game.preferences().setSound(!game.preferences().sound()); break;
        case SDLK_F11: game.preferences().setFullScreen(!game.preferences().fullScreen()); break;
        default: break;
    }
}

void Window::setFullScreen(bool on) {
    if (on == fullScreen()) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        std::cerr << "dicewall: the window cannot " << (on ? "cover the screen" : "leave the full screen") << " (" << SDL_GetError()
                  << ")\n";
    router_.cancel();  // what the pointer held was under another size of window
}

// The callbacks keep plain pointers to this window and the sound, so both must outlive any change
// made through `preferences`.
void Window::follow(PlayerPreferences& preferences, SoundBoard* sound) {
    preferences.fullScreenChanged = [this](bool on) { setFullScreen(on); };
    if (sound) preferences.soundChanged = [sound](bool on) { sound->setSoundOn(on, std::cout); };
    // The callbacks report later changes; the mode already stored is applied here.
    setFullScreen(preferences.fullScreen());
}

// SDL's desktop full screen flag contains this bit, so the test covers the mode that setFullScreen
// uses.
bool Window::fullScreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

// Window points to output pixels (more of them on a high-density screen), then to the canvas.
engine::Vec2 Window::canvasPoint(float windowX, float windowY) const {
    int w = 0, h = 0, pixelW = 0, pixelH = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetRendererOutputSize(sdl_, &pixelW, &pixelH);
    // A window 400 points wide with 800 pixels of output has a factor of 2, so a click at 100
    // lands on pixel 200. A size of zero gives a factor of 1 instead of a division by zero.
    float sx = w > 0 ? static_cast<float>(pixelW) / static_cast<float>(w) : 1;
    float sy = h > 0 ? static_cast<float>(pixelH) / static_cast<float>(h) : 1;
    return Letterbox::fit(pixelW, pixelH).toCanvas({windowX * sx, windowY * sy});
}

// The inverse of canvasPoint: canvas to output pixels, then to window points.
engine::Vec2 Window::windowPoint(engine::Vec2 canvas) const {
    int w = 0, h = 0, pixelW = 0, pixelH = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetRendererOutputSize(sdl_, &pixelW, &pixelH);
    engine::Vec2 pixel = Letterbox::fit(pixelW, pixelH).toPixels(canvas);
    return {pixelW > 0 ? pixel.x * static_cast<float>(w) / static_cast<float>(pixelW) : pixel.x,
            pixelH > 0 ? pixel.y * static_cast<float>(h) / static_cast<float>(pixelH) : pixel.y};
}

void Window::show(Game& game) {
    renderer_->draw(game.scene(), router_.heldButton());
    if (screenshotWanted_) {
        // Cleared before saving, so that one request makes one attempt, even if the saving fails.
        screenshotWanted_ = false;
        std::filesystem::path file = screenshotFile();
        if (renderer_->saveScreenshot(file, std::cerr)) std::cout << "dicewall: screenshot " << file.string() << std::endl;
    }
    // Presented last, because the screenshot has to read the frame while it is still in the back
    // buffer.
    SDL_RenderPresent(sdl_);
}

void Window::resize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
    SDL_PumpEvents();
}

std::string Window::graphicsName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdl_, &info) != 0) return "unknown";
    std::string name = info.name;
    // True for any name that begins with "opengl"; other renderers have no GL driver to ask, and
    // their plain name is the answer.
    if (name.rfind("opengl", 0) != 0) return name;
    using GetString = const unsigned char* (*)(unsigned int);
    // Looked up at run time, so the program needs no link to a GL library; if the lookup or the
    // call gives null, the plain name is returned.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;  // GL_RENDERER, without pulling in the GL headers
    const unsigned char* driver = getString ? getString(kGlRenderer) : nullptr;
    return driver ? name + ": " + reinterpret_cast<const char*>(driver) : name;
}

void Window::writeFinalScreenshot(Game& game) {
    screenshotWanted_ = true;  // the back buffer after a present is undefined: draw afresh
    show(game);
}

std::filesystem::path Window::screenshotFile() const {
    // A path given in the options wins, so a later screenshot goes to the same file; otherwise the
    // milliseconds in the name tell files apart.
    if (!screenshot_.empty()) return screenshot_;
    auto now = std::chrono::system_clock::now().time_since_epoch();
    auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    return screenshotFolder_ / ("dicewall-" + std::to_string(stamp) + ".png");
}

}  // namespace dw::app
