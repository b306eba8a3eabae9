// The page benchmark, run by benchmark-web.sh: in Chromium and Firefox, what the page loads,
// compressed as a static host sends it; the time from navigation until it can calculate, against
// two plain pages of the same window with no WebAssembly, all three alternating; and one
// Calculate's time. Prints the figures; asserts nothing.
//   node web_benchmark.mjs SITE [RUNS] [CALLS]
// The plain pages: the page itself with its module replaced by a stand-in in JavaScript
// (plain-module.js), built and served as the page is, which leaves the WebAssembly's own cost as
// the difference; and a minimal page, the window with a single script (plain-page.js).
import {execFileSync} from 'node:child_process';
import {cpSync, mkdirSync, readdirSync, readFileSync, writeFileSync} from 'node:fs';
import {basename, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {brotliCompressSync, constants, gzipSync} from 'node:zlib';

import {browserNames, launch, removeFolder, scratch, serve} from '../../web/tests/browsers.mjs';

const [site, runsText = '40', callsText = '200000'] = process.argv.slice(2);
const runs = Number(runsText), calls = Number(callsText);
const here = fileURLToPath(new URL('.', import.meta.url));
const root = join(here, '..', '..');
const work = scratch('quorvel-bench-');

// The page with no WebAssembly: the site with the page's scripts as in web/, the window's module
// replaced by plain-module.js with the windows' texts the module gives, then bundled and listed
// for the service worker as the build does. The storage worker, which starts only once the window
// has, keeps the real module, so that the list's panel and Save work there as on the page.
async function standInSite(browser, url)
{
    const page = await browser.newPage();
    await page.goto(url);
    await page.waitForFunction(() => !document.getElementById('Form1Frame').inert);
    const texts = await page.evaluate(async () => {
        const module = await (await import('./quorvel.mjs')).default();
        return {windowTexts: module.WindowTexts(), accessibleNames: module.AccessibleNames(),
                errorBoxCaption: module.ErrorBoxCaption()};
    });
    await page.close();
    const folder = join(work, 'stand-in');
    cpSync(site, folder, {recursive: true});
    for (const name of readdirSync(join(root, 'web')))
        if (name.endsWith('.js') && !name.endsWith('.post.js'))
            cpSync(join(root, 'web', name), join(folder, name));
    cpSync(join(here, 'plain-module.js'), join(folder, 'plain-module.js'));
    writeFileSync(join(folder, 'quorvel.mjs'),
                  `import {StandIn} from './plain-module.js';\n` +
                      `const texts = ${JSON.stringify(texts)};\n` +
                      'export default () => Promise.resolve(StandIn(texts));\n');
    writeFileSync(join(folder, 'wasm-start.js'), 'export const CompiledCode = null;\n');
    writeFileSync(join(folder, 'index.html'),
                  readFileSync(join(site, 'index.html'), 'utf8')
                      .replace(/<script [^>]*src="wasm-start.js"[^>]*><\/script>\n/, '')
                      .replace(/<link rel="preload" [^>]*>\n/g, ''));
    execFileSync('bash', [join(root, 'scripts/web/bundle-page.sh'), folder]);
    // The bundle holds the stand-in, and the bundling took plain-module.js out of the folder.
    cpSync(join(site, 'quorvel.mjs'), join(folder, 'quorvel.mjs'));
    execFileSync('bash', [join(root, 'scripts/web/offline-files.sh'), folder,
                          join(root, 'build-web')], {stdio: ['ignore', 'ignore', 'inherit']});
    return folder;
}

// A yardstick that fails is fast or slow for the wrong reason: the page there must start, and
// its list's panel be ready for Save, with no error.
async function checkStarts(browser, url, what)
{
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', error => errors.push(error.message));
    page.on('requestfailed', request => errors.push(`${request.url()} failed`));
    page.on('response', response => {
        if (!response.ok())
            errors.push(`${response.url()}: ${response.status()}`);
    });
    await page.goto(url);
    await page.waitForFunction(() => !document.getElementById('Form1Frame').inert);
    const ready = await page.evaluate(() => import('./storage.js')
                                                .then(storage => storage.listReady)
                                                .catch(error => error.message));
    await page.close();
    if (ready !== '' || errors.length)
        throw new Error(`${what} does not work: ${[ready, ...errors].filter(Boolean).join('; ')}`);
}

// The minimal page: the window as the page shows it once started, its markup with its texts, and
// the page's styles, but with its scripts, and the links that load them ahead, replaced by
// plain-page.js.
async function minimalSite(browser, url)
{
    const page = await browser.newPage();
    await page.goto(url);
    await page.waitForFunction(() => !document.getElementById('Form1Frame').inert);
    const html = await page.evaluate(() => {
        const root = document.documentElement.cloneNode(true);
        for (const added of root.querySelectorAll(
                 'script, link[rel="modulepreload"], link[rel="preload"], ' +
                 'link[href="listpanel.css"], #UnitList'))
            added.remove();
        root.querySelector('#Form1Frame').inert = true;
        return `<!DOCTYPE html>\n${root.outerHTML}`;
    });
    await page.close();
    const folder = join(work, 'minimal');
    mkdirSync(folder);
    for (const name of readdirSync(site))
        if (name.endsWith('.css'))
            cpSync(join(site, name), join(folder, name));
    writeFileSync(join(folder, 'index.html'),
                  html.replace('</head>',
                               '<script type="module" src="plain-page.js"></script>\n</head>'));
    cpSync(join(here, 'plain-page.js'), join(folder, 'plain-page.js'));
    return folder;
}

const median = values => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = sorted.length >> 1;
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const kB = bytes => `${(bytes / 1000).toFixed(1)} kB`;

// When the window's frame stops being inert the page takes input: its module is ready.
function watchStart()
{
    new MutationObserver((records, observer) => {
        const frame = document.getElementById('Form1Frame');
        if (frame && !frame.inert) {
            globalThis.quorvelStarted = performance.now();
            observer.disconnect();
        }
    }).observe(document, {subtree: true, attributes: true, attributeFilter: ['inert']});
}

// Milliseconds from navigation until the page can calculate, in a new context (nothing cached)
// and then on a reload (the browser's caches and, for the page, its service worker).
async function startTimes(browser, url)
{
    const context = await browser.createBrowserContext();
    try {
        const page = await context.newPage();
        await page.evaluateOnNewDocument(watchStart);
        const times = [];
        for (const step of ['first', 'again']) {
            if (step === 'first')
                await page.goto(url);
            else
                await page.reload();
            await page.waitForFunction(() => globalThis.quorvelStarted !== undefined,
                                       {timeout: 30000, polling: 20});
            times.push(await page.evaluate(() => globalThis.quorvelStarted));
            // The service worker's install done, so that the reload is answered by it.
            if (step === 'first')
                await page
                    .evaluate(() => 'serviceWorker' in navigator &&
                                    navigator.serviceWorker.getRegistration().then(
                                        r => r && navigator.serviceWorker.ready))
                    .catch(() => {});
        }
        return times;
    } finally {
        await context.close();
    }
}

// What the page itself loads on its first visit.
async function loadedFiles(browser, url)
{
    const page = await browser.newPage();
    const names = new Set();
    page.on('request',
            request => names.add(new URL(request.url()).pathname.slice(1) || 'index.html'));
    await page.goto(url);
    await page.waitForFunction(() => !document.getElementById('Form1Frame').inert);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await new Promise(done => setTimeout(done, 500));
    await page.close();
    return [...names].filter(name => readdirSync(site).includes(name)).sort();
}

// Each file as sent and compressed with gzip -9 and brotli at its best.
function compressed(files)
{
    return files.map(name => {
        const bytes = readFileSync(join(site, name));
        return {
            name,
            raw: bytes.length,
            gzip: gzipSync(bytes, {level: 9}).length,
            brotli: brotliCompressSync(bytes, {
                        params: {
                            [constants.BROTLI_PARAM_QUALITY]: 11,
                            [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length
                        }
                    }).length,
        };
    });
}

// Nanoseconds per Calculate as the page calls it, over figures across the domain: the median of
// seven batches of calls.
async function calculateTime(browser, url)
{
    const page = await browser.newPage();
    await page.goto(url);
    await page.waitForFunction(() => !document.getElementById('Form1Frame').inert);
    const batches = await page.evaluate(async calls => {
        const module = await (await import('./quorvel.mjs')).default();
        let seed = 42;
        const random = (low, high) => {
            seed = (seed * 1103515245 + 12345) % 2147483648;
            return low + seed % (high - low + 1);
        };
        const figures = Array.from({length: 1024}, () => ({
                                                       DamageMin: random(1, 100),
                                                       DamageMax: random(1, 100),
                                                       AttackSkill: random(1, 100),
                                                       DefenseSkill: random(1, 100),
                                                       HitPoints: random(1, 500),
                                                       Quantity: random(1, 9999),
                                                       EnemyDefenseSkill: random(1, 100),
                                                   }));
        const times = [];
        let length = 0;
        for (let batch = 0; batch < 8; ++batch) {
            const start = performance.now();
            for (let i = 0; i < calls; ++i)
                length += module.Calculate(figures[i & 1023], '.').CoefficientText.length;
            times.push((performance.now() - start) * 1e6 / calls);
        }
        return length > 0 ? times.slice(1) : [];
    }, calls);
    await page.close();
    return median(batches);
}

const hosts = {page: await serve(site)};
try {
    for (const name of browserNames) {
        const folder = scratch(`quorvel-bench-${name}-`);
        const browser = await launch(name, folder);
        try {
            // The plain pages made once, from the first browser's page.
            hosts.plain ??= await serve(await standInSite(browser, hosts.page.url));
            await checkStarts(browser, hosts.plain.url, 'the page with no WebAssembly');
            hosts.minimal ??= await serve(await minimalSite(browser, hosts.page.url));
            const version = await browser.version();
            console.log(`\n## ${name} (${version})`);
            if (name === browserNames[0]) {
                const loaded = await loadedFiles(browser, hosts.page.url);
                const all = readdirSync(site, {withFileTypes: true})
                                .filter(entry => entry.isFile())
                                .map(entry => entry.name)
                                .sort();
                console.log('\n| file | as sent | gzip -9 | brotli 11 |\n|---|---|---|---|');
                const sum = files => files.reduce((total, file) => ({
                                                      raw: total.raw + file.raw,
                                                      gzip: total.gzip + file.gzip,
                                                      brotli: total.brotli + file.brotli,
                                                  }),
                                                  {raw: 0, gzip: 0, brotli: 0});
                for (const file of compressed(all))
                    console.log(`| ${file.name}${loaded.includes(file.name) ? '' : ' (*)'} | ` +
                                `${file.raw} | ${file.gzip} | ${file.brotli} |`);
                for (const [what, files] of [['the page loads', loaded], ['the site', all]]) {
                    const total = sum(compressed(files));
                    console.log(`| ${what}: ${files.length} files | ${kB(total.raw)} | ` +
                                `${kB(total.gzip)} | ${kB(total.brotli)} |`);
                }
                console.log('\n(*) not among the page\'s own requests: the service worker, ' +
                            'and a file it keeps');
            }
            const pages = ['page', 'plain', 'minimal'];
            const times = Object.fromEntries(pages.map(which => [which, [[], []]]));
            for (let run = 0; run < runs; ++run) {
                // Each page first, second and last as often as the others.
                const order = [...pages.slice(run % 3), ...pages.slice(0, run % 3)];
                if (Math.floor(run / 3) % 2)
                    order.reverse();
                for (const which of order) {
                    const [first, again] = await startTimes(browser, hosts[which].url);
                    times[which][0].push(first);
                    times[which][1].push(again);
                }
            }
            console.log(
                `\nNavigation until it can calculate, medians of ${runs} alternating runs:`);
            console.log('\n| | first visit | again |\n|---|---|---|');
            const shown = {page: 'the page', plain: 'the page with no WebAssembly',
                           minimal: 'the minimal page'};
            for (const which of pages)
                console.log(`| ${shown[which]} | ${median(times[which][0]).toFixed(1)} ms |` +
                            ` ${median(times[which][1]).toFixed(1)} ms |`);
            for (const which of ['plain', 'minimal']) {
                const ratio = step => median(times.page[step]) / median(times[which][step]);
                console.log(`| page / ${which === 'plain' ? 'no WebAssembly' : 'minimal'} | ` +
                            `${ratio(0).toFixed(2)} | ${ratio(1).toFixed(2)} |`);
            }
            const ns = await calculateTime(browser, hosts.page.url);
            console.log(`\nOne Calculate: ${ns.toFixed(0)} ns (median of 7 batches of ${calls})`);
        } finally {
            await browser.close().catch(() => {});
            removeFolder(folder);
        }
    }
} finally {
    await hosts.page.close();
    await hosts.plain?.close();
    await hosts.minimal?.close();
    removeFolder(work);
}
console.log(`\nSite: ${basename(site)}`);
