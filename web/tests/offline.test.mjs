// The page as a web app players come back to: once visited it starts, calculates and saves with
// no network; a new build replaces every file at once, each open page keeping its own build's
// files to the end, and the unit list outlives the update. Run by scripts/web/test-web.sh.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, appendFileSync, readdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { browserNames, launch } from './launch-stand-in.mjs';
import { serve } from './server.mjs';
import { builtSite, calculate, save, siteFiles, unitList, waitFor } from './app-steps.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const work = mkdtempSync(join(tmpdir(), 'quorvel-offline-'));

// A second build of the same site, as the next release would be: every script, style sheet and
// the page itself a byte different, the module given a custom section (which changes no code),
// and the service worker with its list made again by the build's own step.
function nextBuild(siteA) {
  const siteB = join(work, 'site-b');
  cpSync(siteA, siteB, { recursive: true });
  for (const name of readdirSync(siteB)) {
    const path = join(siteB, name);
    if (/\.(js|mjs|css)$/.test(name) && name !== 'sw.js') appendFileSync(path, '\n/* B */\n');
    if (name.endsWith('.html')) appendFileSync(path, '<!-- build B -->\n');
    if (name.endsWith('.wasm')) appendFileSync(path, Buffer.from([0, 2, 1, 0x42]));
  }
  execFileSync('bash', [join(root, 'scripts/web/offline-files.sh'), siteB, work], {
    stdio: 'inherit',
  });
  return siteB;
}

const siteA = builtSite();
const siteB = nextBuild(siteA);
const filesA = siteFiles(siteA);
const filesB = siteFiles(siteB);

// What the page is answered for each file of the site, by SHA-256.
function hashesSeenBy(page) {
  return page.evaluate(async (paths) => {
    const seen = {};
    for (const path of paths) {
      const bytes = await (await fetch(path)).arrayBuffer();
      const digest = await crypto.subtle.digest('SHA-256', bytes);
      seen[path] = Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0'))
        .join('');
    }
    return seen;
  }, Object.keys(filesB));
}

function controlled(page) {
  return waitFor(page, () => navigator.serviceWorker.controller !== null, 'the service worker');
}

for (const name of browserNames) {
  describe(name, { timeout: 240_000 }, () => {
    let browser;
    before(async () => {
      browser = await launch(name);
    });
    after(() => browser?.close());

    test('a page visited once starts, calculates and saves with the network gone', async () => {
      const server = await serve(siteA);
      const page = await browser.newPage();
      await page.goto(server.url);
      await calculate(page);
      await save(page, 'Before offline');
      await controlled(page);
      // The host gone and, where the browser can, its network cut too.
      await server.close();
      const cut = await page.setOfflineMode(true).then(
        () => true,
        () => false,
      );
      await page.reload();
      const [totalDamage] = await calculate(page);
      assert.match(totalDamage, /^\d+-\d+$/);
      await save(page, 'While offline');
      assert.deepEqual(await unitList(page, 2), ['Before offline', 'While offline']);
      console.log(`${name}: offline by the server stopped${cut ? ' and the network cut' : ''}`);
      await page.close();
    });

    test('a new build replaces every file at once and keeps the unit list', async () => {
      const server = await serve(siteA);
      const older = await browser.newPage();
      await older.goto(server.url);
      await calculate(older);
      await save(older, 'Before update');
      await controlled(older);
      assert.deepEqual(await hashesSeenBy(older), filesA);

      server.setRoot(siteB);
      // As the browser checks at the next visit; the new worker takes over once all its files
      // have come and matched their list.
      const versionB = /version: '(\w+)'/.exec(readFileSync(join(siteB, 'sw.js'), 'utf8'))[1];
      await older.evaluate(async () => (await navigator.serviceWorker.ready).update());
      await waitFor(
        older,
        async (cache) => {
          const registration = await navigator.serviceWorker.getRegistration();
          return !registration.installing && !registration.waiting &&
            (await caches.keys()).includes(cache);
        },
        'the new build taking over',
        `quorvel-build-${versionB}`,
      );

      const newer = await browser.newPage();
      await newer.goto(server.url);
      await calculate(newer);
      assert.deepEqual(await hashesSeenBy(newer), filesB);
      assert.match(await newer.content(), /<!-- build B -->/);
      await save(newer, 'After update');
      // The page opened before the update still runs its own build, whole.
      assert.deepEqual(await hashesSeenBy(older), filesA);
      await calculate(older);
      await save(older, 'Older page');

      await older.reload();
      await calculate(older);
      assert.deepEqual(await hashesSeenBy(older), filesB);
      assert.deepEqual(await unitList(newer, 3), ['Before update', 'After update', 'Older page']);
      // With no page left on the first build, its cache goes at the next start.
      await newer.reload();
      await waitFor(
        newer,
        async () => (await caches.keys()).filter((k) => k.startsWith('quorvel-build-')).length === 1,
        'the first build dropped',
      );
      await Promise.all([older.close(), newer.close()]);
      await server.close();
    });
  });
}
