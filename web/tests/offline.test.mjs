// The page as a web app players come back to: once visited it starts, calculates and saves with
// no network; a new build replaces every file at once, each open page keeping its own build's
// files to the end, and the unit list outlives the update; the manifest makes it installable.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {
    appendFileSync, copyFileSync, cpSync, readdirSync, readFileSync, writeFileSync
} from 'node:fs';
import {join, resolve} from 'node:path';
import {after, before, describe, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {calculate, save, siteFiles, started, unitList, waitFor} from './app-steps.mjs';
import {
    browserNames,
    launch,
    launchTimeout,
    openPage,
    removeFolder,
    scratch,
    serve,
    siteFolder
} from './browsers.mjs';

const root = resolve(fileURLToPath(new URL('.', import.meta.url)), '../..');
const work = scratch('quorvel-offline-');

// The built site with a worker of the test's own, which tells what it is answered for each file
// asked from inside it, as the page's own workers would be.
function firstBuild()
{
    const site = join(work, 'site-a');
    cpSync(siteFolder, site, {recursive: true});
    writeFileSync(join(site, 'probe-worker.js'), `onmessage = async ({data}) => {
    const seen = {};
    for (const path of data) {
        const bytes = await (await fetch(path)).arrayBuffer();
        const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
        seen[path] = Array.from(digest, byte => byte.toString(16).padStart(2, '0')).join('');
    }
    postMessage(seen);
};
`);
    offlineFiles(site);
    return site;
}

// A second build of the site, as the next release would be: every script, style sheet and the
// page itself a byte different, the module given a custom section (which changes no code), and
// the service worker with its list made again by the build's own step.
function nextBuild(siteA)
{
    const siteB = join(work, 'site-b');
    cpSync(siteA, siteB, {recursive: true});
    for (const name of readdirSync(siteB)) {
        const path = join(siteB, name);
        if (/\.(js|mjs|css)$/.test(name) && name !== 'sw.js')
            appendFileSync(path, '\n/* B */\n');
        if (name.endsWith('.html'))
            appendFileSync(path, '<!-- build B -->\n');
        if (name.endsWith('.wasm'))
            appendFileSync(path, Buffer.from([0, 2, 1, 0x42]));
    }
    offlineFiles(siteB);
    return siteB;
}

function offlineFiles(site)
{
    execFileSync('bash', [join(root, 'scripts/web/offline-files.sh'), site, work],
                 {stdio: ['ignore', 'inherit', 'inherit']});
}

// The next build as a host caught part-way through putting it in place: its service worker and
// every file but one are the next build's, the style sheet still the first build's.
function halfReplaced(siteA, siteB)
{
    const site = join(work, 'site-half');
    cpSync(siteB, site, {recursive: true});
    copyFileSync(join(siteA, 'page.css'), join(site, 'page.css'));
    return site;
}

const siteA = firstBuild();
const siteB = nextBuild(siteA);
const siteHalf = halfReplaced(siteA, siteB);
const filesA = siteFiles(siteA);
const filesB = siteFiles(siteB);
const versionOf = site => /version: '(\w+)'/.exec(readFileSync(join(site, 'sw.js'), 'utf8'))[1];

// What the page is answered for each file of the site, by SHA-256.
function hashesSeenBy(page)
{
    return page.evaluate(async paths => {
        const seen = {};
        for (const path of paths) {
            const bytes = await (await fetch(path)).arrayBuffer();
            const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
            seen[path] = Array.from(digest, byte => byte.toString(16).padStart(2, '0')).join('');
        }
        return seen;
    }, Object.keys(filesB));
}

// The same, asked from inside a worker the page starts now.
function hashesSeenByWorker(page)
{
    return page.evaluate(paths => new Promise((done, fail) => {
        const worker = new Worker('probe-worker.js');
        worker.onmessage = ({data}) => done(data);
        worker.onerror = event => fail(new Error(event.message));
        worker.postMessage(paths);
    }), Object.keys(filesB));
}

// Until a service worker answers the page, and the build it keeps is the one named.
function keptBy(page, site)
{
    return waitFor(page, async cache => {
        const registration = await navigator.serviceWorker.getRegistration();
        return navigator.serviceWorker.controller !== null && !registration.installing &&
               !registration.waiting && (await caches.keys()).includes(cache);
    }, 'the service worker', `quorvel-build-${versionOf(site)}`);
}

after(() => removeFolder(work));

for (const name of browserNames) {
    describe(`the page offline and updated (${name})`, {timeout: 300000}, () => {
        let browser, folder;
        // Every host a test starts, stopped at the end even when the test fails.
        const hosts = [];
        const host = async (site, options) => {
            hosts.push(await serve(site, options));
            return hosts.at(-1);
        };
        before(async () => {
            folder = scratch(`quorvel-${name}-`);
            browser = await launch(name, folder);
        }, {timeout: launchTimeout});
        after(async () => {
            await browser?.close().catch(() => {});
            await Promise.all(hosts.map(host => host.close().catch(() => {})));
            removeFolder(folder);
        });

        test('a page visited once starts, calculates and saves with the network gone', async () => {
            const site = await host(siteFolder);
            const page = await openPage(browser, site.url);
            await calculate(page);
            await save(page, 'Before offline');
            await keptBy(page, siteFolder);
            // The host gone and the browser's network cut.
            await site.close();
            await page.setOfflineMode(true);
            await page.reload();
            const [totalDamage, coefficient] = await calculate(page);
            assert.match(totalDamage, /^\d+-\d+$/);
            assert.match(coefficient, /^\d/);
            await save(page, 'While offline');
            assert.deepEqual(await unitList(page, 2), ['Before offline', 'While offline']);
            assert.deepEqual(page.errors, []);
            await page.close();
        });

        test('a new build replaces every file at once and keeps the unit list', async () => {
            let site = await host(siteA);
            const {port} = new URL(site.url);
            const older = await openPage(browser, site.url);
            await calculate(older);
            await save(older, 'Before update');
            await keptBy(older, siteA);
            assert.deepEqual(await hashesSeenBy(older), filesA);
            assert.deepEqual(await hashesSeenByWorker(older), filesA);

            // The next build on the same host, found as the browser checks at the next visit;
            // its worker takes over once all its files have come and matched their list.
            await site.close();
            site = await host(siteB, {port: Number(port)});
            await older.evaluate(async () => (await navigator.serviceWorker.ready).update());
            await keptBy(older, siteB);

            const newer = await openPage(browser, site.url);
            await calculate(newer);
            assert.deepEqual(await hashesSeenBy(newer), filesB);
            assert.deepEqual(await hashesSeenByWorker(newer), filesB);
            assert.match(await newer.content(), /<!-- build B -->/);
            await save(newer, 'After update');
            // The page opened before the update runs its own build to the end, whole, in the
            // workers it starts now too.
            assert.deepEqual(await hashesSeenBy(older), filesA);
            assert.deepEqual(await hashesSeenByWorker(older), filesA);
            await calculate(older);
            await save(older, 'Older page');

            await older.reload();
            await calculate(older);
            assert.deepEqual(await hashesSeenBy(older), filesB);
            assert.deepEqual(await hashesSeenByWorker(older), filesB);
            assert.deepEqual(await unitList(newer, 3),
                             ['Before update', 'After update', 'Older page']);
            // With no page left on the first build, its files go at the next start.
            await newer.reload();
            await started(newer);
            await waitFor(
                newer,
                async () =>
                    (await caches.keys()).filter(key => key.startsWith('quorvel-build-')).length ===
                    1,
                'the first build dropped');
            assert.deepEqual([...older.errors, ...newer.errors], []);
            await Promise.all([older.close(), newer.close()]);
        });

        test('a page opened through the worker keeps its build after an update', async () => {
            let site = await host(siteA);
            const {port} = new URL(site.url);
            const page = await openPage(browser, site.url);
            await keptBy(page, siteA);
            // Opened again, now answered by the first build's worker.
            await page.reload();
            await started(page);
            await site.close();
            site = await host(siteB, {port: Number(port)});
            await page.evaluate(async () => (await navigator.serviceWorker.ready).update());
            await keptBy(page, siteB);
            assert.deepEqual(await hashesSeenBy(page), filesA);
            assert.deepEqual(await hashesSeenByWorker(page), filesA);
            assert.deepEqual(page.errors, []);
            await page.close();
        });

        test('a build whose files do not match its list never takes over', async () => {
            let site = await host(siteA);
            const {port} = new URL(site.url);
            const older = await openPage(browser, site.url);
            await calculate(older);
            await keptBy(older, siteA);
            await site.close();
            site = await host(siteHalf, {port: Number(port)});
            // Its worker fails to install and goes; the first build's stays in charge.
            await older.evaluate(async () => (await navigator.serviceWorker.ready).update());
            await waitFor(older, async () => {
                const registration = await navigator.serviceWorker.getRegistration();
                return !registration.installing && !registration.waiting;
            }, 'the install to end');
            assert.deepEqual(
                (await older.evaluate(() => caches.keys())).filter(key => key.includes('build')),
                [`quorvel-build-${versionOf(siteA)}`]);
            const newer = await openPage(browser, site.url);
            await calculate(newer);
            assert.deepEqual(await hashesSeenBy(newer), filesA);
            assert.deepEqual([...older.errors, ...newer.errors], []);
            await Promise.all([older.close(), newer.close()]);
        });

        // Chromium alone lets a test set an origin's quota.
        if (name === 'chromium')
            test('a page visited once opens with the device\'s storage full', async () => {
                const site = await host(siteFolder);
                const page = await openPage(browser, site.url);
                await keptBy(page, siteFolder);
                const {usage} = await page.evaluate(() => navigator.storage.estimate());
                const session = await page.createCDPSession();
                await session.send('Storage.overrideQuotaForOrigin',
                                   {origin: new URL(site.url).origin, quotaSize: usage});
                await page.reload();
                const [totalDamage] = await calculate(page);
                assert.match(totalDamage, /^\d+-\d+$/);
                assert.deepEqual(page.errors, []);
                await page.close();
            });

        test('the manifest names the program, its icons and a window of its own', async () => {
            const page = await openPage(browser, (await host(siteFolder)).url);
            const manifest = await page.evaluate(async () => {
                const link = document.querySelector('link[rel="manifest"]');
                const response = await fetch(link.href);
                return {type: response.headers.get('content-type'), ...(await response.json())};
            });
            assert.equal(manifest.type, 'application/manifest+json');
            assert.equal(manifest.name, 'Quorvel info');
            assert.equal(manifest.display, 'standalone');
            assert.equal(manifest.start_url, './');
            for (const size of ['192x192', '512x512']) {
                const icon = manifest.icons.find(icon => icon.sizes === size);
                assert.ok(icon, size);
                const picture = await page.evaluate(async src => {
                    const image = new Image();
                    image.src = src;
                    await image.decode();
                    return `${image.naturalWidth}x${image.naturalHeight}`;
                }, icon.src);
                assert.equal(picture, size);
            }
            if (name === 'chromium') {
                // What Chromium's install reads: it offers the page once the manifest is whole.
                const session = await page.createCDPSession();
                const {errors} = await session.send('Page.getAppManifest');
                assert.deepEqual(errors, []);
                const {installabilityErrors} = await session.send('Page.getInstallabilityErrors');
                assert.deepEqual(installabilityErrors, []);
            }
            await page.close();
        });
    });
}
