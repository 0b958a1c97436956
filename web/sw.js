// sw.js — keeps the site in the browser, so that the page opens and plays
// without the network once it has been opened. Each build has a cache of its
// own, named by the hash of the site's files (written in at the build, see
// worker_stamp.cmake): a new build's worker fills its own cache on its first
// load and then drops the others. The page is then served from the cache
// first, so a school's flaky network does not matter; the browser still
// asks for this file at every load and so learns of a new build.
'use strict';
var CACHE = 'relocan-@SITE_HASH@';
var FILES = ['./', 'index.html', 'relocan.js', 'relocan.wasm', 'relocan.data', 'fonts.txt',
             'manifest.webmanifest'];

self.addEventListener('install', function (e) {
  e.waitUntil(caches.open(CACHE).then(function (cache) {
    // Past the HTTP cache: this build's files, not what an earlier one left.
    return cache.addAll(FILES.map(function (f) { return new Request(f, {cache: 'reload'}); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (e) {
  e.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) {
      return k.indexOf('relocan-') === 0 && k !== CACHE;
    }).map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (e) {
  if (e.request.method !== 'GET') return;
  e.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(e.request, {ignoreSearch: true}).then(function (hit) {
      return hit || fetch(e.request);
    });
  }));
});
