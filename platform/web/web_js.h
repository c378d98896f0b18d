#pragma once

// The browser's side of the web back end (library_studio.js, which calls into
// studio.js on the page). Every call runs on the page's one thread, between or
// during the animation frames that step the game.

#include <cstdint>

extern "C" {

// Drawing. Screen pixels, origin lower left, y up; colours straight alpha 0..1.
void web_begin_frame();
int web_canvas_width();
int web_canvas_height();
void web_clear(float x, float y, float w, float h, float r, float g, float b);
void web_quad(uint32_t texture, const float* corners8, const float* uv4, float r, float g, float b, float a);
void web_triangles(uint32_t texture, const float* xyuv, int vertices, float r, float g, float b, float a);
void web_push_clip(float x, float y, float w, float h);
void web_pop_clip();
void web_end_frame();
// Textures, numbered by the C++ side.
int web_picture(uint32_t texture, const char* path, int width, int height);  // 0: no decoded picture at path
int web_font_known(const char* font);
int web_text(uint32_t texture, const char* font, int pixelSize, int wrapWidth, int align, const char* utf8, int* size2);
int web_create_texture(uint32_t texture, const uint8_t* rgba, int width, int height, int stride, int nearest);
int web_update_texture(uint32_t texture, int x, int y, const uint8_t* rgba, int width, int height, int stride);
void web_release_texture(uint32_t texture);
int web_read_pixels(uint8_t* rgba, int width, int height);  // rows top to bottom
int web_max_texture_side();
// A picture of the data as RGBA rows (top first) of that size: 1, or -1 not decoded yet, -2 undecodable, 0 unknown.
int web_rasterise_picture(const char* path, int width, int height, uint8_t* rgba);

// Input queued by the page's event handlers since the last call: records of
// six numbers (kind, then its values; see studio.js). Returns how many.
int web_take_events(float* out, int maxRecords);

// The screen.
void web_screen_info(
    int* out10);  // width, height, display width, display height, full screen, 0, safe-area insets left, top, right, bottom
void web_set_full_screen(int on);
void web_keep_awake(int on);

// Sound through Web Audio.
int web_audio_play(const char* path, int loop, float volume);
void web_audio_stop(int voice);
void web_audio_volume(int voice, float volume);

// The page's store and services.
char* web_store_read(const char* key, int* length);  // malloc'd UTF-8 (NULs and all: `length` bytes), or null when there is none
// Copies the text under `from` to `to` as it stands (in the page, so nothing of it is lost on the way).
int web_store_copy(const char* from, const char* to, char* why, int whySize);
int web_store_write(const char* key, const char* text, char* why, int whySize);
int web_online();
int web_open_link(const char* url);
void web_run_ended(int code);
void web_frame_timing(double stepMs);  // how long one whole frame took to step and draw
}
