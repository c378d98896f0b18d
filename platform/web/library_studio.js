// The calls the C++ side of the web back end makes (platform/web/web_js.h).
// Each forwards to the page's studio object (studio.js), reading and writing
// the wasm memory at the addresses given.
mergeInto(LibraryManager.library, {
  web_begin_frame: function () { Module.studio.draw.begin(); },
  web_canvas_width: function () { return Module.studio.canvas.width; },
  web_canvas_height: function () { return Module.studio.canvas.height; },
  web_clear: function (x, y, w, h, r, g, b) { Module.studio.draw.clear(x, y, w, h, r, g, b); },
  web_quad: function (tex, corners, uv, r, g, b, a) {
    Module.studio.noteDrawn(tex);
    Module.studio.draw.quad(tex, HEAPF32, corners >> 2, uv >> 2, r, g, b, a);
  },
  web_triangles: function (tex, xyuv, n, r, g, b, a) { Module.studio.draw.triangles(tex, HEAPF32, xyuv >> 2, n, r, g, b, a); },
  web_push_clip: function (x, y, w, h) { Module.studio.draw.pushClip(x, y, w, h); },
  web_pop_clip: function () { Module.studio.draw.popClip(); },
  web_end_frame: function () { Module.studio.endFrame(); },
  web_picture: function (id, path, w, h) { return Module.studio.picture(id, UTF8ToString(path), w, h) ? 1 : 0; },
  web_font_known: function (font) { return Module.studio.fontKnown(UTF8ToString(font)) ? 1 : 0; },
  web_text: function (id, font, px, wrap, align, text, size2) {
    var s = Module.studio.text(id, UTF8ToString(font), px, wrap, align, UTF8ToString(text));
    if (!s) return 0;
    HEAP32[size2 >> 2] = s[0];
    HEAP32[(size2 >> 2) + 1] = s[1];
    return 1;
  },
  web_create_texture: function (id, ptr, w, h, stride, nearest) { return Module.studio.pixelTexture(id, HEAPU8, ptr, w, h, stride, nearest) ? 1 : 0; },
  web_update_texture: function (id, x, y, ptr, w, h, stride) { return Module.studio.updatePixels(id, x, y, HEAPU8, ptr, w, h, stride) ? 1 : 0; },
  web_release_texture: function (id) { Module.studio.releaseTexture(id); },
  web_read_pixels: function (ptr, w, h) { return Module.studio.draw.read(HEAPU8, ptr, w, h) ? 1 : 0; },
  web_rasterise_picture: function (path, w, h, ptr) { return Module.studio.rasterise(UTF8ToString(path), w, h, HEAPU8, ptr); },
  web_max_texture_side: function () { return Module.studio.draw.maxSide(); },
  web_take_events: function (out, max) { return Module.studio.takeEvents(HEAPF32, out >> 2, max); },
  web_screen_info: function (out) {
    var v = Module.studio.screenInfo();
    for (var i = 0; i < 10; i++) HEAP32[(out >> 2) + i] = v[i] | 0;
  },
  web_set_full_screen: function (on) { Module.studio.setFullScreen(!!on); },
  web_keep_awake: function (on) { Module.studio.keepAwake(!!on); },
  web_audio_play: function (path, loop, volume) { return Module.studio.audio.play(UTF8ToString(path), !!loop, volume); },
  web_audio_stop: function (voice) { Module.studio.audio.stop(voice); },
  web_audio_volume: function (voice, volume) { Module.studio.audio.volume(voice, volume); },
  web_store_read__deps: ['malloc'],
  web_store_read: function (key, length) {
    var text = Module.studio.storeRead(UTF8ToString(key));
    if (text === null) return 0;
    var n = lengthBytesUTF8(text) + 1;
    var p = _malloc(n);
    if (p) stringToUTF8(text, p, n);
    HEAP32[length >> 2] = n - 1;
    return p;
  },
  web_store_copy: function (from, to, why, whySize) {
    var r = Module.studio.storeCopy(UTF8ToString(from), UTF8ToString(to));
    if (r === true) return 1;
    stringToUTF8(String(r), why, whySize);
    return 0;
  },
  web_store_write: function (key, text, why, whySize) {
    var r = Module.studio.storeWrite(UTF8ToString(key), UTF8ToString(text));
    if (r === true) return 1;
    stringToUTF8(String(r), why, whySize);
    return 0;
  },
  web_online: function () { return navigator.onLine === false ? 0 : 1; },
  web_open_link: function (url) {
    var w = window.open(UTF8ToString(url), '_blank');
    if (!w) return 0;
    try { w.opener = null; } catch (e) {}
    return 1;
  },
  web_run_ended: function (code) { Module.studio.runEnded(code); },
  web_frame_timing: function (ms) { Module.studio.frameTiming(ms); },
});
