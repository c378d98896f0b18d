#pragma once

namespace engine {

class AdNetwork;
class RenderBackend;

// Draws what the house network has on screen over the game: banners in
// their places, and a full-screen ad (a house card, a video card with its
// countdown) with its close control on top.
void drawAdsOnScreen(const AdNetwork& network, RenderBackend& backend);

}  // namespace engine
