// The service worker that keeps the game playable offline. The build fills in its names: a
// new build is a new worker, whose cache holds that build's files and replaces the old one.
'use strict';
const BUILD = '@HACKMIRE_BUILD@';
const CACHE = 'hackmire-' + BUILD;
const FILES = [
  'hackmire.html', '@HACKMIRE_JS@', '@HACKMIRE_WASM@', '@HACKMIRE_DATA@',
  'manifest.webmanifest', 'icon-192.png', 'icon-512.png', 'icon-maskable-512.png', 'promo.zip',
];

// The page registers this worker only after its first frame, so these requests find the
// files in the browser's HTTP cache instead of downloading them a second time.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('hackmire-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The cached build first, so a start never waits on the network; anything else (a promotion
// bundle from elsewhere, a file of a newer build) goes to the network as it would without us.
// The page's address carries the command line in its query, which the cached copy ignores.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  const page = new URL(request.url).pathname.endsWith('/hackmire.html');
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: page }))
    .then((hit) => hit || fetch(request)));
});
