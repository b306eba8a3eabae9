// Save's unit list in the browser: the bytes of each append, the list removed, storage full, two
// tabs at once, and the list kept across a reload and a restart of the browser.
import assert from 'node:assert/strict';
import { before, it } from 'node:test';

import { withBrowsers } from './browsers.mjs';
import {
    bytes, emptyStorage, fillStorage, lines, listBytes, listReady, saveUnit, setList,
} from './storage-page.mjs';

const Knight = `Knight${' '.repeat(15)}4.33333333333333`;

// The list before, the unit saved, and the list after, byte for byte.
const appends = [
    ['an empty list', '', 'Knight', '4.33333333333333', `${Knight}\r\n`],
    ['a Cyrillic name, a column per letter', '', 'Арбалетчик', '1',
        `Арбалетчик${' '.repeat(11)}1\r\n`],
    ['a list ending in Ctrl-Z', `${Knight}\r\n\x1A`, 'Knight', '4.33333333333333',
        `${Knight}\r\n${Knight}\r\n`],
    ['a Ctrl-Z with bytes after it', `${Knight}\r\n\x1Athe rest\r\n\x1A`, 'Knight',
        '4.33333333333333', `${Knight}\r\n${Knight}\r\n`],
    ['a Ctrl-Z 128 bytes from the end', `\x1A${'x'.repeat(125)}\r\n`, 'Knight',
        '4.33333333333333', `${Knight}\r\n`],
    ['a Ctrl-Z 129 bytes from the end', `\x1A${'x'.repeat(126)}\r\n`, 'Knight',
        '4.33333333333333', `\x1A${'x'.repeat(126)}\r\n${Knight}\r\n`],
    ['a last line without its end', 'Archer', 'Knight', '4.33333333333333', `Archer${Knight}\r\n`],
    ['a name of 20 characters', '', 'N'.repeat(20), '1', `${'N'.repeat(20)} 1\r\n`],
    ['a name of 21 characters', '', 'N'.repeat(21), '1', `${'N'.repeat(21)}1\r\n`],
    ['a name of 22 characters', '', 'N'.repeat(22), '1', `${'N'.repeat(22)}1\r\n`],
    ['an empty name', '', '', '1', `${' '.repeat(21)}1\r\n`],
    ['control characters in the name', '', 'Tab\there\x1A', '2,5',
        `Tab here ${' '.repeat(12)}2,5\r\n`],
    ['a line longer than the output buffer', '', 'é'.repeat(300), '1', `${'é'.repeat(300)}1\r\n`],
    ['a name that looks like markup', '', '<img src=x onerror=alert(1)>', '1',
        '<img src=x onerror=alert(1)>1\r\n'],
];

