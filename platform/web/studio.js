// The page's side of the web back end (prepended to the build's JavaScript):
// drawing on the canvas (the 2D canvas, or WebGL with ?draw=webgl), pictures and
// fonts decoded by the browser before the first frame, input queued for the
// game's next frame, Web Audio, the store in local storage, full screen.
// The C++ side reaches it through library_studio.js.
(function () {
  'use strict';
  var query = new URLSearchParams(location.search);
  var canvas = Module.canvas || document.getElementById('canvas');
  var studio = (Module.studio = { canvas: canvas, query: query });
  // Figures the browser test reads: time to the first drawn frame, frame times.
  var figures = (studio.figures = { firstFrameMs: null, completeFrameMs: null, frames: 0, stepMs: [], drawer: null, startedMs: performance.now() });

  // ---- canvas size ---------------------------------------------------------

  // Device pixels of the canvas: its CSS size times the device pixel ratio,
  // capped at a ratio of 2 and about 2 megapixels (?pixels=N sets another
  // cap). A 3x phone's 2532x1170 pixels took a whole frame to fill in
  // software; the browser scales the picture up to the screen, which a
  // player's eye cannot tell from the full size at arm's length.
  var maxPixels = Number(query.get('pixels')) > 0 ? Number(query.get('pixels')) : 2.1e6;
  function drawRatio(cssW, cssH) {
    var dpr = Math.min(window.devicePixelRatio || 1, 2);
    var area = cssW * cssH * dpr * dpr;
    return area > maxPixels ? dpr * Math.sqrt(maxPixels / area) : dpr;
  }
  studio.drawRatio = function () { return drawRatio(canvas.clientWidth || 1, canvas.clientHeight || 1); };
  function fitCanvas() {
    var dpr = drawRatio(canvas.clientWidth || 1, canvas.clientHeight || 1);
    var w = Math.max(1, Math.round(canvas.clientWidth * dpr));
    var h = Math.max(1, Math.round(canvas.clientHeight * dpr));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
  }
  fitCanvas();

  // ---- drawing: the triangles both drawers trace ---------------------------

  // A draw's geometry is a list of corners, `stride` floats apart from F[p],
  // x and y first (u and v next): every whole three is a triangle, and a
  // trailing part-triangle is left out. corner(o, k, i) gets each corner's
  // offset in F, its place (0, 1, 2) in its triangle and the triangle's
  // number, in order.
  function eachTriangleCorner(F, p, n, stride, corner) {
    for (var i = 0; i + 2 < n; i += 3)
      for (var k = 0; k < 3; k++) corner(p + (i + k) * stride, k, i / 3);
  }
  // A quad (corners lower-left, upper-left, upper-right, lower-right at F[p],
  // its picture's u0, v0, u1, v1 at F[t]) as the triangle list ll-ul-ur,
  // ll-ur-lr of x, y, u, v corners; one list, rewritten by each call.
  var QUAD_CORNERS = [0, 1, 2, 0, 2, 3];
  var quadList = new Float32Array(6 * 4);
  function quadAsTriangles(F, p, t) {
    for (var i = 0; i < 6; i++) {
      var c = QUAD_CORNERS[i], o = i * 4;
      quadList[o] = F[p + c * 2];
      quadList[o + 1] = F[p + c * 2 + 1];
      quadList[o + 2] = c < 2 ? F[t] : F[t + 2];                  // u0 on the left, u1 on the right
      quadList[o + 3] = c === 1 || c === 2 ? F[t + 1] : F[t + 3];  // v0 along the top, v1 along the bottom
    }
    return quadList;
  }

  // ---- drawing: WebGL ------------------------------------------------------

  function glDrawer() {
    var gl = canvas.getContext('webgl', { alpha: false, antialias: false, depth: false, stencil: false, premultipliedAlpha: false, preserveDrawingBuffer: false });
    if (!gl) return null;
    var vs = 'attribute vec2 p; attribute vec2 t; attribute vec4 c; uniform vec2 size; varying vec2 vt; varying vec4 vc;' +
      'void main() { vt = t; vc = c; gl_Position = vec4(p / size * 2.0 - 1.0, 0.0, 1.0); }';
    var fs = 'precision mediump float; uniform sampler2D tex; varying vec2 vt; varying vec4 vc;' +
      'void main() { gl_FragColor = texture2D(tex, vt) * vc; }';
    function shader(type, src) {
      var s = gl.createShader(type);
      gl.shaderSource(s, src);
      gl.compileShader(s);
      if (!gl.getShaderParameter(s, gl.COMPILE_STATUS)) throw new Error(gl.getShaderInfoLog(s));
      return s;
    }
    var prog = gl.createProgram();
    gl.attachShader(prog, shader(gl.VERTEX_SHADER, vs));
    gl.attachShader(prog, shader(gl.FRAGMENT_SHADER, fs));
    gl.linkProgram(prog);
    if (!gl.getProgramParameter(prog, gl.LINK_STATUS)) return null;
    gl.useProgram(prog);
    var uSize = gl.getUniformLocation(prog, 'size');
    var aP = gl.getAttribLocation(prog, 'p'), aT = gl.getAttribLocation(prog, 't'), aC = gl.getAttribLocation(prog, 'c');
    var FLOATS = 8, MAXV = 6 * 4096;
    var verts = new Float32Array(MAXV * FLOATS);
    var buf = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, buf);
    gl.bufferData(gl.ARRAY_BUFFER, verts.byteLength, gl.DYNAMIC_DRAW);
    gl.enableVertexAttribArray(aP);
    gl.enableVertexAttribArray(aT);
    gl.enableVertexAttribArray(aC);
    gl.vertexAttribPointer(aP, 2, gl.FLOAT, false, FLOATS * 4, 0);
    gl.vertexAttribPointer(aT, 2, gl.FLOAT, false, FLOATS * 4, 8);
    gl.vertexAttribPointer(aC, 4, gl.FLOAT, false, FLOATS * 4, 16);
    gl.enable(gl.BLEND);
    // Straight alpha over what is there; the canvas itself stays opaque.
    gl.blendFuncSeparate(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA, gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
    gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);

    var textures = [];
    function makeTex(nearest) {
      var t = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, t);
      var f = nearest ? gl.NEAREST : gl.LINEAR;
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, f);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, f);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
      return t;
    }
    var white = makeTex(true);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array([255, 255, 255, 255]));

    var count = 0, bound = null, W = 1, H = 1, clips = [];
    function flush() {
      if (!count) return;
      gl.bindTexture(gl.TEXTURE_2D, bound || white);
      gl.bufferSubData(gl.ARRAY_BUFFER, 0, verts.subarray(0, count * FLOATS));
      gl.drawArrays(gl.TRIANGLES, 0, count);
      count = 0;
    }
    function use(id, n) {
      var t = id ? textures[id] && textures[id].tex : null;
      if (id && !t) return false;
      if (t !== bound || count + n > MAXV) {
        flush();
        bound = t;
      }
      return true;
    }
    function vertex(x, y, u, v, r, g, b, a) {
      var o = count++ * FLOATS;
      verts[o] = x; verts[o + 1] = y; verts[o + 2] = u; verts[o + 3] = v;
      verts[o + 4] = r; verts[o + 5] = g; verts[o + 6] = b; verts[o + 7] = a;
    }
    // A rectangle in whole pixels (x0, y0, x1, y1), cut to the clip in force.
    function withinClip(x, y, w, h) {
      var c = [Math.round(x), Math.round(y), Math.round(x + w), Math.round(y + h)];
      var top = clips[clips.length - 1];
      if (top) c = [Math.max(c[0], top[0]), Math.max(c[1], top[1]), Math.min(c[2], top[2]), Math.min(c[3], top[3])];
      return c;
    }
    function scissorTo(c) {
      if (!c) {
        gl.disable(gl.SCISSOR_TEST);
        return;
      }
      gl.enable(gl.SCISSOR_TEST);
      gl.scissor(c[0], c[1], Math.max(0, c[2] - c[0]), Math.max(0, c[3] - c[1]));
    }
    function upload(id, source, nearest) {
      var t = textures[id] ? textures[id].tex : makeTex(nearest);
      gl.bindTexture(gl.TEXTURE_2D, t);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, source);
      bound = null;
      textures[id] = { tex: t };
      return true;
    }
    return {
      name: 'webgl',
      begin: function () {
        fitCanvas();
        W = canvas.width; H = canvas.height;
        gl.viewport(0, 0, W, H);
        gl.uniform2f(uSize, W, H);
        clips = [];
        scissorTo(null);
        gl.clearColor(0, 0, 0, 1);
        gl.clear(gl.COLOR_BUFFER_BIT);
      },
      clear: function (x, y, w, h, r, g, b) {
        flush();
        var c = withinClip(x, y, w, h);
        if (c[2] <= c[0] || c[3] <= c[1]) return;
        scissorTo(c);
        gl.clearColor(r, g, b, 1);
        gl.clear(gl.COLOR_BUFFER_BIT);
        scissorTo(clips[clips.length - 1] || null);  // back to the clip in force
      },
      quad: function (id, F, p, t, r, g, b, a) { this.triangles(id, quadAsTriangles(F, p, t), 0, 6, r, g, b, a); },
      triangles: function (id, F, p, n, r, g, b, a) {
        if (!use(id, 0)) return;
        eachTriangleCorner(F, p, n, 4, function (o, k) {
          if (k === 0) use(id, 3);
          vertex(F[o], F[o + 1], F[o + 2], F[o + 3], r, g, b, a);
        });
      },
      pushClip: function (x, y, w, h) {
        flush();
        var c = withinClip(x, y, w, h);
        clips.push(c);
        scissorTo(c);
      },
      popClip: function () {
        flush();
        clips.pop();
        scissorTo(clips[clips.length - 1] || null);
      },
      end: function () { flush(); },
      finish: function () { var px = new Uint8Array(4); gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, px); },
      fromCanvas: function (id, c) { return upload(id, c, false); },
      fromPixels: function (id, data, w, h, nearest) {
        var t = makeTex(nearest);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, w, h, 0, gl.RGBA, gl.UNSIGNED_BYTE, data);
        bound = null;
        textures[id] = { tex: t };
        return true;
      },
      updatePixels: function (id, x, y, data, w, h) {
        if (!textures[id]) return false;
        flush();
        gl.bindTexture(gl.TEXTURE_2D, textures[id].tex);
        gl.texSubImage2D(gl.TEXTURE_2D, 0, x, y, w, h, gl.RGBA, gl.UNSIGNED_BYTE, data);
        bound = null;
        return true;
      },
      has: function (id) { return !!textures[id]; },
      release: function (id) {
        if (!textures[id]) return;
        flush();
        gl.deleteTexture(textures[id].tex);
        textures[id] = null;
        bound = null;
      },
      read: function (heap, ptr, w, h) {
        flush();
        var rows = new Uint8Array(w * h * 4);
        gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, rows);
        for (var y = 0; y < h; y++) heap.set(rows.subarray((h - 1 - y) * w * 4, (h - y) * w * 4), ptr + y * w * 4);
        return true;
      },
      maxSide: function () { return Math.min(8192, gl.getParameter(gl.MAX_TEXTURE_SIZE)); },
      ownsCanvases: false,
    };
  }

  // ---- drawing: 2D canvas --------------------------------------------------

  function canvasDrawer() {
    var ctx = canvas.getContext('2d', { alpha: false });
    if (!ctx) return null;
    var textures = [];  // { canvas, tinted: Map }
    var W = 1, H = 1, depth = 0;
    function css(r, g, b, a) { return 'rgba(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ',' + a + ')'; }
    // A tinted copy (multiplied colour, the picture's own alpha), kept per colour.
    function tinted(t, r, g, b) {
      if (r >= 1 && g >= 1 && b >= 1) return t.canvas;
      var key = Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255);
      var c = t.tinted.get(key);
      if (c) return c;
      c = document.createElement('canvas');
      c.width = t.canvas.width; c.height = t.canvas.height;
      var x = c.getContext('2d');
      x.drawImage(t.canvas, 0, 0);
      x.globalCompositeOperation = 'multiply';
      x.fillStyle = css(r, g, b, 1);
      x.fillRect(0, 0, c.width, c.height);
      x.globalCompositeOperation = 'destination-in';
      x.drawImage(t.canvas, 0, 0);
      if (t.tinted.size > 16) t.tinted.clear();
      t.tinted.set(key, c);
      return c;
    }
    // Every whole triangle of a list of x, y, u, v corners as one path
    // (canvas rows run down: y is flipped here). A fan drawn as one shape (a
    // quad's two triangles) asks for its `outline`, without the edges between
    // its triangles: the canvas smooths a lone shape's edges a shade
    // differently from those of triangles side by side.
    function trianglePath(F, p, n, outline) {
      ctx.beginPath();
      eachTriangleCorner(F, p, n, 4, function (o, k, i) {
        if (outline && i > 0 && k < 2) return;  // the fan's centre and the corner it shares, traced already
        var x = F[o], y = H - F[o + 1];
        if (k === 0) ctx.moveTo(x, y); else ctx.lineTo(x, y);
        if (k === 2 && !outline) ctx.closePath();
      });
      if (outline) ctx.closePath();
    }
    return {
      name: '2d',
      begin: function () {
        while (depth > 0) { ctx.restore(); depth--; }
        fitCanvas();
        W = canvas.width; H = canvas.height;
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.globalAlpha = 1;
        ctx.fillStyle = '#000';
        ctx.fillRect(0, 0, W, H);
        ctx.imageSmoothingEnabled = true;
      },
      clear: function (x, y, w, h, r, g, b) {
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.globalAlpha = 1;
        ctx.fillStyle = css(r, g, b, 1);
        ctx.fillRect(Math.round(x), Math.round(H - y - h), Math.round(w), Math.round(h));
      },
      quad: function (id, F, p, t, r, g, b, a) {
        ctx.globalAlpha = Math.min(1, a);
        if (!id) {
          ctx.setTransform(1, 0, 0, 1, 0, 0);
          ctx.fillStyle = css(r, g, b, 1);
          trianglePath(quadAsTriangles(F, p, t), 0, 6, true);
          ctx.fill();
          return;
        }
        var tex = textures[id];
        if (!tex) return;
        var img = tinted(tex, r, g, b);
        var u0 = F[t], v0 = F[t + 1], u1 = F[t + 2], v1 = F[t + 3];
        // The unit square onto the quad: (0,0) the upper-left corner, x to upper-right, y to lower-left.
        var ll = [F[p], H - F[p + 1]], ul = [F[p + 2], H - F[p + 3]], ur = [F[p + 4], H - F[p + 5]], lr = [F[p + 6], H - F[p + 7]];
        if (u1 < u0) { var s = ul; ul = ur; ur = s; s = ll; ll = lr; lr = s; var q = u0; u0 = u1; u1 = q; }
        if (v1 < v0) { var s2 = ul; ul = ll; ll = s2; s2 = ur; ur = lr; lr = s2; var q2 = v0; v0 = v1; v1 = q2; }
        var tw = img.width, th = img.height;
        var sw = (u1 - u0) * tw, sh = (v1 - v0) * th;
        if (!(sw > 0 && sh > 0)) return;
        ctx.setTransform(ur[0] - ul[0], ur[1] - ul[1], ll[0] - ul[0], ll[1] - ul[1], ul[0], ul[1]);
        ctx.drawImage(img, u0 * tw, v0 * th, sw, sh, 0, 0, 1, 1);
      },
      triangles: function (id, F, p, n, r, g, b, a) {
        ctx.globalAlpha = Math.min(1, a);
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        var tex = id ? textures[id] : null;
        if (id && !tex) return;
        if (!tex) {
          ctx.fillStyle = css(r, g, b, 1);
          trianglePath(F, p, n);
          ctx.fill();
          return;
        }
        // A textured fan (a radial fill): the whole picture through the triangles' outline.
        var img = tinted(tex, r, g, b);
        ctx.save();
        trianglePath(F, p, n);
        ctx.clip();
        // The picture's corners from the first triangle's uv mapping (an affine map).
        var o = p, x0 = F[o], y0 = H - F[o + 1], s0 = F[o + 2], t0 = F[o + 3];
        var x1 = F[o + 4], y1 = H - F[o + 5], s1 = F[o + 6], t1 = F[o + 7];
        var x2 = F[o + 8], y2 = H - F[o + 9], s2 = F[o + 10], t2 = F[o + 11];
        var d = (s1 - s0) * (t2 - t0) - (s2 - s0) * (t1 - t0);
        if (Math.abs(d) > 1e-9) {
          var a11 = ((x1 - x0) * (t2 - t0) - (x2 - x0) * (t1 - t0)) / d, a12 = ((x2 - x0) * (s1 - s0) - (x1 - x0) * (s2 - s0)) / d;
          var a21 = ((y1 - y0) * (t2 - t0) - (y2 - y0) * (t1 - t0)) / d, a22 = ((y2 - y0) * (s1 - s0) - (y1 - y0) * (s2 - s0)) / d;
          var ex = x0 - a11 * s0 - a12 * t0, ey = y0 - a21 * s0 - a22 * t0;
          ctx.setTransform(a11, a21, a12, a22, ex, ey);
          ctx.drawImage(img, 0, 0, 1, 1);
        }
        ctx.restore();
      },
      pushClip: function (x, y, w, h) {
        ctx.save();
        depth++;
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.beginPath();
        ctx.rect(Math.round(x), Math.round(H - y - h), Math.round(w), Math.round(h));
        ctx.clip();
      },
      popClip: function () {
        if (depth > 0) { ctx.restore(); depth--; }
      },
      end: function () {},
      finish: function () { ctx.getImageData(0, 0, 1, 1); },
      fromCanvas: function (id, c) { textures[id] = { canvas: c, tinted: new Map() }; return true; },
      fromPixels: function (id, data, w, h) {
        var c = document.createElement('canvas');
        c.width = w; c.height = h;
        c.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(data), w, h), 0, 0);
        textures[id] = { canvas: c, tinted: new Map() };
        return true;
      },
      updatePixels: function (id, x, y, data, w, h) {
        var t = textures[id];
        if (!t) return false;
        t.canvas.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(data), w, h), x, y);
        t.tinted.clear();
        return true;
      },
      has: function (id) { return !!textures[id]; },
      release: function (id) { textures[id] = null; },
      read: function (heap, ptr, w, h) {
        heap.set(ctx.getImageData(0, 0, w, h).data, ptr);
        return true;
      },
      maxSide: function () { return 8192; },
      ownsCanvases: true,
    };
  }

  // A drawer that records a frame's drawing and hands it to `inner` only if
  // it differs from the last frame's (or a texture changed since, or the
  // canvas size): a still screen (the ad question, a menu) then costs the
  // browser nothing a frame, where drawing it again took 8 ms of the page's
  // thread on a 3x phone. Recorded values are copies of the frame's numbers,
  // so `inner` reads them at the offsets it would read the wasm memory at.
  function unchangedFramesKept(inner) {
    var rec = [], last = null, changed = true, presented = false, lastW = 0, lastH = 0;
    function same(a, b) {
      if (!b || a.length !== b.length) return false;
      for (var i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
      return true;
    }
    function copy(F, p, n) { for (var i = 0; i < n; i++) rec.push(F[p + i]); }
    function present() {
      if (presented) return;
      presented = true;
      if (!changed && canvas.width === lastW && canvas.height === lastH && same(rec, last)) {
        figures.keptFrames = (figures.keptFrames || 0) + 1;
        return;
      }
      changed = false;
      lastW = canvas.width; lastH = canvas.height;
      inner.begin();
      for (var i = 0; i < rec.length;) {
        var op = rec[i];
        if (op === 0) { inner.clear(rec[i + 1], rec[i + 2], rec[i + 3], rec[i + 4], rec[i + 5], rec[i + 6], rec[i + 7]); i += 8; }
        else if (op === 1) { inner.quad(rec[i + 1], rec, i + 2, i + 10, rec[i + 14], rec[i + 15], rec[i + 16], rec[i + 17]); i += 18; }
        else if (op === 2) {
          var n = rec[i + 2], o = i + 3 + n * 4;
          inner.triangles(rec[i + 1], rec, i + 3, n, rec[o], rec[o + 1], rec[o + 2], rec[o + 3]);
          i = o + 4;
        } else if (op === 3) { inner.pushClip(rec[i + 1], rec[i + 2], rec[i + 3], rec[i + 4]); i += 5; }
        else { inner.popClip(); i += 1; }
      }
      inner.end();
      var done = last || [];
      last = rec;
      rec = done;
    }
    function textureChanged(result) { changed = true; return result; }
    return {
      name: inner.name,
      begin: function () {
        fitCanvas();
        rec.length = 0;
        presented = false;
      },
      clear: function (x, y, w, h, r, g, b) { rec.push(0, x, y, w, h, r, g, b); },
      quad: function (id, F, p, t, r, g, b, a) {
        rec.push(1, id);
        copy(F, p, 8);
        copy(F, t, 4);
        rec.push(r, g, b, a);
      },
      triangles: function (id, F, p, n, r, g, b, a) {
        rec.push(2, id, n);
        copy(F, p, n * 4);
        rec.push(r, g, b, a);
      },
      pushClip: function (x, y, w, h) { rec.push(3, x, y, w, h); },
      popClip: function () { rec.push(4); },
      end: present,
      finish: function () { inner.finish(); },
      fromCanvas: function (id, c) { return textureChanged(inner.fromCanvas(id, c)); },
      fromPixels: function (id, data, w, h, nearest) { return textureChanged(inner.fromPixels(id, data, w, h, nearest)); },
      updatePixels: function (id, x, y, data, w, h) { return textureChanged(inner.updatePixels(id, x, y, data, w, h)); },
      has: function (id) { return inner.has(id); },
      release: function (id) { changed = true; inner.release(id); },
      read: function (heap, ptr, w, h) {
        present();
        return inner.read(heap, ptr, w, h);
      },
      maxSide: function () { return inner.maxSide(); },
      ownsCanvases: inner.ownsCanvases,
    };
  }

  // The 2D canvas by default: in headless chromium (no GPU) a whole frame
  // took 3.7 ms with it against 20.8 ms with WebGL (tools/web_measure.mjs,
  // docs/web.md); ?draw=webgl picks WebGL, which falls back to the 2D canvas.
  var draw = null;
  if (query.get('draw') === 'webgl') {
    try { draw = glDrawer(); } catch (e) { console.warn('WebGL drawing failed, using the 2D canvas: ' + e); }
  }
  if (!draw) draw = canvasDrawer();
  figures.drawer = draw.name;
  // The 2D canvas keeps its picture between frames: a frame that draws the
  // same as the last one, with no texture changed, is not drawn again.
  if (draw.ownsCanvases) draw = unchangedFramesKept(draw);
  studio.draw = draw;
  var syncEachFrame = query.get('sync') === '1';  // for measuring: wait for the drawing to finish each frame

  studio.endFrame = function () {
    draw.end();
    if (captureNext) {
      var w = canvas.width, h = canvas.height, px = new Uint8Array(w * h * 4), resolve = captureNext;
      captureNext = null;
      draw.read(px, 0, w, h);
      lastFrame = { width: w, height: h, pixels: px };
      resolve({ width: w, height: h });
    }
    if (syncEachFrame) draw.finish();
    updateScreenText();
    if (studio.gallery) studio.gallery.afterFrame();
    if (figures.firstFrameMs === null) figures.firstFrameMs = performance.now();
    // The loading note stays until a frame has every picture it asked for.
    if (figures.completeFrameMs === null && pendingPictures === 0) {
      figures.completeFrameMs = performance.now();
      var loading = document.getElementById('loading');
      if (loading) loading.remove();
      setTimeout(decodeTheRest, 200);
      setTimeout(function () { studio.audio.decodeAll(sounds); }, 100);
    }
  };
  studio.frameTiming = function (ms) {
    figures.frames++;
    if (figures.stepMs.length < 20000) figures.stepMs.push(ms);
  };

  // ---- pictures and text ---------------------------------------------------

  // Every picture file of the data, by path: decoded by the browser when
  // first drawn (and the rest in the background once the game runs). A
  // texture asked for before its picture is decoded stays clear until then,
  // and is drawn into once it is, one texture a task, so that no single task
  // of the page's start holds the browser long.
  var pictures = new Map();  // path -> { img, ready, failed, started, waiting: [ {id, w, h, dropped} ] }
  var pendingPictures = 0;
  var waitingFor = new Map();  // texture id -> its entry in a picture's waiting list or the raster queue
  var rasterQueue = [];        // textures whose picture is decoded, to be drawn into
  var sounds = [];
  var scratch = document.createElement('canvas');
  // Read back by the upload to WebGL: kept in memory, not on the GPU.
  var scratchContext = scratch.getContext('2d', { willReadFrequently: true });
  function rasterCanvas(w, h) {
    var c = draw.ownsCanvases ? document.createElement('canvas') : scratch;
    c.width = w; c.height = h;
    var x = c === scratch ? scratchContext : c.getContext('2d');
    x.clearRect(0, 0, w, h);
    return [c, x];
  }
  // The browser rasterises the picture (SVG art at exactly this size). A
  // canvas draws lazily: reading a pixel back makes it draw now, in this
  // task, not in the first frame that shows the texture.
  function raster(id, img, w, h) {
    var cx = rasterCanvas(w, h);
    cx[1].imageSmoothingQuality = 'high';
    if (img) {
      cx[1].drawImage(img, 0, 0, w, h);
      if (draw.ownsCanvases) cx[1].getImageData(0, 0, 1, 1);
    }
    return draw.fromCanvas(id, cx[0]);
  }
  // Another task, soon: a zero timeout, or an idle moment between frames for work that can wait.
  function soon(fn) { setTimeout(fn, 0); }
  function whenIdle(fn) {
    if (window.requestIdleCallback) requestIdleCallback(fn, { timeout: 500 });
    else setTimeout(fn, 4);
  }
  function drawQueuedRaster() {
    var t = rasterQueue.shift();
    if (!t) return;
    if (rasterQueue.length) soon(drawQueuedRaster);
    if (t.dropped) return;
    waitingFor.delete(t.id);
    pendingPictures--;
    raster(t.id, t.p.img, t.w, t.h);
  }
  function decode(path, p) {
    if (p.started) return;
    p.started = true;
    var bytes = FS.readFile(path);
    var type = /\.svg$/i.test(path) ? 'image/svg+xml' : 'image/png';
    var img = new Image();
    img.src = URL.createObjectURL(new Blob([bytes], { type: type }));
    img.decode().then(function () {
      p.img = img;
      p.ready = true;
    }, function () {
      p.failed = true;
      console.warn('cannot decode picture ' + path);
    }).then(function () {
      if (!p.waiting.length) return;
      if (!rasterQueue.length) soon(drawQueuedRaster);
      rasterQueue.push.apply(rasterQueue, p.waiting);
      p.waiting = [];
    });
  }
  function dropWaiting(id) {
    var t = waitingFor.get(id);
    if (!t) return;
    waitingFor.delete(id);
    t.dropped = true;
    t.p.waiting = t.p.waiting.filter(function (w) { return w !== t; });
    pendingPictures--;
  }
  studio.picture = function (id, path, w, h) {
    var p = pictures.get(path);
    if (!p) return false;
    dropWaiting(id);
    if (p.ready || p.failed) return raster(id, p.img, w, h);
    raster(id, null, 1, 1);
    var t = { id: id, w: w, h: h, p: p, dropped: false };
    p.waiting.push(t);
    waitingFor.set(id, t);
    pendingPictures++;
    // The decode starts after this frame, which has enough to do.
    if (!p.started) soon(function () { decode(path, p); });
    return true;
  };
  // A texture let go before its picture came is not drawn into (its id may be reused).
  studio.releaseTexture = function (id) {
    dropWaiting(id);
    textOf[id] = undefined;
    draw.release(id);
  };
  // A picture as pixels, at once if the browser has decoded it.
  studio.rasterise = function (path, w, h, heap, ptr) {
    var p = pictures.get(path);
    if (!p) return 0;
    if (p.failed) return -2;
    if (!p.ready) {
      decode(path, p);
      return -1;
    }
    scratch.width = w; scratch.height = h;
    scratchContext.clearRect(0, 0, w, h);
    scratchContext.drawImage(p.img, 0, 0, w, h);
    heap.set(scratchContext.getImageData(0, 0, w, h).data, ptr);
    return 1;
  };
  // The pictures no screen has asked for yet, started in the page's idle
  // moments: a few milliseconds' worth each (the browser then parses each
  // picture in a task of its own).
  function decodeTheRest() {
    var left = [];
    pictures.forEach(function (p, path) { if (!p.started) left.push(path); });
    (function next(idle) {
      var until = performance.now() + 3;
      do {
        if (!left.length) return;
        var path = left.shift();
        decode(path, pictures.get(path));
      } while (idle && performance.now() < until && idle.timeRemaining() > 3);
      whenIdle(next);
    })();
  }

  var fonts = new Set();
  studio.fontKnown = function (name) { return fonts.has(name); };
  var measurer = document.createElement('canvas').getContext('2d');
  // White text on a clear background, lines broken at '\n' and, with a wrap
  // width, between words; the line height is the font's own.
  studio.text = function (id, font, px, wrap, align, text) {
    var spec = px + 'px "' + font + '"';
    measurer.font = spec;
    var lines = [];
    text.split('\n').forEach(function (para) {
      if (!wrap) { lines.push(para); return; }
      var words = para.split(' '), line = '';
      for (var i = 0; i < words.length; i++) {
        var next = line ? line + ' ' + words[i] : words[i];
        if (line && measurer.measureText(next).width > wrap) {
          lines.push(line);
          line = words[i];
        } else {
          line = next;
        }
      }
      lines.push(line);
    });
    var m = measurer.measureText('Hg');
    var ascent = Math.ceil(m.fontBoundingBoxAscent || px * 0.93), descent = Math.ceil(m.fontBoundingBoxDescent || px * 0.24);
    var lineH = ascent + descent;
    var widths = lines.map(function (l) { return measurer.measureText(l).width; });
    var w = Math.ceil(Math.max.apply(null, widths.concat([0])));
    if (wrap) w = Math.min(w, Math.max(wrap, 1));
    var h = lineH * lines.length;
    if (w < 1 || h < 1 || lines.join('').trim() === '') return null;
    var cx = rasterCanvas(w, h), x = cx[1];
    x.font = spec;
    x.fillStyle = '#fff';
    x.textBaseline = 'alphabetic';
    for (var k = 0; k < lines.length; k++) {
      var lx = align === 1 ? (w - widths[k]) / 2 : align === 2 ? w - widths[k] : 0;
      x.fillText(lines[k], lx, k * lineH + ascent);
    }
    if (!draw.fromCanvas(id, cx[0])) return null;
    textOf[id] = text;
    return [w, h];
  };

  function tight(heap, ptr, w, h, stride) {
    if (stride === w * 4) return heap.subarray(ptr, ptr + w * h * 4);
    var out = new Uint8Array(w * h * 4);
    for (var y = 0; y < h; y++) out.set(heap.subarray(ptr + y * stride, ptr + y * stride + w * 4), y * w * 4);
    return out;
  }
  studio.pixelTexture = function (id, heap, ptr, w, h, stride, nearest) { return draw.fromPixels(id, tight(heap, ptr, w, h, stride), w, h, !!nearest); };
  studio.updatePixels = function (id, x, y, heap, ptr, w, h, stride) { return draw.updatePixels(id, x, y, tight(heap, ptr, w, h, stride), w, h); };

  // ---- input ---------------------------------------------------------------

  var queue = [];  // six numbers a record: kind, then its values
  var MAX_QUEUED = 4096;
  function push(kind, a, b, c, d) {
    if (queue.length / 6 >= MAX_QUEUED) return;
    queue.push(kind, a || 0, b || 0, c || 0, d || 0, 0);
  }
  studio.takeEvents = function (heap, at, max) {
    var n = Math.min(max, queue.length / 6);
    for (var i = 0; i < n * 6; i++) heap[at + i] = queue[i];
    queue.splice(0, n * 6);
    return n;
  };
  function canvasPoint(e) {
    var r = canvas.getBoundingClientRect();
    var sx = canvas.width / (r.width || 1), sy = canvas.height / (r.height || 1);
    return [(e.clientX - r.left) * sx, canvas.height - (e.clientY - r.top) * sy];
  }
  var down = new Set();
  function pointer(kind, e) {
    var touch = e.pointerType === 'touch' ? 1 : 0;
    if (kind === 0) {
      if (!touch && e.button !== 0) return;
      down.add(e.pointerId);
      try { canvas.setPointerCapture(e.pointerId); } catch (err) {}
    } else if (!down.has(e.pointerId)) {
      if (kind === 2 || touch) return;  // a mouse moving with no button down still moves the pointer
    }
    if (kind === 2) down.delete(e.pointerId);
    var p = canvasPoint(e);
    push(kind, p[0], p[1], e.pointerId, touch);
  }
  canvas.addEventListener('pointerdown', function (e) { e.preventDefault(); pointer(0, e); userGesture(e); });
  canvas.addEventListener('pointermove', function (e) { pointer(1, e); });
  canvas.addEventListener('pointerup', function (e) { e.preventDefault(); pointer(2, e); userGesture(e); });
  canvas.addEventListener('pointercancel', function (e) { pointer(2, e); });
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  // No page scrolling, zooming or text selection under a finger.
  canvas.addEventListener('touchstart', function (e) { e.preventDefault(); }, { passive: false });
  canvas.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });

  var KEYS = { Escape: 1, BrowserBack: 2, GoBack: 2, ArrowLeft: 3, ArrowRight: 4, ArrowUp: 5, ArrowDown: 6, Enter: 7, ' ': 8 };
  window.addEventListener('keydown', function (e) {
    var k = KEYS[e.key];
    if (k) e.preventDefault();
    push(3, k || 0, e.repeat ? 1 : 0);
    userGesture();
  });
  window.addEventListener('keyup', function (e) { push(4, KEYS[e.key] || 0); });
  // The browser's back (button, gesture) is the game's back key: an entry of
  // our own in the history takes it, and is put back each time.
  if (history.pushState) {
    history.pushState({ studio: 1 }, '');
    window.addEventListener('popstate', function () {
      push(3, 2, 0);
      push(4, 2);
      history.pushState({ studio: 1 }, '');
    });
  }
  document.addEventListener('visibilitychange', function () {
    if (!Module.calledRun || !Module._web_page_hidden) return;
    if (document.visibilityState === 'hidden') Module._web_page_hidden(0); else Module._web_page_shown();
  });
  window.addEventListener('pagehide', function () { if (Module._web_page_hidden) Module._web_page_hidden(1); });

  // ---- full screen, keeping awake ------------------------------------------

  // A phone's first tap takes the game full screen, held sideways where the
  // browser allows (?fullscreen=0: never by itself; ?fullscreen=1: from the
  // first tap or click whatever the device).
  var wantFull = query.get('fullscreen') === '1', firstTap = true;
  function fullElement() { return document.fullscreenElement || document.webkitFullscreenElement; }
  function lockSideways() {
    try {
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function () {});
    } catch (e) {}
  }
  function enterFull() {
    var el = document.documentElement, req = el.requestFullscreen || el.webkitRequestFullscreen;
    if (!req) return;
    try {
      var p = req.call(el);
      if (p && p.then) p.then(function () { wantFull = false; lockSideways(); }, function () { wantFull = true; });
      else wantFull = false;
    } catch (e) { wantFull = true; }
  }
  // Browsers go full screen only from a tap or key: a request between taps waits for the next one.
  function userGesture(e) {
    studio.audio.unlock();
    if (firstTap) {
      firstTap = false;
      if (e && e.pointerType === 'touch' && query.get('fullscreen') !== '0') wantFull = true;
    }
    if (ended) return;
    if (wantFull && !fullElement()) enterFull();
  }
  studio.setFullScreen = function (on) {
    if (on) {
      if (fullElement()) return;
      wantFull = true;
      enterFull();
    } else {
      wantFull = false;
      var exit = document.exitFullscreen || document.webkitExitFullscreen;
      if (fullElement() && exit) exit.call(document);
    }
  };
  var wakeLock = null;
  studio.keepAwake = function (on) {
    if (on && !wakeLock && navigator.wakeLock) {
      navigator.wakeLock.request('screen').then(function (l) { wakeLock = l; }, function () {});
    } else if (!on && wakeLock) {
      wakeLock.release();
      wakeLock = null;
    }
  };
  // The safe area: CSS's env(safe-area-inset-*) read off a probe, in canvas pixels.
  var probe = document.createElement('div');
  probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
    'padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)';
  document.body.appendChild(probe);
  studio.screenInfo = function () {
    fitCanvas();
    var dpr = studio.drawRatio();
    var cs = getComputedStyle(probe), k = canvas.width / (canvas.clientWidth || 1);
    var inset = function (side) { return Math.round((parseFloat(cs['padding' + side]) || 0) * k); };
    return [canvas.width, canvas.height, Math.round(screen.width * dpr), Math.round(screen.height * dpr), fullElement() ? 1 : 0, 0,
      inset('Left'), inset('Top'), inset('Right'), inset('Bottom')];
  };

  // ---- sound ---------------------------------------------------------------

  studio.audio = (function () {
    var AC = window.AudioContext || window.webkitAudioContext;
    var OAC = window.OfflineAudioContext || window.webkitOfflineAudioContext;
    // The audio context is made on the first tap: browsers hold sound until
    // then anyway, and making one took a third of the start-up's time. The
    // sounds are decoded before that by an offline context, which opens no
    // sound device; their buffers play in the real one.
    var ctx = null, decoder = null, buffers = new Map(), voices = new Map(), next = 0;
    function context() {
      if (!ctx && AC) {
        try { ctx = new AC(); } catch (e) { ctx = null; }
        if (ctx) voices.forEach(connect);
      }
      return ctx;
    }
    function decodingContext() {
      if (ctx) return ctx;
      if (!decoder && OAC) {
        try { decoder = new OAC(2, 1, 48000); } catch (e) { decoder = null; }
      }
      return decoder || context();
    }
    function connect(v) {
      if (v.gain) return;
      v.gain = ctx.createGain();
      v.gain.gain.value = v.volume;
      v.gain.connect(ctx.destination);
      start(v);
    }
    function start(v) {
      var buf = buffers.get(v.path);
      if (!(buf instanceof AudioBuffer) || v.src || !v.gain) return;
      var src = ctx.createBufferSource();
      src.buffer = buf;
      src.loop = v.loop;
      src.connect(v.gain);
      src.onended = function () { if (!v.loop) voices.delete(v.id); };
      src.start();
      v.src = src;
    }
    return {
      // Every sound file decoded once, while the page loads: one file a
      // task (the browser decodes off the page's thread).
      decodeAll: function (files) {
        var c = decodingContext(), left = files.slice();
        if (!c) return;
        (function next() {
          var f = left.shift();
          if (f === undefined) return;
          var bytes = FS.readFile(f);
          var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
          c.decodeAudioData(copy, function (b) {
            buffers.set(f, b);
            voices.forEach(function (v) { if (v.path === f && v.loop) start(v); });
          }, function () { console.warn('cannot decode ' + f); });
          setTimeout(next, 0);
        })();
      },
      unlock: function () {
        var c = context();
        if (c && c.state !== 'running') c.resume();
      },
      play: function (path, loop, volume) {
        if (!AC) return -1;
        // Before the first touch there is no sound: a one-off sound would
        // come late in a burst, so only looping ones wait for it.
        if ((!ctx || ctx.state !== 'running') && !loop) return -1;
        var id = next++;
        var v = { id: id, path: path, loop: loop, volume: volume, gain: null, src: null };
        voices.set(id, v);
        if (ctx) connect(v);
        return id;
      },
      stop: function (id) {
        var v = voices.get(id);
        if (!v) return;
        voices.delete(id);
        if (v.src) try { v.src.stop(); } catch (e) {}
        if (v.gain) v.gain.disconnect();
      },
      volume: function (id, volume) {
        var v = voices.get(id);
        if (!v) return;
        v.volume = volume;
        if (v.gain) v.gain.gain.value = volume;
      },
      // The files of the looping sounds that are playing (the browser test's question).
      looping: function () {
        var files = [];
        voices.forEach(function (v) { if (v.loop && v.src && ctx.state === 'running') files.push(v.path); });
        return files;
      },
    };
  })();

  // ---- the store -----------------------------------------------------------

  studio.storeRead = function (key) {
    try { return window.localStorage.getItem(key); } catch (e) { return null; }
  };
  // A copy that is checked: the damaged text kept aside must be all there.
  studio.storeCopy = function (from, to) {
    try {
      var text = window.localStorage.getItem(from);
      if (text === null) return 'nothing to copy';
      window.localStorage.setItem(to, text);
      if (window.localStorage.getItem(to) !== text) return 'the copy is not the same';
      return true;
    } catch (e) {
      return (e && e.name ? e.name + ': ' : '') + (e && e.message ? e.message : 'local storage refused the copy');
    }
  };
  studio.storeWrite = function (key, text) {
    try {
      window.localStorage.setItem(key, text);
      return true;
    } catch (e) {
      return (e && e.name ? e.name + ': ' : '') + (e && e.message ? e.message : 'local storage refused the write');
    }
  };

  // ---- what the browser test asks (tests/web) ------------------------------

  // Canvas pixels (y up) to the page's CSS pixels (y down), where a tap lands.
  function toPage(x, y) {
    var r = canvas.getBoundingClientRect();
    return { x: r.left + x / canvas.width * r.width, y: r.top + (canvas.height - y) / canvas.height * r.height };
  }
  function pointFrom(fn, arg) {
    var out = _malloc(8);
    try {
      var ok = arg === undefined ? fn(out) : fn(arg, out);
      return ok ? toPage(HEAPF32[out >> 2], HEAPF32[(out >> 2) + 1]) : null;
    } finally {
      _free(out);
    }
  }
  function withString(text, fn) {
    var n = lengthBytesUTF8(text) + 1, p = _malloc(n);
    stringToUTF8(text, p, n);
    try { return fn(p); } finally { _free(p); }
  }
  studio.test = {
    // Where an object (a scene path, as scripts name it) is on the page; null when it is not on screen.
    pointOf: function (path) { return withString(path, function (p) { return pointFrom(Module._web_point_of, p); }); },
    colliderPoint: function (path) { return withString(path, function (p) { return pointFrom(Module._web_collider_point, p); }); },
    adClosePoint: function () { return pointFrom(Module._web_ad_close_point); },
    scene: function () { return UTF8ToString(Module._web_scene_name()); },
    active: function (path) { return withString(path, function (p) { return Module._web_is_active(p) === 1; }); },
    loopingSounds: function () { return studio.audio.looping(); },
    pref: function (key, fallback) { return withString(key, function (p) { return Module._web_pref(p, fallback === undefined ? -1 : fallback); }); },
    // The pixels of the next frame the game draws, rows top to bottom, RGBA.
    nextFrame: function () {
      return new Promise(function (resolve) { captureNext = resolve; });
    },
  };
  var captureNext = null, lastFrame = null;
  // In the frame captured by nextFrame: the colour at a page point, and how much of it is drawn.
  studio.test.pixelAt = function (pageX, pageY) {
    var r = canvas.getBoundingClientRect(), f = lastFrame;
    var x = Math.min(f.width - 1, Math.max(0, Math.floor((pageX - r.left) / r.width * f.width)));
    var y = Math.min(f.height - 1, Math.max(0, Math.floor((pageY - r.top) / r.height * f.height)));
    var o = (y * f.width + x) * 4;
    return [f.pixels[o], f.pixels[o + 1], f.pixels[o + 2]];
  };
  studio.test.frameSummary = function () {
    var f = lastFrame, px = f.pixels, lit = 0, colours = new Set();
    for (var i = 0; i < px.length; i += 4) {
      if (px[i] + px[i + 1] + px[i + 2] > 24) lit++;
      colours.add((px[i] >> 4) << 8 | (px[i + 1] >> 4) << 4 | (px[i + 2] >> 4));
    }
    return { width: f.width, height: f.height, litShare: lit / (px.length / 4), colours: colours.size };
  };

  // ---- start-up ------------------------------------------------------------

  // Quit: the page leaves full screen and says the studio is closed, with a
  // button that opens it again (a reload), in place of the last frame.
  var ended = false;
  studio.runEnded = function (code) {
    ended = true;
    figures.exitCode = code;
    studio.setFullScreen(false);
    studio.keepAwake(false);
    canvas.style.visibility = 'hidden';
    var loading = document.getElementById('loading');
    if (loading) loading.remove();
    var note = document.getElementById('ended');
    if (note) {
      note.hidden = false;
      var again = document.getElementById('reopen');
      if (again) again.focus();
    }
  };

  // The words on the screen, for a screen reader: each text the game drew in
  // a frame, gathered into the page's live region when they change.
  var textOf = [], drawnTexts = [], shownText = '', textCheckedAt = 0;
  studio.noteDrawn = function (id) {
    var t = textOf[id];
    if (t !== undefined && drawnTexts.indexOf(t) < 0) drawnTexts.push(t);
  };
  function updateScreenText() {
    var now = performance.now();
    if (now - textCheckedAt < 500) {
      drawnTexts.length = 0;
      return;
    }
    textCheckedAt = now;
    var text = drawnTexts.join('. ').replace(/\s+/g, ' ').trim();
    drawnTexts.length = 0;
    if (text === shownText) return;
    shownText = text;
    var region = document.getElementById('screen-text');
    if (region) region.textContent = text;
  }

  function filesUnder(dir, test, out) {
    FS.readdir(dir).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = dir + '/' + name;
      if (FS.isDir(FS.stat(path).mode)) filesUnder(path, test, out);
      else if (test.test(name)) out.push(path);
    });
    return out;
  }
  function loadFont(name) {
    var bytes = FS.readFile('/fonts/' + name + '.ttf');
    var face = new FontFace(name, bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength));
    return face.load().then(function (f) { document.fonts.add(f); fonts.add(name); }, function () { console.warn('cannot load font ' + name); });
  }

  // One tab at a time: two tabs on one store each write their own values over
  // the other's. The lock is held while the page lives; a second tab says so
  // and never starts the game, so it reads and writes nothing.
  function startInTheOnlyTab(start) {
    if (!navigator.locks || !navigator.locks.request) return start();
    navigator.locks.request('tattoo-studio', { ifAvailable: true }, function (lock) {
      if (!lock) {
        figures.otherTab = true;
        var loading = document.getElementById('loading');
        if (loading) loading.remove();
        var note = document.getElementById('other-tab');
        if (note) note.hidden = false;
        return;
      }
      start();
      return new Promise(function () {});
    });
  }

  Module.onRuntimeInitialized = function () {
    figures.runtimeMs = performance.now();
    filesUnder('/data', /\.(svg|png)$/i, []).forEach(function (path) { pictures.set(path, { img: null, ready: false, failed: false, started: false, waiting: [] }); });
    var fontNames = FS.readdir('/fonts').filter(function (n) { return /\.ttf$/.test(n); }).map(function (n) { return n.replace(/\.ttf$/, ''); });
    sounds = filesUnder('/data', /\.(wav|ogg)$/i, []);
    startInTheOnlyTab(function () {
      Promise.all(fontNames.map(loadFont).concat([studio.gallery ? studio.gallery.load('/save') : Promise.resolve()])).then(function () {
        figures.fontsMs = performance.now();
        // The player's files (the kept tattoos, the records) under /save; the
        // gallery's are kept in IndexedDB (gallery_store.js).
        var args = ['--save-dir', '/save'];
        if (query.get('scene')) args.push('--scene', query.get('scene'));
        if (query.get('seed')) args.push('--seed', query.get('seed'));
        if (query.get('autoplay') === '1') args.push('--autoplay');
        Module.callMain(args);
      });
    });
  };
})();
