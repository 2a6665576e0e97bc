#pragma once
// The fight scenes' pictures, drawn from code: the two arenas' grounds ("battlefield",
// "raidfield"), the bases ("basePlayer", "baseFoe"), the soldiers of both sides ("unit…"
// the player's, "foe…" the opponent's, each army type with a shape of its own:
// Tiger a blade, Serenity a great shield, Falcon a bow, Prometheus a hammer) and the
// seven nations' flags ("flagChina" … "flagEngland").
#include <SDL.h>

#include <string_view>

namespace dw::app {

/// Paints `picture` over `area` when it is one of the fight pictures; false otherwise.
bool paintFightPicture(SDL_Renderer* renderer, std::string_view picture, SDL_FRect area);

}  // namespace dw::app
