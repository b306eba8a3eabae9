// The unit list's panel outside the window: the list's download, a list of the player's own
// uploaded in its place, and (where the browser has the File System Access API) a file chosen in
// place of the browser's list, kept for the next visit.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { before, it } from 'node:test';

import { withBrowsers } from './browsers.mjs';
import { bytes, lines, listBytes, listReady, saveUnit, setList } from './storage-page.mjs';

const Knight = `Knight${' '.repeat(15)}4.33333333333333`;
const Archer = `Archer${' '.repeat(15)}2`;

async function until(what, condition, timeout = 10000) {
    for (const start = Date.now(); !(await condition());) {
        if (Date.now() - start > timeout)
            throw new Error(`timed out waiting for ${what}`);
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
}

const text = (page, selector) => page.$eval(selector, (element) => element.textContent);

// The panel's status line emptied, so that the next action's report can be waited for.
const clearStatus = (page) => page.$eval('#UnitListStatus', (element) => {
    element.textContent = '';
});

const replaced = (page) => until('the replaced list',
    async () => (await text(page, '#UnitListStatus')).includes('now holds'));

// A file of the origin's own standing for one the player picked on disk: the pickers cannot be
// answered in a headless browser, and the page writes either kind through the same handle.
function chooseOriginFile(page, name, content) {
    return page.evaluate(async (name, content) => {
        const directory = await navigator.storage.getDirectory();
        const file = await directory.getFileHandle(name, { create: true });
        const writable = await file.createWritable();
        await writable.write(new Uint8Array(content));
        await writable.close();
        const storage = await import('./storage.js');
        await storage.chooseFile(file);
    }, name, Array.from(content));
}

function originFileBytes(page, name) {
    return page.evaluate(async (name) => {
        const directory = await navigator.storage.getDirectory();
        const file = await (await directory.getFileHandle(name)).getFile();
        return Array.from(new Uint8Array(await file.arrayBuffer()));
    }, name).then((result) => Buffer.from(result));
}

withBrowsers('the unit list\'s panel', (browser) => {
    let page;
    const downloads = () => join(browser.folder, 'downloads');

    before(async () => {
        mkdirSync(downloads(), { recursive: true });
        page = await browser.open();
        if (browser.chromium)
            await (await page.createCDPSession()).send('Browser.setDownloadBehavior',
                { behavior: 'allow', downloadPath: downloads() });
        await page.waitForSelector('#UnitListDownload', { timeout: 10000 });
        await listReady(page);
    });

    it('downloads the list as it is', async () => {
        const list = lines(Knight, 'Арбалетчик           1');
        await setList(page, list);
        await page.click('#UnitListDownload');
        const file = join(downloads(), 'units.qvl');
        await until('the download', () => existsSync(file) && readFileSync(file).length > 0);
        assert.deepEqual(readFileSync(file), list);
        assert.equal(await text(page, '#UnitListStatus'), 'units.qvl downloaded, 73 bytes.');
    });

    it('replaces the list with the player\'s own once asked; Save appends to it', async () => {
        const before = lines(Knight);
        await setList(page, before);
        const mine = join(browser.folder, 'mine.qvl');
        writeFileSync(mine, bytes(`${Archer}\r\n\x1A`));
        const offer = async () => {
            await (await page.$('#UnitListFile')).uploadFile(mine);
            await page.waitForSelector('#UnitListConfirm[open]', { timeout: 10000 });
        };
        await offer();
        assert.equal(await text(page, '#UnitListQuestion'), 'Replace the unit list with '
            + 'mine.qvl? The lines the list holds now are lost, unless you download it first.');
        await page.click('#UnitListCancel');
        assert.equal(await text(page, '#UnitListStatus'), 'The list was left as it was.');
        assert.deepEqual(await listBytes(page), before);

        await offer();
        await clearStatus(page);
        await page.click('#UnitListReplace');
        await replaced(page);
        assert.deepEqual(await listBytes(page), bytes(`${Archer}\r\n\x1A`));
        assert.equal(await saveUnit(page, 'Knight', '4.33333333333333'), '');
        assert.deepEqual(await listBytes(page), lines(Archer, Knight));
    });

    it('shows a file name that looks like markup as text', async () => {
        const hostile = '<img src=x onerror=alert(1)>.qvl';
        writeFileSync(join(browser.folder, hostile), lines(Archer));
        await (await page.$('#UnitListFile')).uploadFile(join(browser.folder, hostile));
        await page.waitForSelector('#UnitListConfirm[open]', { timeout: 10000 });
        assert.equal(await text(page, '#UnitListQuestion'), `Replace the unit list with ${hostile}?`
            + ' The lines the list holds now are lost, unless you download it first.');
        assert.equal(await page.$('#UnitList img'), null);
        await page.click('#UnitListCancel');
    });

    it('starts a removed list again from the player\'s own', async () => {
        await setList(page, null);
        const mine = join(browser.folder, 'mine.qvl');
        writeFileSync(mine, lines(Archer));
        await (await page.$('#UnitListFile')).uploadFile(mine);
        await page.waitForSelector('#UnitListConfirm[open]', { timeout: 10000 });
        await clearStatus(page);
        await page.click('#UnitListReplace');
        await replaced(page);
        assert.deepEqual(await listBytes(page), lines(Archer));
    });

    if (browser.firefox)
        it('offers no file on disk where the browser cannot write one', async () => {
            assert.equal(await page.$('#UnitListChoose'), null);
        });

    if (browser.chromium)
        it('saves into a chosen file, kept across a reload; then in the browser', async () => {
            await setList(page, lines(Knight));
            await chooseOriginFile(page, 'chosen.qvl', bytes(`${Archer}\r\n\x1A`));
            assert.equal(await saveUnit(page, 'Knight', '4.33333333333333'), '');
            assert.deepEqual(await originFileBytes(page, 'chosen.qvl'), lines(Archer, Knight));

            await page.reload();
            await page.waitForSelector('#UnitListDownload', { timeout: 10000 });
            await until('the chosen file shown', async () => await text(page, '#UnitListPlace')
                === 'Save appends to chosen.qvl on this computer.');
            assert.equal(await saveUnit(page, 'Knight', '1'), '');
            assert.deepEqual(await originFileBytes(page, 'chosen.qvl'),
                lines(Archer, Knight, `Knight${' '.repeat(15)}1`));
            assert.deepEqual(await listBytes(page), lines(Knight));

            await page.evaluate(async () => {
                const directory = await navigator.storage.getDirectory();
                await directory.removeEntry('chosen.qvl');
            });
            assert.equal(await saveUnit(page, 'Knight', '1'), 'File not found');

            await page.click('#UnitListInBrowser');
            await until('the browser\'s list shown', async () => await text(page,
                '#UnitListPlace')
                === 'Save appends to units.qvl, which this browser keeps for this page.');
            assert.equal(await saveUnit(page, 'Knight', '1'), '');
            assert.deepEqual(await listBytes(page), lines(Knight, `Knight${' '.repeat(15)}1`));
        });
});
