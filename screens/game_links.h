#pragma once

// The game's own web pages, opened in the browser from the menus. The
// consent question's privacy-policy link (a rich-text link in the start-up
// scene) names the same page.
namespace game_links {

inline constexpr const char* kMoreGames = "https://tattoo-studio.example/more-games";
inline constexpr const char* kPrivacyPolicy = "https://tattoo-studio.example/privacy";

}  // namespace game_links