withBrowsers('the unit list', (browser) => {
    let page;

    before(async () => {
        page = await browser.open();
        // The first visit's making of the list holds it for a moment.
        await listReady(page);
    });

    it('makes the list, empty, on the first visit', async () => {
        assert.equal(await listReady(page), '');
        assert.deepEqual(await listBytes(page), bytes(''));
    });

    it('appends each line as the desktop does', async () => {
        for (const [what, before, unit, coefficient, after] of appends) {
            await setList(page, bytes(before));
            assert.equal(await saveUnit(page, unit, coefficient), '', what);
            assert.deepEqual(await listBytes(page), bytes(after), what);
        }
    });

    it('reports a removed list as "File not found", and makes none', async () => {
        await setList(page, null);
        assert.equal(await saveUnit(page, 'Knight', '1'), 'File not found');
        assert.equal(await listBytes(page), 'NotFoundError');
    });

    it('reports a folder in the list\'s place as "File access denied"', async () => {
        await setList(page, null);
        await page.evaluate(async () => {
            const directory = await navigator.storage.getDirectory();
            await directory.getDirectoryHandle('units.qvl', { create: true });
        });
        try {
            assert.equal(await saveUnit(page, 'Knight', '1'), 'File access denied');
            assert.equal(await listBytes(page), 'TypeMismatchError');
        } finally {
            await page.evaluate(async () => {
                const directory = await navigator.storage.getDirectory();
                await directory.removeEntry('units.qvl');
            });
        }
    });

    it('reports "I/O error 112" on full storage, and leaves the list as it was', async () => {
        const before = bytes(`${Knight}\r\n\x1A`);
        await setList(page, before);
        const origin = new URL(browser.url).origin;
        let cdp;
        if (browser.chromium) {
            cdp = await page.createCDPSession();
            const { usage } = await page.evaluate(() => navigator.storage.estimate());
            await cdp.send('Storage.overrideQuotaForOrigin',
                { origin, quotaSize: usage + 256 * 1024 });
        }
        const fillers = await fillStorage(page);
        try {
            for (const unit of ['Knight', 'K'.repeat(200)]) {
                assert.equal(await saveUnit(page, unit, '4.33333333333333'), 'I/O error 112');
                assert.deepEqual(await listBytes(page), before);
            }
            // A list of the player's own, longer than the one it would replace.
            const replaced = await page.evaluate(async (mine) => {
                const storage = await import('./storage.js');
                return storage.replaceList(new Uint8Array(mine));
            }, Array.from(lines(Knight, Knight, Knight)));
            assert.equal(replaced, 'I/O error 112');
            assert.deepEqual(await listBytes(page), before);
        } finally {
            await emptyStorage(page, fillers);
            await cdp?.send('Storage.overrideQuotaForOrigin', { origin });
        }
        assert.equal(await saveUnit(page, 'Knight', '4.33333333333333'), '');
        assert.deepEqual(await listBytes(page), bytes(`${Knight}\r\n${Knight}\r\n`));
    });

    it('never interleaves the lines of two tabs saving at once', async () => {
        await setList(page, bytes(''));
        const other = await browser.open();
        // Lines longer than the output buffer, so that each takes several writes.
        const units = (tab) => Array.from({ length: 50 },
            (_, i) => [`${tab}${String(i).padStart(2, '0')}${'-'.repeat(150)}`, `${i}.5`]);
        const saveAll = (tab, list) => tab.evaluate(async (list) => {
            const storage = await import('./storage.js');
            return Promise.all(list.map(([unit, c]) => storage.saveUnit(unit, c)));
        }, list);
        const results =
            await Promise.all([saveAll(page, units('A')), saveAll(other, units('B'))]);
        await other.close();
        assert.deepEqual(results.flat(), Array(100).fill(''));
        const saved = (await listBytes(page)).toString('utf8').split('\r\n');
        assert.equal(saved.pop(), '');
        const expected = [...units('A'), ...units('B')].map(([unit, c]) => `${unit}${c}`);
        assert.deepEqual([...saved].sort(), expected.sort());
    });

    it('fails with "I/O error 32" while another tab keeps the list, and saves after', async () => {
        await setList(page, bytes(''));
        const other = await browser.open();
        await other.evaluate(() => {
            globalThis.release = new Promise((done) => {
                globalThis.letGo = done;
            });
            return new Promise((held) => navigator.locks.request('quorvel units.qvl', () => {
                held();
                return globalThis.release;
            }));
        });
        const started = Date.now();
        assert.equal(await saveUnit(page, 'Knight', '4.33333333333333'), 'I/O error 32');
        assert.ok(Date.now() - started >= 9000, `failed after ${Date.now() - started} ms`);
        await other.evaluate(() => globalThis.letGo());
        assert.equal(await saveUnit(page, 'Knight', '4.33333333333333'), '');
        assert.deepEqual(await listBytes(page), bytes(`${Knight}\r\n`));
        await other.close();
    });

    it('answers its own requests only, not the names every object has', async () => {
        const answers = await page.evaluate(() => Promise.all(
            ['constructor', '__proto__', 'toString'].map((request) => new Promise((done) => {
                const worker = new Worker('storage-worker.js', { type: 'module' });
                worker.onmessage = ({ data }) => {
                    worker.terminate();
                    done({ request, ...data });
                };
                worker.postMessage({ id: 1, request });
            }))));
        for (const answer of answers)
            assert.match(String(answer.error), /^Error: No such request: /, answer.request);
    });

    it('keeps the list across a reload, and does not make it again once removed', async () => {
        await setList(page, lines(Knight));
        await page.reload();
        assert.equal(await saveUnit(page, 'Knight', '4.33333333333333'), '');
        assert.deepEqual(await listBytes(page), lines(Knight, Knight));
        await setList(page, null);
        await page.reload();
        assert.equal(await listReady(page), '');
        assert.equal(await saveUnit(page, 'Knight', '1'), 'File not found');
        assert.equal(await listBytes(page), 'NotFoundError');
    });

    it('keeps the list across a restart of the browser with the same profile', async () => {
        await setList(page, lines(Knight));
        await browser.restart();
        page = await browser.open();
        assert.equal(await saveUnit(page, 'Knight', '4.33333333333333'), '');
        assert.deepEqual(await listBytes(page), lines(Knight, Knight));
    });
}, {
    // Firefox's quota for the page, small enough to fill.
    prefs: { 'dom.quotaManager.temporaryStorage.fixedLimit': 10 * 1024 },
});
