// The service worker that keeps the game playable offline. The build fills in its names: a
// new build is a new worker, whose cache holds that build's files and replaces the old one.
'use strict';
const BUILD = '@HACKMIRE_BUILD@';
const CACHE = 'hackmire-' + BUILD;
const FILES = [
  'hackmire.html', '@HACKMIRE_JS@', '@HACKMIRE_WASM@', '@HACKMIRE_DATA@',
  'manifest.webmanifest', 'icon-192.png', 'icon-512.png', 'icon-maskable-512.png', 'loading.png', 'promo.zip',
];

// A first visit registers this worker as it starts, while the page is still downloading the
// program: the first worker of all fills its cache only once the page says its first frame is
// drawn ('drawn'), so these requests find the files in the browser's HTTP cache instead of
// downloading them a second time beside the page's own downloads. Should the word never come
// (the page closed, its start failed) it fills it after a while anyway. A newer build's worker
// installs beside the running one at once and waits: the page that found it plays on with its
// own files, and tells this one to take over ('take') when it starts again with the new build.
let pageDrawn;
const drawn = new Promise((done) => { pageDrawn = done; });
self.addEventListener('install', (event) => {
  const ready = self.registration.active ? Promise.resolve()
    : Promise.race([drawn, new Promise((done) => setTimeout(done, 60000))]);
  event.waitUntil(ready.then(() => caches.open(CACHE)).then((cache) => cache.addAll(FILES)));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take') self.skipWaiting();
  if (event.data === 'drawn') pageDrawn();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('hackmire-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The cached build first, so a start never waits on the network; anything else (a promotion
// bundle from elsewhere, a file of a newer build) goes to the network as it would without us.
// The page's address carries options in its query, which the cached copy ignores; the folder's
// own address is the page, as a web host answers it. Another page of the folder opened online
// (the tests' page) is kept too, so it opens offline as well.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const page = request.mode === 'navigate' || url.pathname.endsWith('.html');
  const folder = new URL('./', self.registration.scope).pathname;
  const key = url.pathname === folder ? new URL('hackmire.html', self.registration.scope).href : request;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const hit = await cache.match(key, { ignoreSearch: page });
    if (hit) return hit;
    const response = await fetch(request);
    if (page && request.mode === 'navigate' && response.ok) await cache.put(url.origin + url.pathname, response.clone());
    return response;
  }));
});
