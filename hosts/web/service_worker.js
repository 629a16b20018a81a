// The service worker of the BRELIX page: it keeps the page's files in a cache named after this
// build, so that after one visit the page starts without the network, and a new build (a new
// name) replaces the cache of the one before at the next visit. Made into sw.js at each build
// (hosts/web/service_worker.cmake).
'use strict';
const kCache = 'brelix-@BRELIX_WEB_BUILD_HASH@';
const kFiles = ['./', 'index.html', 'index.js', 'index.wasm', 'CITYDATA.TXT',
                'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  // Fetched afresh, past the browser's HTTP cache, so that the files are this build's.
  event.waitUntil(caches.open(kCache)
    .then((cache) => cache.addAll(kFiles.map((file) => new Request(file, {cache: 'reload'}))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith('brelix-') && name !== kCache)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The page's own files from the cache, anything else (and a file the cache lacks) from the net.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(kCache)
    .then((cache) => cache.match(request, {ignoreSearch: true}))
    .then((cached) => cached || fetch(request)));
});
