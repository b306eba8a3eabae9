// The service worker: keeps every file of one build so that the page starts, calculates and saves
// with no network, and lets a new build take over without ever mixing two builds' files.
//
// The build puts self.QuorvelBuild = { version, files: { path: sha256 } } above this text
// (scripts/web/offline-files.sh), so a new build is a new worker. Each build has a cache of its
// own, filled only with files whose hashes match its list, all or none. Each page stays with the
// build it was started from: the page and its workers are answered from that build's cache to the
// end, even after a newer worker has taken over; the next page opened gets the newest build. The
// unit list is not here: it lives in the origin's private file system, which no update touches.
'use strict';

const {version, files} = self.QuorvelBuild;
const cachePrefix = 'quorvel-build-';
const ownCache = cachePrefix + version;
// Which build each page or worker was started from, by client id: kept in a cache of its own so
// that it outlives this worker being stopped between events.
const pinCache = 'quorvel-clients';
const pins = new Map();

const scope = new URL(self.registration.scope);

// The caches opened so far, by name: every answer looks into one, and opening it again each time
// would cost the page's start a step for each of its files.
const opened = new Map();

function openCache(name)
{
    if (!opened.has(name))
        opened.set(name, caches.open(name));
    return opened.get(name);
}

function deleteCache(name)
{
    opened.delete(name);
    return caches.delete(name);
}

function pathOf(url)
{
    if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname))
        return null;
    const path = decodeURIComponent(url.pathname.slice(scope.pathname.length));
    return path === '' ? 'index.html' : path;
}

function keyOf(path)
{
    return new URL(path, scope).href;
}

function hex(buffer)
{
    return Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, '0'))
        .join('');
}

async function fetchVerified(path, hash)
{
    // Checked with the host, so that the bytes are the host's own now; a file the page has just
    // loaded comes from the HTTP cache when the host says it is unchanged.
    const response = await fetch(keyOf(path), {cache: 'no-cache'});
    if (!response.ok)
        throw new Error(`${path}: ${response.status}`);
    const digest = await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer());
    // A host part-way through replacing the files: this install fails and the next visit retries.
    if (hex(digest) !== hash)
        throw new Error(`${path} is not this build's file`);
    return response;
}

async function precache()
{
    const responses = await Promise.all(
        Object.entries(files).map(([path, hash]) => fetchVerified(path, hash)),
    );
    const cache = await openCache(ownCache);
    try {
        const paths = Object.keys(files);
        await Promise.all(paths.map((path, i) => cache.put(keyOf(path), responses[i])));
    } catch (error) {
        await deleteCache(ownCache);
        throw error;
    }
}

self.addEventListener('install', (event) => {
    // Taking over at once is safe: the pages already open keep their own build's files.
    event.waitUntil(precache().then(() => self.skipWaiting()));
});

async function pinnedBuild(clientId)
{
    if (!clientId)
        return undefined;
    if (!pins.has(clientId)) {
        const stored = await (await openCache(pinCache)).match(keyOf(`pin/${clientId}`));
        if (!stored)
            return undefined;
        pins.set(clientId, await stored.text());
    }
    return pins.get(clientId);
}

// At once for this worker's own answers, and stored for a worker started later.
async function pin(clientId, build)
{
    pins.set(clientId, build);
    await (await openCache(pinCache)).put(keyOf(`pin/${clientId}`), new Response(build));
}

// Only the worker in charge drops caches, and none while a newer one is on its way: that one
// fills its build's cache before it takes over, when no page is pinned to it yet.
function inCharge()
{
    const {installing, waiting, active} = self.registration;
    return !installing && !waiting && (!self.serviceWorker || active === self.serviceWorker);
}

// Drops the caches of builds that no open page or worker was started from, and their pins.
// opening: the page a navigation is making, which no list of clients holds until it runs.
async function dropUnused(opening)
{
    const live = new Set(
        (await self.clients.matchAll({includeUncontrolled: true, type: 'all'})).map((c) => c.id),
    );
    const keep = new Set([ownCache, pinCache]);
    const pinStore = await openCache(pinCache);
    for (const request of await pinStore.keys()) {
        const id = decodeURIComponent(new URL(request.url).pathname.split('/').pop());
        if (live.has(id) || id === opening)
            keep.add(cachePrefix + (await pinnedBuild(id)));
        else {
            pins.delete(id);
            await pinStore.delete(request);
        }
    }
    for (const name of await caches.keys())
        if (name.startsWith('quorvel-') && !keep.has(name) && inCharge())
            await deleteCache(name);
}

// The pages this worker takes over that no worker answered yet (the first visit, loaded from the
// host) go on with the files of this build, the one the host was serving.
async function pinUnanswered()
{
    const open = await self.clients.matchAll({includeUncontrolled: true, type: 'all'});
    for (const client of open)
        if (!(await pinnedBuild(client.id)))
            await pin(client.id, version);
}

self.addEventListener('activate', (event) => {
    event.waitUntil(
        pinUnanswered().then(dropUnused).then(() => self.clients.claim()),
    );
});

// The answer to a request for path of this build's, once the page or worker it opens is pinned
// to it.
async function answer(event, path)
{
    const {request} = event;
    // A page opened now gets this build; anything else the build its page or worker began with.
    let build = version;
    if (request.mode !== 'navigate')
        build = (await pinnedBuild(event.clientId)) ?? version;
    // A pin that cannot be stored (no room left on the device) holds for this worker's answers
    // still: the page opens, and says so when it saves.
    const pinned = event.resultingClientId ? pin(event.resultingClientId, build).catch(() => {})
                                           : undefined;
    const key = keyOf(path);
    const lookup = (async () => (await (await openCache(cachePrefix + build)).match(key)) ??
                                (await (await openCache(ownCache)).match(key)))();
    // The answer goes once the pin is stored too: a newer worker taking over between the two
    // would find the page or worker it opens pinned to no build, and give it its own.
    const [cached] = await Promise.all([lookup, pinned]);
    return cached ?? fetch(request);
}

self.addEventListener('fetch', (event) => {
    if (event.request.method !== 'GET')
        return;
    const path = pathOf(new URL(event.request.url));
    // Anything else (a favicon.ico the browser asks for by itself) goes to the host as usual.
    if (path === null || !Object.hasOwn(files, path))
        return;
    const answered = answer(event, path);
    event.respondWith(answered);
    // Once the page opened now has its pin, which the drop must see to keep.
    if (event.request.mode === 'navigate')
        event.waitUntil(answered.then(() => dropUnused(event.resultingClientId)));
});
