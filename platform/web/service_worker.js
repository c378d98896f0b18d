// The page's service worker: every file of the game is kept in the browser's
// cache when it is installed, and the page is served from there, so a later
// visit starts without the network and works offline. The build writes it
// (make_service_worker.mjs) with FILES and VERSION, a hash of those files: a
// new build is a new worker, which fetches the new files, takes over and
// drops the old cache.
'use strict';
const CACHE = 'tattoo-studio-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('tattoo-studio-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's own query (?scene=, ?log=1) picks nothing of the files.
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(request)));
});
