'use strict';
// The offline copy of the game: on install it stores the page and the files of both editions
// (those that the server has), then serves every request of this origin from the store first
// and from the network otherwise. Responses are stored as the server sent them, headers
// included, so a page served from the store stays cross-origin isolated.
//
// The build stamps kVersion with a digest of the files, so a new build gets a store of its own
// and the old one is deleted once the new worker takes over.
const kVersion = '@VERSION@';
const kCache = 'dogwatch-' + kVersion;
const kFiles = [
  './',
  'index.html',
  'page.js',
  'manifest.webmanifest',
  'icon-192.png',
  'icon-512.png',
  'dogwatch.js',
  'dogwatch.wasm',
  'dogwatch.data',
  'dogwatch-mt.js',
  'dogwatch-mt.wasm',
  'dogwatch-mt.worker.js',
  'dogwatch-mt.data',
];

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    // One edition may be missing from a build: store what is there, and fail only when the page
    // itself cannot be had.
    const stored = await Promise.all(kFiles.map(async (file) => {
      try {
        const response = await fetch(file, { cache: 'no-cache' });
        if (!response.ok) return false;
        await cache.put(file, response);
        return true;
      } catch (e) {
        return false;
      }
    }));
    if (!stored[0]) throw new Error('the page could not be stored');
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('dogwatch-') && name !== kCache) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    // The page is one file whatever its query (?seed=N).
    const key = request.mode === 'navigate' ? new URL('./', self.registration.scope).href : request;
    const hit = await cache.match(key, { ignoreSearch: true });
    if (hit) return hit;
    const response = await fetch(request);
    if (response.ok && response.type === 'basic') cache.put(request, response.clone()).catch(() => {});
    return response;
  })());
});
