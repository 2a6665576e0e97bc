#pragma once
// The desktop game: a resizable portrait window that shows the current scene, sends the
// mouse (left button), touch and keys to the game, and turns the window's life into the
// game's application events: focus lost or gained, minimised or restored (pause), closed
// (quit, so every save on quit runs). Frames run at the display's rate on the real clock,
// a stall counted as at most a quarter of a second.
//
// With a console script the window first runs the script on the console's fake clock
// (1/60 s a frame), drawing every frame, and then goes on as an ordinary game unless
// --frames or --screenshot end the run. F12 writes a screenshot at any time, M turns the
// sound off or on and F11 the full screen, each kept in the settings file like the settings
// panel's choices.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Settings.h"
#include "WindowFrontEnd.h"
#include "window/PointerRouter.h"
#include "window/Renderer.h"

namespace dw::app {

class Game;
class PlayerPreferences;
class SoundBoard;

WindowRun runWindowed(const Settings& settings, const WindowOptions& options);

class Window {
public:
    /// Opens the window; null, with the reason in `whyNot`, when there is no display.
    /// Throws FontMissing when the fonts are not installed.
    static std::unique_ptr<Window> open(std::string& whyNot);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Plays the started game until the window closes or the options end the run; returns
    /// the exit code (the console's, when a script did not run through).
    int play(Game& game, const WindowOptions& options);

    enum class Step {
        Played,
        Idle,
        Ended
    };
    /// One frame of play: the window's events, then a frame of `realSeconds` (at most a
    /// quarter of a second) drawn and shown. Idle while minimised (no frame runs); Ended once
    /// the window is closed or the game has quit.
    Step step(Game& game, double realSeconds);
    /// Where a canvas point is drawn, in the window's own coordinates (as mouse events give them).
    engine::Vec2 windowPoint(engine::Vec2 canvas) const;
    /// Covers the whole screen (the desktop's resolution, letterboxed) or goes back to a window.
    void setFullScreen(bool on);
    bool fullScreen() const;
    /// Makes the player's choices felt from now on: full screen as chosen (now too), and the
    /// sound board, when there is one, muted or sounding.
    void follow(PlayerPreferences& preferences, SoundBoard* sound);
    /// Draws the game's current scene and shows it, running no frame of the game.
    void show(Game& game);
    /// Sets the window's size in window points (the benches draw at a phone's size).
    void resize(int width, int height);
    /// What draws the window: the renderer's name, and for OpenGL the driver's ("opengl: llvmpipe (...)").
    std::string graphicsName() const;

private:
    Window(SDL_Window* window, SDL_Renderer* renderer);
    int runScript(Game& game, const std::string& script);
    void playInteractively(Game& game, std::optional<int> frames);
    void scriptFrame(Game& game);
    /// Takes the window's events; stops after one press or release, so each reaches the
    /// game in a frame of its own. `interactive` false: only the window's own events count.
    void pumpEvents(Game& game, bool interactive);
    bool handle(const SDL_Event& event, Game& game, bool interactive);
    void handleWindowEvent(const SDL_WindowEvent& event, Game& game, bool interactive);
    bool handlePointer(const SDL_Event& event, Game& game);
    void handleKey(const SDL_KeyboardEvent& event, Game& game);
    engine::Vec2 canvasPoint(float windowX, float windowY) const;
    void writeFinalScreenshot(Game& game);
    std::filesystem::path screenshotFile() const;

    SDL_Window* window_;
    SDL_Renderer* sdl_;
    std::unique_ptr<Renderer> renderer_;
    PointerRouter router_;
    std::optional<SDL_FingerID> finger_;  ///< the touch that acts as the pointer
    bool closed_ = false;
    bool minimised_ = false;
    bool screenshotWanted_ = false;
    std::filesystem::path screenshot_, screenshotFolder_;
    int refreshRate_ = 60;
};

}  // namespace dw::app
