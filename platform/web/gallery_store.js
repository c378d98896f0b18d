// The player's kept tattoos (gallery/ of the save folder, /save in the page's
// memory file system) in IndexedDB, so "Your tattoos" lasts like the
// progress does (prepended to the build's JavaScript, after studio.js).
// Before the game starts, what IndexedDB holds is written into the folder;
// while it runs, the folder is looked at once a second and what changed is
// written back. The game's PNGs are uncompressed (the web build has no zlib);
// IndexedDB keeps them deflated by the browser (CompressionStream), the same
// pixels in a tenth of the bytes, and they come back uncompressed for the game.
(function () {
  'use strict';
  var studio = Module.studio;
  var DB = 'tattoo-studio', STORE = 'files', FOLDER = 'gallery';
  var root = null, known = new Map(), lastLook = 0, busy = false, db = null;

  function request(r) {
    return new Promise(function (resolve, reject) {
      r.onsuccess = function () { resolve(r.result); };
      r.onerror = function () { reject(r.error); };
    });
  }
  function openDb() {
    var r = indexedDB.open(DB, 1);
    r.onupgradeneeded = function () { r.result.createObjectStore(STORE); };
    return request(r);
  }
  function store(mode) { return db.transaction(STORE, mode).objectStore(STORE); }
  function warn(text) { Module.printErr('gallery store: ' + text); }

  // ---- PNG: the same rows, deflated or in stored blocks ----------------------

  var crcTable = null;
  function crc32(bytes, from, to) {
    if (!crcTable) {
      crcTable = new Int32Array(256);
      for (var n = 0; n < 256; n++) {
        var c = n;
        for (var k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        crcTable[n] = c;
      }
    }
    var crc = -1;
    for (var i = from; i < to; i++) crc = crcTable[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
    return (crc ^ -1) >>> 0;
  }
  function through(stream, bytes) {
    return new Response(new Blob([bytes]).stream().pipeThrough(stream)).arrayBuffer().then(function (b) { return new Uint8Array(b); });
  }
  // A zlib stream of stored blocks, which the game's PNG reader takes.
  function storedZlib(raw) {
    var blocks = Math.max(1, Math.ceil(raw.length / 65535));
    var out = new Uint8Array(2 + raw.length + blocks * 5 + 4), o = 0;
    out[o++] = 0x78; out[o++] = 0x01;
    for (var b = 0; b < blocks; b++) {
      var start = b * 65535, len = Math.min(65535, raw.length - start);
      out[o++] = b === blocks - 1 ? 1 : 0;
      out[o++] = len & 0xff; out[o++] = len >> 8; out[o++] = ~len & 0xff; out[o++] = (~len >> 8) & 0xff;
      out.set(raw.subarray(start, start + len), o);
      o += len;
    }
    var a = 1, s = 0;
    for (var i = 0; i < raw.length; i++) {
      a = (a + raw[i]) % 65521;
      s = (s + a) % 65521;
    }
    out[o++] = s >> 8; out[o++] = s & 0xff; out[o++] = a >> 8; out[o++] = a & 0xff;
    return out;
  }
  // The PNG with its image data inflated and handed to pack (raw rows -> zlib stream).
  function repack(png, pack) {
    var view = new DataView(png.buffer, png.byteOffset, png.byteLength);
    var chunks = [], idat = [], at = 8;
    if (png.length < 8 || png[1] !== 0x50 || png[2] !== 0x4e || png[3] !== 0x47) return Promise.reject(new Error('not a PNG'));
    while (at + 12 <= png.length) {
      var len = view.getUint32(at), type = String.fromCharCode(png[at + 4], png[at + 5], png[at + 6], png[at + 7]);
      if (at + 12 + len > png.length) return Promise.reject(new Error('a cut PNG'));
      if (type === 'IDAT') {
        if (!idat.length) chunks.push(null);
        idat.push(png.subarray(at + 8, at + 8 + len));
      } else {
        chunks.push(png.subarray(at, at + 12 + len));
      }
      at += 12 + len;
      if (type === 'IEND') break;
    }
    return through(new DecompressionStream('deflate'), new Blob(idat)).then(pack).then(function (data) {
      var idatChunk = new Uint8Array(12 + data.length), v = new DataView(idatChunk.buffer);
      v.setUint32(0, data.length);
      idatChunk.set([0x49, 0x44, 0x41, 0x54], 4);
      idatChunk.set(data, 8);
      v.setUint32(8 + data.length, crc32(idatChunk, 4, 8 + data.length));
      var parts = [png.subarray(0, 8)].concat(chunks.map(function (c) { return c || idatChunk; }));
      var out = new Uint8Array(parts.reduce(function (n, p) { return n + p.length; }, 0)), o = 0;
      parts.forEach(function (p) { out.set(p, o); o += p.length; });
      return out;
    });
  }
  var isPng = function (name) { return /\.png$/i.test(name); };
  studio.compressPng = function (png) { return repack(png, function (raw) { return through(new CompressionStream('deflate'), raw); }); };
  studio.uncompressPng = function (png) { return repack(png, function (raw) { return storedZlib(raw); }); };

  // ---- the folder and IndexedDB ----------------------------------------------

  function folder() { return root + '/' + FOLDER; }
  function listFolder() {
    var out = new Map();
    try {
      FS.readdir(folder()).forEach(function (name) {
        if (name === '.' || name === '..' || name.indexOf('.tmp-') >= 0) return;
        var st = FS.stat(folder() + '/' + name);
        if (FS.isFile(st.mode)) out.set(name, st.mtime.getTime() + ':' + st.size);
      });
    } catch (e) {}
    return out;
  }
  function look() {
    var now = listFolder(), writes = [], gone = [];
    now.forEach(function (stamp, name) { if (known.get(name) !== stamp) writes.push([name, stamp]); });
    known.forEach(function (stamp, name) { if (!now.has(name)) gone.push(name); });
    if (!writes.length && !gone.length) return Promise.resolve();
    return Promise.all(writes.map(function (w) {
      var bytes = FS.readFile(folder() + '/' + w[0]);
      return (isPng(w[0]) ? studio.compressPng(bytes) : Promise.resolve(bytes)).then(function (kept) { return [w[0], w[1], kept]; });
    })).then(function (ready) {
      var s = store('readwrite');
      ready.forEach(function (r) { s.put(r[2], FOLDER + '/' + r[0]); });
      gone.forEach(function (name) { s.delete(FOLDER + '/' + name); });
      return new Promise(function (resolve, reject) {
        s.transaction.oncomplete = resolve;
        s.transaction.onerror = function () { reject(s.transaction.error); };
      }).then(function () {
        ready.forEach(function (r) { known.set(r[0], r[1]); });
        gone.forEach(function (name) { known.delete(name); });
      });
    });
  }

  studio.gallery = {
    // Fills the save folder's gallery/ from IndexedDB; a failure loses nothing stored and the game starts.
    load: function (saveDir) {
      root = saveDir;
      try { FS.mkdirTree(folder()); } catch (e) {}
      if (!window.indexedDB || !window.CompressionStream) {
        warn('this browser keeps the gallery for the visit only');
        return Promise.resolve();
      }
      return openDb().then(function (d) {
        db = d;
        var s = store('readonly');
        return Promise.all([request(s.getAllKeys()), request(s.getAll())]);
      }).then(function (kv) {
        return Promise.all(kv[0].map(function (key, i) {
          var name = String(key).slice(FOLDER.length + 1);
          if (String(key).indexOf(FOLDER + '/') !== 0 || !name || name.indexOf('/') >= 0) return null;
          var bytes = new Uint8Array(kv[1][i]);
          return (isPng(name) ? studio.uncompressPng(bytes) : Promise.resolve(bytes)).then(function (plain) {
            FS.writeFile(folder() + '/' + name, plain);
          }, function (e) { warn('cannot read ' + name + ': ' + e.message); });
        }));
      }).then(function () {
        known = listFolder();
      }, function (e) {
        warn('cannot open IndexedDB: ' + (e && e.message ? e.message : e));
        db = null;
      });
    },
    // Called after every frame: at most once a second, one look at the folder at a time.
    afterFrame: function () {
      if (!db || busy) return;
      var t = performance.now();
      if (t - lastLook < 1000) return;
      lastLook = t;
      busy = true;
      look().catch(function (e) { warn('cannot keep the gallery: ' + (e && e.message ? e.message : e)); }).then(function () { busy = false; });
    },
  };
})();
