// The service worker: keeps every file of the game, so that the page opens and plays with the network
// off. The build names the cache after the files' hash; a new build's worker fills its own cache and
// drops the old ones.
const CACHE = "hotel-@HOTEL_CACHE_VERSION@";
const FILES = [
  "./",
@HOTEL_CACHED_FILES@];

// What the page downloaded already (the big files, named by version) is taken from "hotel-downloads".
async function keep() {
  const cache = await caches.open(CACHE);
  const downloads = await caches.open("hotel-downloads");
  await Promise.all(FILES.map(async (file) => {
    const copy = await downloads.match(file);
    if (copy) await cache.put(file, copy);
    else await cache.add(file);
  }));
  await caches.delete("hotel-downloads");
}

self.addEventListener("install", (event) => {
  event.waitUntil(keep().then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith("hotel-") && n !== CACHE && n !== "hotel-downloads")
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The game's own files from the cache, anything else from the network.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(event.request)
    .then((kept) => kept || fetch(event.request))));
});
